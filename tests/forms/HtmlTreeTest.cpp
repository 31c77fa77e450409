/*
 * Exercises a tree widget whose rows hold HTML with links and optional check boxes, a rich-text
 * panel, and a store adapter that fills and reads study lists through the tree. The fixture shows
 * a sized tree and asks the current style where a row's text and check indicator sit, so that
 * simulated clicks land on real links and boxes. QSignalSpy counts the anchorClicked and
 * checkBoxClicked emissions each action causes. The tests cover mouse and keyboard activation,
 * programmatic ticks that stay silent, node texts and children, nested update holds, selection
 * colouring, and study IDs kept on rows.
 */
#include "HtmlTree.h"

#include "ConfigClass.h"
#include "FakeStoreOwner.h"
#include "GuiGeneral.h"
#include "HtmlPanel.h"
#include "StudyData.h"
#include "TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A link that opens with the row's text, with href "add"; the store test expects this href on the
// first row of a study list.
const QString AddNodeHtml = QStringLiteral("<a href=\"add\"><b>New Study...</b></a>");
// A link around a coloured name, with href "edit"; clicks and Enter on this row are expected to
// report that href.
const QString StudyHtml = QStringLiteral("<a href=\"edit\"><font color=\"#000000\">Anna Berg</font></a>");

class HtmlTreeTest : public ::testing::Test {
protected:
  // visualItemRect and mouse events only give real positions once the tree is shown and exposed,
  // so every test starts from an exposed window.
  void SetUp() override {
    tree.resize(240, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  }

  // The style's rectangles of a node, as the delegate lays it out.
  QStyleOptionViewItem OptionOf(QTreeWidgetItem *node) {
    // Without HasCheckIndicator on a node with a box, the style would not move the text rectangle
    // past the box, and clicks meant for a link could land on the box instead.
    QStyleOptionViewItem opt;
    opt.initFrom(&tree);
    opt.rect = tree.visualItemRect(node);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    if (THtmlTree::HasCheckBox(node)) {
      opt.features |= QStyleOptionViewItem::HasCheckIndicator;
      opt.checkState = node->checkState(0);
    }
    opt.widget = &tree;
    return opt;
  }
  // Tests aim at left() + 6 on the vertical centre of this rectangle, which falls on the first
  // glyphs of the row's text.
  QRect TextRect(QTreeWidgetItem *node) {
    QStyleOptionViewItem opt = OptionOf(node);
    return tree.style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, &tree);
  }
  // The centre of this rectangle is where a click ticks the box.
  QRect CheckRect(QTreeWidgetItem *node) {
    QStyleOptionViewItem opt = OptionOf(node);
    return tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &tree);
  }

  THtmlTree tree;
};

TEST_F(HtmlTreeTest, ClickOnALinkReportsItsHrefAndNode) {
  QTreeWidgetItem *add = tree.AddNode(AddNodeHtml, false);
  QTreeWidgetItem *study = tree.AddNode(StudyHtml, true);
  QSignalSpy anchors(&tree, &THtmlTree::anchorClicked);
  QSignalSpy ticks(&tree, &THtmlTree::checkBoxClicked);

  struct Case {
    QTreeWidgetItem *node;
    QString href;
  } cases[] = {{add, QStringLiteral("add")}, {study, QStringLiteral("edit")}};
  for (const Case &c : cases) {
    const QRect text = TextRect(c.node);
    // Both rows start with their link, so six pixels into the text lands on it.
    const QPoint onLink(text.left() + 6, text.center().y());
    EXPECT_EQ(tree.AnchorAt(onLink), c.href);
    // AnchorAt and a real click are checked at the same point, so a wrong hit test shows up apart
    // from a wrong click path.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onLink);
    // Exactly one emission per click; the streamed href names the failing case.
    ASSERT_EQ(anchors.count(), 1) << c.href.toStdString();
    // Argument 0 is the clicked row and argument 1 is the href.
    EXPECT_EQ(anchors.at(0).at(0).value<QTreeWidgetItem *>(), c.node);
    EXPECT_EQ(anchors.at(0).at(1).toString(), c.href);
    // Clearing lets each case count from zero.
    anchors.clear();
  }
  // Clicking the link of a row that has a box neither ticks the box nor sends checkBoxClicked.
  EXPECT_EQ(ticks.count(), 0);
  EXPECT_FALSE(THtmlTree::IsTicked(study));
}

TEST_F(HtmlTreeTest, ClickBesideALinkReportsNothing) {
  // The text opens with plain words, so the point six pixels in is off the link.
  QTreeWidgetItem *node = tree.AddNode(QStringLiteral("Plain words then <a href=\"x\">link</a>"), false);
  QSignalSpy anchors(&tree, &THtmlTree::anchorClicked);
  const QRect text = TextRect(node);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(text.left() + 6, text.center().y()));
  // Past the end of the text, on the empty part of the row.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(text.right() - 2, text.center().y()));
  EXPECT_EQ(anchors.count(), 0);
  // A point that is not on a link gives an empty href.
  EXPECT_TRUE(tree.AnchorAt(QPoint(text.left() + 6, text.center().y())).isEmpty());
}

TEST_F(HtmlTreeTest, PressOnOneLinkAndReleaseOnAnotherIsNoClick) {
  QTreeWidgetItem *first = tree.AddNode(AddNodeHtml, false);
  QTreeWidgetItem *second = tree.AddNode(StudyHtml, false);
  QSignalSpy anchors(&tree, &THtmlTree::anchorClicked);
  const QRect a = TextRect(first), b = TextRect(second);
  // The press is on the first row's link and the release is on the second row's link; a click
  // counts only when both happen on the same link.
  QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, QPoint(a.left() + 6, a.center().y()));
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, QPoint(b.left() + 6, b.center().y()));
  EXPECT_EQ(anchors.count(), 0);
}

TEST_F(HtmlTreeTest, CheckBoxClickTicksAndReportsButProgramTicksStayQuiet) {
  QTreeWidgetItem *plain = tree.AddNode(AddNodeHtml, false);
  QTreeWidgetItem *study = tree.AddNode(StudyHtml, true);
  EXPECT_FALSE(THtmlTree::HasCheckBox(plain));
  EXPECT_TRUE(THtmlTree::HasCheckBox(study));
  QSignalSpy ticks(&tree, &THtmlTree::checkBoxClicked);
  QSignalSpy anchors(&tree, &THtmlTree::anchorClicked);

  // A click on the box ticks it and is reported once, with the node as argument 0.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CheckRect(study).center());
  ASSERT_EQ(ticks.count(), 1);
  EXPECT_EQ(ticks.at(0).at(0).value<QTreeWidgetItem *>(), study);
  EXPECT_TRUE(THtmlTree::IsTicked(study));
  EXPECT_EQ(anchors.count(), 0);

  // SetTicked changes the state without emitting, so the count stays at 1 below.
  tree.SetTicked(study, false);
  tree.SetTicked(plain, true); // a node without a box cannot be ticked
  EXPECT_FALSE(THtmlTree::IsTicked(study));
  EXPECT_FALSE(THtmlTree::IsTicked(plain));
  EXPECT_FALSE(THtmlTree::HasCheckBox(plain));
  EXPECT_EQ(ticks.count(), 1);

  tree.setCurrentItem(study);
  // Space on the current row toggles its box and is reported just like a mouse click.
  QTest::keyClick(&tree, Qt::Key_Space);
  EXPECT_TRUE(THtmlTree::IsTicked(study));
  EXPECT_EQ(ticks.count(), 2);
}

TEST_F(HtmlTreeTest, EnterFollowsTheOnlyLinkOfTheCurrentNode) {
  QTreeWidgetItem *one = tree.AddNode(StudyHtml, true);
  QTreeWidgetItem *two = tree.AddNode(QStringLiteral("<a href=\"a\">A</a> and <a href=\"b\">B</a>"), false);
  // AnchorsOf gives the hrefs in the order they appear in the text.
  EXPECT_EQ(THtmlTree::AnchorsOf(one), QStringList{QStringLiteral("edit")});
  EXPECT_EQ(THtmlTree::AnchorsOf(two), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  QSignalSpy anchors(&tree, &THtmlTree::anchorClicked);
  tree.setCurrentItem(one);
  QTest::keyClick(&tree, Qt::Key_Return);
  tree.setCurrentItem(two);
  // The second row has two links, so Return has no single target and emits nothing; only "edit" is
  // reported.
  QTest::keyClick(&tree, Qt::Key_Return);
  ASSERT_EQ(anchors.count(), 1);
  EXPECT_EQ(anchors.at(0).at(1).toString(), QStringLiteral("edit"));
}

TEST_F(HtmlTreeTest, ChildrenAndTextsAreKeptAsGiven) {
  QTreeWidgetItem *parent = tree.AddNode(StudyHtml, false);
  // An empty text is accepted as a child.
  tree.AddNode(QString(), false, parent);
  tree.AddNode(QStringLiteral("<i>x</i>"), false, parent);
  EXPECT_EQ(parent->childCount(), 2);
  // NodeText gives back the HTML exactly as it was stored, not rendered text.
  EXPECT_EQ(THtmlTree::NodeText(parent), StudyHtml);
  tree.SetNodeText(parent, AddNodeHtml);
  EXPECT_EQ(THtmlTree::NodeText(parent), AddNodeHtml);
  tree.DeleteChildren(parent);
  EXPECT_EQ(parent->childCount(), 0);
  tree.DeleteNode(parent);
  EXPECT_EQ(tree.topLevelItemCount(), 0);

  // Filling while repainting is held, nested, leaves updates on only at the outermost end.
  tree.BeginUpdate();
  tree.BeginUpdate();
  tree.EndUpdate();
  // After one of two EndUpdate calls the depth is still one, so repainting stays off.
  EXPECT_FALSE(tree.updatesEnabled());
  tree.EndUpdate();
  EXPECT_TRUE(tree.updatesEnabled());
}

// On a selected row the link colour would vanish into the selection's colour; its text takes
// the selection's text colour instead, and loses it again when the row is no longer selected.
TEST_F(HtmlTreeTest, SelectedRowDrawsItsLinksInTheSelectionTextColour) {
  QTreeWidgetItem *add = tree.AddNode(AddNodeHtml, false);
  // The active palette's highlighted text colour applies only to an active window, so the window
  // is activated first.
  tree.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tree));
  const QColor link = tree.palette().color(QPalette::Link);
  const QColor selectedText = tree.palette().color(QPalette::Active, QPalette::HighlightedText);
  // Counts the pixels of the text rectangle that match the colour exactly; antialiased edges take
  // other shades, so tests only ask whether any pixel matches.
  auto pixelsOf = [&](const QColor &color) {
    const QImage image = tree.viewport()->grab(TextRect(add)).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, y) == color;
    return count;
  };
  // Going false, true, false checks both that selection recolours the link and that deselection
  // restores it.
  for (const bool selected : {false, true, false}) {
    SCOPED_TRACE(selected);
    add->setSelected(selected);
    EXPECT_EQ(pixelsOf(link) > 0, !selected);
    // The plain row's background may share the selection's text colour, so only a selected
    // row is asked for it.
    if (selected) {
      EXPECT_GT(pixelsOf(selectedText), 0);
    }
  }
}

TEST(HtmlPanel, LinkActivationIsReportedAsAnchorClick) {
  THtmlPanel panel;
  panel.SetHtml(QStringLiteral("<b>Goal:</b><br><a href=\"goal\">Set Goal</a>"));
  // The panel renders its HTML as rich text rather than showing the tags.
  EXPECT_EQ(panel.textFormat(), Qt::RichText);
  QSignalSpy anchors(&panel, &THtmlPanel::anchorClicked);
  // The test emits the label's own signal directly; the panel must pass it on as anchorClicked
  // carrying the href.
  emit panel.linkActivated(QStringLiteral("goal"));
  ASSERT_EQ(anchors.count(), 1);
  EXPECT_EQ(anchors.at(0).at(0).toString(), QStringLiteral("goal"));
}

} // namespace

namespace {

// The store fills and reads the tree through the adapter exactly as the day dialog uses it.
TEST(HtmlPanel, KeepsItsWholeTextWhenTheSpaceIsShort) {
  QWidget host;
  auto *box = new QVBoxLayout(&host);
  auto *panel = new THtmlPanel(&host);
  box->addWidget(panel);
  box->addStretch(1);
  // The host is 60 pixels high, far less than the text needs, and the stretch below the panel
  // would take any space the panel gives up.
  host.setFixedSize(132, 60);
  host.show();
  // "Totals:", the empty line from the double break, and seven entries make nine lines.
  panel->SetHtml(QStringLiteral("<b>Totals:</b><br><br>3:15<br>2 Magazines<br>1 Book<br>4 Brochures<br>"
                                "2 Return Visits<br>1 Tract<br>1 Different Study"));
  // Lets the layout run before the height is read.
  QCoreApplication::processEvents();
  // Nine lines of text: the panel is never squeezed below them by a short parent.
  EXPECT_GE(panel->height(), 9 * panel->fontMetrics().lineSpacing());
}

TEST(HtmlStoreTree, StudyListsFillTickAndEncodeThroughTheTree) {
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  TStudyData studies(owner);
  // Studies are indexed 1 to Count; the fourth field is the ID (3, 17, 5) that the held string and
  // StudyId use.
  studies.Count = 3;
  studies.Studies[1] = {QStringLiteral("Anna"), {}, {}, 3, false, {}, {}};
  studies.Studies[2] = {QStringLiteral("Bert"), {}, {}, 17, true, {}, {}};
  studies.Studies[3] = {QStringLiteral("Cleo"), {}, {}, 5, false, {}, {}};
  // With ShowDeleted off, Bert, whose fifth field is true, stays out of the normal list.
  Config.ShowDeleted = false;

  THtmlTree tree;
  THtmlStoreTree store(&tree);
  // The held IDs are '|'-separated with a trailing separator; 17 brings Bert back as an extra row.
  studies.CheckHeldStudies(QStringLiteral("17|3|"), store);
  // New Study, Anna, Cleo, then the hidden Bert added because the day holds him.
  ASSERT_EQ(tree.topLevelItemCount(), 4);
  EXPECT_FALSE(THtmlTree::HasCheckBox(tree.topLevelItem(0)));
  EXPECT_EQ(THtmlTree::AnchorsOf(tree.topLevelItem(0)), QStringList{QStringLiteral("add")});
  EXPECT_TRUE(THtmlTree::IsTicked(tree.topLevelItem(1)));
  EXPECT_FALSE(THtmlTree::IsTicked(tree.topLevelItem(2)));
  EXPECT_TRUE(THtmlTree::IsTicked(tree.topLevelItem(3)));
  EXPECT_TRUE(THtmlTree::NodeText(tree.topLevelItem(3)).contains(QStringLiteral("Bert")));
  EXPECT_TRUE(THtmlTree::NodeText(tree.topLevelItem(3)).contains(StudyColorHtml(true)));
  // Ticked IDs come out in row order, Anna's 3 before Bert's 17, not in the held string's order.
  EXPECT_EQ(studies.EncodeTicked(store), QStringLiteral("3|17|"));

  // Each study's row carries its ID, kept when its text changes; New Study carries none.
  EXPECT_EQ(THtmlTree::StudyId(tree.topLevelItem(0)), 0);
  EXPECT_EQ(THtmlTree::StudyId(tree.topLevelItem(1)), 3);
  EXPECT_EQ(THtmlTree::StudyId(tree.topLevelItem(3)), 17);
  // Only the text changes; the ID stays with the row, so encoding is unchanged.
  tree.SetNodeText(tree.topLevelItem(3), QStringLiteral("<i>renamed</i>"));
  EXPECT_EQ(studies.EncodeTicked(store), QStringLiteral("3|17|"));

  tree.SetTicked(tree.topLevelItem(3), false);
  EXPECT_EQ(studies.EncodeTicked(store), QStringLiteral("3|"));
  // Filling through the store leaves repainting on, so any update holds it took were balanced.
  EXPECT_TRUE(tree.updatesEnabled());
}

} // namespace
