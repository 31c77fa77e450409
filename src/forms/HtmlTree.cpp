/*
 * Draws tree items whose text is HTML and turns clicks on their links into anchorClicked. The
 * delegate lays each item's HTML out in a QTextDocument to paint and size it. AnchorAt repeats the
 * same document setup and vertical centring to find the href under a point, so any change to one
 * must be made to the other. A counter mutes check-state changes made by the tree's own methods,
 * so checkBoxClicked reports only the user's ticks. THtmlStoreTree passes the store's TTreeNode
 * calls through to the tree.
 */
#include "HtmlTree.h"

#include "GuiGeneral.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

// ---------------------------------------------------------------------------------------------
// Delegate

void THtmlTreeDelegate::SetupDocument(QTextDocument &doc, const QStyleOptionViewItem &option,
                                      const QString &html) {
  // paint, sizeHint and AnchorAt all build their document here, so layout and hit-testing use the
  // same font and margin.
  doc.setDefaultFont(option.font);
  doc.setDocumentMargin(1);
  doc.setHtml(html);
}

// Repeats paint's steps before it asks for the text rect, so AnchorAt tests the same area paint
// draws into.
QRect THtmlTreeDelegate::TextRect(const QStyleOptionViewItem &option, const QModelIndex &index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  opt.text.clear();
  const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
  return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
}

void THtmlTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString html = opt.text;
  opt.text.clear();
  const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
  // The style draws the row's background, focus and check box; the HTML goes on top.
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
  QTextDocument doc;
  SetupDocument(doc, opt, html);
  // The document is centred vertically: a text rect 20 high holding a document 16 high starts 2
  // pixels below the rect's top.
  const int top = textRect.top() + (textRect.height() - qRound(doc.size().height())) / 2;
  // Disabled wins over active; an enabled row in an unfocused window uses the Inactive colours.
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                          : QPalette::Inactive;
  if (opt.state & QStyle::State_Selected) {
    // Links and coloured names keep their own colours, which vanish on the selection's colour;
    // a selected row shows all its text in the selection's text colour, as plain rows do.
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(opt.palette.color(group, QPalette::HighlightedText));
    all.mergeCharFormat(format);
  }

  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = opt.palette;
  context.palette.setColor(QPalette::Text, opt.palette.color(group, (opt.state & QStyle::State_Selected)
                                                                        ? QPalette::HighlightedText
                                                                        : QPalette::Text));
  painter->save();
  // The clip keeps long HTML from spilling over the check box or into neighbouring rows.
  painter->setClipRect(textRect);
  painter->translate(textRect.left(), top);
  doc.documentLayout()->draw(painter, context);
  painter->restore();
}

QSize THtmlTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString html = opt.text;
  opt.text.clear();
  const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
  const QSize frame = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget);
  QTextDocument doc;
  SetupDocument(doc, opt, html);
  // With a style frame of 24 by 18 and a document 100.3 wide and 17.6 high, the hint is 24 + 101 +
  // 4 = 129 wide and max(18, 18) = 18 high.
  return {frame.width() + qCeil(doc.idealWidth()) + 4, qMax(frame.height(), qCeil(doc.size().height()))};
}

// ---------------------------------------------------------------------------------------------
// Tree

THtmlTree::THtmlTree(QWidget *parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setItemDelegate(new THtmlTreeDelegate(this));
  setMouseTracking(true);
  // Rows can differ in height when their HTML wraps or uses larger text, so each row is measured
  // on its own.
  setUniformRowHeights(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(model(), &QAbstractItemModel::dataChanged, this, &THtmlTree::onDataChanged);
}

QTreeWidgetItem *THtmlTree::AddNode(const QString &html, bool withCheckBox, QTreeWidgetItem *parent) {
  auto *node = new QTreeWidgetItem;
  node->setText(0, html);
  node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                 (withCheckBox ? Qt::ItemIsUserCheckable : Qt::ItemFlags()));
  // Setting the first check state and inserting the node both send dataChanged; the counter keeps
  // both out of checkBoxClicked.
  ++m_quietTicks;
  if (withCheckBox)
    node->setCheckState(0, Qt::Unchecked);
  if (parent)
    parent->addChild(node);
  else
    addTopLevelItem(node);
  --m_quietTicks;
  return node;
}

void THtmlTree::DeleteNode(QTreeWidgetItem *node) {
  // Forgets the pressed node before freeing it, so a release after the deletion cannot match a
  // stale pointer.
  if (node == m_pressedNode)
    m_pressedNode = nullptr;
  delete node;
}

void THtmlTree::DeleteChildren(QTreeWidgetItem *node) {
  if (!node)
    return;
  // Children are detached first, then each goes through DeleteNode so the pressed-node check runs
  // for each one.
  const QList<QTreeWidgetItem *> children = node->takeChildren();
  for (QTreeWidgetItem *child : children)
    DeleteNode(child);
}

QString THtmlTree::NodeText(const QTreeWidgetItem *node) {
  return node ? node->text(0) : QString();
}

void THtmlTree::SetNodeText(QTreeWidgetItem *node, const QString &html) {
  if (node)
    node->setText(0, html);
}

namespace {
// Beside the text, where the delegate never looks.
constexpr int StudyIdRole = Qt::UserRole + 1;
} // namespace

qint32 THtmlTree::StudyId(const QTreeWidgetItem *node) {
  // A node with no id stored, or a null node, gives 0.
  return node ? node->data(0, StudyIdRole).toInt() : 0;
}

void THtmlTree::SetStudyId(QTreeWidgetItem *node, qint32 id) {
  if (node)
    node->setData(0, StudyIdRole, id);
}

bool THtmlTree::HasCheckBox(const QTreeWidgetItem *node) {
  // Only nodes given a check state have a check box; AddNode sets one only when withCheckBox is
  // true.
  return node && node->data(0, Qt::CheckStateRole).isValid();
}

bool THtmlTree::IsTicked(const QTreeWidgetItem *node) {
  return HasCheckBox(node) && node->checkState(0) == Qt::Checked;
}

void THtmlTree::SetTicked(QTreeWidgetItem *node, bool ticked) {
  if (!HasCheckBox(node))
    return;
  // Ticks made by code are muted, so checkBoxClicked never reports them.
  ++m_quietTicks;
  node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
  --m_quietTicks;
}

void THtmlTree::BeginUpdate() {
  // Calls nest: after Begin, Begin, End, painting stays off, and only the second End turns it back
  // on; an extra End is ignored.
  if (m_updateDepth++ == 0)
    setUpdatesEnabled(false);
}

void THtmlTree::EndUpdate() {
  if (m_updateDepth > 0 && --m_updateDepth == 0)
    setUpdatesEnabled(true);
}

QString THtmlTree::AnchorAt(const QPoint &viewportPos, QTreeWidgetItem **node) const {
  if (node)
    *node = nullptr;
  // Empty when the point is on no item, when the delegate is not THtmlTreeDelegate, or when the
  // point lies outside the text area.
  QTreeWidgetItem *item = itemAt(viewportPos);
  if (!item)
    return {};
  const QModelIndex index = indexFromItem(item);
  auto *delegate = qobject_cast<THtmlTreeDelegate *>(itemDelegate());
  if (!delegate)
    return {};
  QStyleOptionViewItem opt;
  initViewItemOption(&opt);
  opt.rect = visualRect(index);
  const QRect textRect = delegate->TextRect(opt, index);
  if (!textRect.contains(viewportPos))
    return {};
  QTextDocument doc;
  THtmlTreeDelegate::SetupDocument(doc, opt, item->text(0));
  const int top = textRect.top() + (textRect.height() - qRound(doc.size().height())) / 2;
  // The point is moved into document coordinates with the same origin paint uses.
  const QString href = doc.documentLayout()->anchorAt(QPointF(viewportPos - QPoint(textRect.left(), top)));
  if (!href.isEmpty() && node)
    *node = item;
  return href;
}

QStringList THtmlTree::AnchorsOf(const QTreeWidgetItem *node) {
  QStringList anchors;
  if (!node)
    return anchors;
  QTextDocument doc;
  doc.setHtml(node->text(0));
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      // Only consecutive repeats collapse: a link split into two fragments counts once, but hrefs
      // a, b, a give three entries.
      if (format.isAnchor() && !format.anchorHref().isEmpty() &&
          (anchors.isEmpty() || anchors.constLast() != format.anchorHref()))
        anchors << format.anchorHref();
    }
  }
  return anchors;
}

void THtmlTree::mousePressEvent(QMouseEvent *event) {
  m_pressedAnchor.clear();
  m_pressedNode = nullptr;
  if (event->button() == Qt::LeftButton)
    m_pressedAnchor = AnchorAt(event->position().toPoint(), &m_pressedNode);
  QTreeWidget::mousePressEvent(event);
}

void THtmlTree::mouseReleaseEvent(QMouseEvent *event) {
  QTreeWidgetItem *node = nullptr;
  const QString href =
      event->button() == Qt::LeftButton ? AnchorAt(event->position().toPoint(), &node) : QString();
  // A click counts only when press and release fall on the same href of the same node; a drag from
  // one link to another is no click.
  const bool clicked = !href.isEmpty() && href == m_pressedAnchor && node == m_pressedNode;
  m_pressedAnchor.clear();
  m_pressedNode = nullptr;
  QTreeWidget::mouseReleaseEvent(event);
  // The handler may rebuild the tree, so nothing here touches the node afterwards.
  if (clicked)
    emit anchorClicked(node, href);
}

void THtmlTree::mouseMoveEvent(QMouseEvent *event) {
  // The hand cursor is shown only over a link.
  const bool overLink = !AnchorAt(event->position().toPoint()).isEmpty();
  viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QTreeWidget::mouseMoveEvent(event);
}

void THtmlTree::keyPressEvent(QKeyEvent *event) {
  // Enter on a node with exactly one link follows it, so the tree works without a mouse.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    const QStringList anchors = AnchorsOf(currentItem());
    // A node with no link or with several links gets the tree's normal Enter handling.
    if (anchors.size() == 1) {
      emit anchorClicked(currentItem(), anchors.first());
      return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

void THtmlTree::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                              const QList<int> &roles) {
  // Ticks set by code, changes to other roles and changes over several cells do not emit
  // checkBoxClicked; a user's tick changes one cell's check state.
  if (m_quietTicks > 0 || !roles.contains(Qt::CheckStateRole) || topLeft != bottomRight)
    return;
  if (QTreeWidgetItem *node = itemFromIndex(topLeft))
    emit checkBoxClicked(node);
}

// ---------------------------------------------------------------------------------------------
// The store's view of the tree

TTreeNode *THtmlStoreTree::AddNode(const QString &html, bool withCheckBox, TTreeNode *parent) {
  // Every THtmlStoreTree method forwards one call, converting nodes with Item and Node.
  return Node(m_tree->AddNode(html, withCheckBox, Item(parent)));
}

void THtmlStoreTree::Clear() {
  m_tree->clear();
}

void THtmlStoreTree::DeleteChildren(TTreeNode *node) {
  m_tree->DeleteChildren(Item(node));
}

int THtmlStoreTree::ChildCount(TTreeNode *parent) const {
  // A null parent stands for the top level of the tree.
  return parent ? Item(parent)->childCount() : m_tree->topLevelItemCount();
}

TTreeNode *THtmlStoreTree::Child(TTreeNode *parent, int index) const {
  return Node(parent ? Item(parent)->child(index) : m_tree->topLevelItem(index));
}

QString THtmlStoreTree::NodeText(TTreeNode *node) const {
  return THtmlTree::NodeText(Item(node));
}

void THtmlStoreTree::SetNodeText(TTreeNode *node, const QString &html) {
  m_tree->SetNodeText(Item(node), html);
}

qint32 THtmlStoreTree::StudyId(TTreeNode *node) const {
  return THtmlTree::StudyId(Item(node));
}

void THtmlStoreTree::SetStudyId(TTreeNode *node, qint32 id) {
  THtmlTree::SetStudyId(Item(node), id);
}

bool THtmlStoreTree::HasCheckBox(TTreeNode *node) const {
  return THtmlTree::HasCheckBox(Item(node));
}

bool THtmlStoreTree::IsTicked(TTreeNode *node) const {
  return THtmlTree::IsTicked(Item(node));
}

void THtmlStoreTree::SetTicked(TTreeNode *node, bool ticked) {
  m_tree->SetTicked(Item(node), ticked);
}

void THtmlStoreTree::BeginUpdate() {
  m_tree->BeginUpdate();
}

void THtmlStoreTree::EndUpdate() {
  m_tree->EndUpdate();
}

QString THtmlStoreTree::StudyColorHtml(bool hidden) const {
  return ::StudyColorHtml(hidden);
}
