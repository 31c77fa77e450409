/*
 * Tests the study store: counting entries in the "id|" studies text a day holds, the HTML text of
 * tree nodes, adding and saving studies, and loading them sorted by name with at most 1024 kept.
 * It also tests filling the study and manage trees and encoding the ticked nodes back into text,
 * along with lookups by ID, name, node text and node, and refused writes. The fixture's Add
 * repeats the steps the study dialog's caller takes. TShowDeleted saves and restores the global
 * Config.ShowDeleted, so a test that lists hidden studies does not affect later tests.
 */
#include "ConfigClass.h"
#include "DataClass.h"
#include "DayDataTestTables.h"
#include "FakeStoreOwner.h"
#include "General.h"
#include "StudyDataTreeFake.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Hidden studies are listed only while this is on; every test leaves it as it found it.
class TShowDeleted {
public:
  // Remembers the global setting before changing it, and the destructor puts it back even when an
  // assertion ends the test early.
  explicit TShowDeleted(bool on) : m_before(Config.ShowDeleted) { Config.ShowDeleted = on; }
  ~TShowDeleted() { Config.ShowDeleted = m_before; }

private:
  bool m_before;
};

class StudyDataTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  TFakeStoreOwner Owner{Folder.path()};
  TStudyData Studies{Owner};
  TFakeStoreTree Tree;
  // Each test starts with hidden studies left out of the lists.
  TShowDeleted Hidden{false};

  QString Dir() const { return Folder.path(); }
  // Adds a study as the study dialog's caller does; returns its ID.
  int Add(const QString &name, bool hidden = false) {
    // The list counts from 1, so the new study goes into the slot at the new Count. An ID of -1
    // marks it as new, so Save inserts a row and stores the row's ID back in the study. After a
    // refused write the ID is still -1.
    Studies.Count++;
    TStudy &study = Studies.Studies[Studies.Count];
    study = TStudy();
    study.Name = name;
    study.ID = -1;
    study.Deleted = hidden;
    Studies.Save(Studies.Count);
    return study.ID;
  }
  static QString Node(const QString &name, bool hidden = false) {
    return TStudyData::NodeTextOf(name, hidden ? TFakeStoreTree::Grey() : TFakeStoreTree::Black());
  }
};

TEST(StudiesText, CountsEntriesDistinctAndOccurrences) {
  struct Case {
    const char *text;
    // For each text: the number of entries, the number of distinct IDs, and how many entries equal
    // 3. For example, "3|17|3|" gives 3 entries, 2 distinct IDs and two 3s, while "13|31|" has no
    // entry equal to 3 because whole entries are compared, not digits.
    int entries, distinct, of3;
  } cases[] = {
      {"", 0, 0, 0},
      {"3|", 1, 1, 1},
      {"3|17|3|", 3, 2, 2},
      {"3|17|"
       "17|4|",
       4, 3, 1}, // two days joined
      {"13|31|", 2, 2, 0},
  };
  for (const Case &c : cases) {
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(TStudyData::CountEntries(text), c.entries) << c.text;
    EXPECT_EQ(TStudyData::CountDistinct(text), c.distinct) << c.text;
    EXPECT_EQ(TStudyData::CountOccurrences(text, 3), c.of3) << c.text;
  }
}

// StudyEntries must split exactly as repeated SplitFirst on '|' does. This includes empty pieces,
// as in "3||", and a last piece with no separator, as in "3|17".
TEST(StudiesText, EntriesWalkLikeSplitFirst) {
  for (const char *raw :
       {"", "3|", "3|17|", "3|17", "3||", "3|||", "|", "||", "|3|", "3||17|", "12|34|56|"}) {
    QString rest = QString::fromLatin1(raw);
    QStringList expected;
    while (!rest.isEmpty())
      expected << SplitFirst(rest, QLatin1Char('|'));
    EXPECT_EQ(StudyEntries(QString::fromLatin1(raw)), expected) << raw;
  }
}

TEST_F(StudyDataTest, NodeTextsAreEditLinksGreyWhenHidden) {
  Studies.Load();
  Add(QStringLiteral("Ann Lee"));
  Add(QStringLiteral("Old"), true);
  // Visible studies use colour #000000 and hidden ones #808080. FindByNodeText maps the text back
  // to the study's position.
  EXPECT_EQ(Studies.NodeText(1, Tree),
            QStringLiteral("<a href=\"edit\"><font color=\"#000000\">Ann Lee</font></a>"));
  EXPECT_EQ(Studies.NodeText(2, Tree),
            QStringLiteral("<a href=\"edit\"><font color=\"#808080\">Old</font></a>"));
  EXPECT_EQ(Studies.FindByNodeText(Studies.NodeText(2, Tree)).Position, 2);

  // A name is text, never mark-up.
  Add(QStringLiteral("Carl <Dunn> & \"Co\""));
  EXPECT_EQ(Studies.NodeText(3, Tree),
            QStringLiteral("<a href=\"edit\"><font color=\"#000000\">Carl &lt;Dunn&gt; "
                           "&amp; &quot;Co&quot;</font></a>"));
  EXPECT_EQ(Studies.FindByNodeText(Studies.NodeText(3, Tree)).Position, 3);
}

TEST_F(StudyDataTest, NewStudyGetsItsIdAndLoadsBackByName) {
  Studies.Load();
  const int zoe = Add(QStringLiteral("Zoe"));
  const int adam = Add(QStringLiteral("Adam"));
  EXPECT_GT(zoe, 0);
  EXPECT_GT(adam, zoe);
  // Before the reload, Zoe sits in slot 1 because she was added first. Loading sorts by name,
  // which moves her to slot 2 behind Adam.
  TStudy &study = Studies.Studies[1];
  study.Address = QStringLiteral("1 Main St\r\nTown");
  study.Memo = QStringLiteral("memo");
  study.TimeHeld = QStringLiteral("Tue 7pm");
  study.Publication = QStringLiteral("Book");
  study.Deleted = true;
  Studies.Save(1);

  TStudyData again(Owner);
  again.Load();
  ASSERT_EQ(again.Count, 2);
  EXPECT_EQ(again.Studies[1].Name, QStringLiteral("Adam")) << "sorted by name";
  const TStudy &back = again.Studies[2];
  EXPECT_EQ(back.ID, zoe);
  // The CR LF line break in the address must survive the round trip.
  EXPECT_EQ(back.Address, QStringLiteral("1 Main St\r\nTown"));
  EXPECT_EQ(back.Memo, QStringLiteral("memo"));
  EXPECT_EQ(back.TimeHeld, QStringLiteral("Tue 7pm"));
  EXPECT_EQ(back.Publication, QStringLiteral("Book"));
  EXPECT_TRUE(back.Deleted);
  EXPECT_EQ(CountRows(Dir(), StudiesTableDef()), 2);
}

TEST_F(StudyDataTest, LoadSortsNamesWithoutRegardToCase) {
  Studies.Load();
  for (const char *name : {"Zoe", "adam", "Bob", "ann", "Ann"})
    Add(QString::fromLatin1(name));
  TStudyData again(Owner);
  again.Load();
  QStringList names;
  for (int i = 1; i <= again.Count; ++i)
    names << again.Studies[i].Name;
  // Sorting ignores case, and the expected order puts "Ann" ahead of "ann" even though "ann" was
  // added first.
  EXPECT_EQ(names, (QStringList{QStringLiteral("adam"), QStringLiteral("Ann"), QStringLiteral("ann"),
                                QStringLiteral("Bob"), QStringLiteral("Zoe")}));
}

TEST_F(StudyDataTest, DaySavedWithANewStudyTickedStoresItsId) {
  Studies.Load();
  Add(QStringLiteral("Bob"));
  const int cleo = Add(QStringLiteral("Cleo"));
  Studies.FillStudyTree(Tree);
  Tree.SetTicked(Tree.Find(QStringLiteral("Cleo")), true);

  TDayData days(Owner);
  const TMonth march{2011, 3};
  days.LoadDays(march);
  // EncodeTicked turns the ticked nodes into "id|" text. Reading the day back must give Cleo's ID
  // alone.
  days.Days[8].Studies = Studies.EncodeTicked(Tree);
  days.SaveDay(march.Day(8), days.Days[8]);
  days.LoadDays(march);
  EXPECT_EQ(days.Days[8].Studies, QString::number(cleo) + QLatin1Char('|'));
}

TEST_F(StudyDataTest, TreesListHiddenStudiesOnlyWhenAsked) {
  Studies.Load();
  Add(QStringLiteral("Bob"));
  Add(QStringLiteral("Old"), true);
  const QString add = TStudyData::NewStudyNodeText();

  Studies.FillStudyTree(Tree);
  // Lines writes "[ ] " before each node that has a check box. The New Study node comes first, and
  // the hidden study Old is missing while ShowDeleted is off.
  EXPECT_EQ(Tree.Lines(), (QStringList{add, QStringLiteral("[ ] ") + Node(QStringLiteral("Bob"))}));
  EXPECT_EQ(Tree.HoldDepth, 0);

  Studies.FillManageTree(Tree);
  EXPECT_EQ(Tree.Lines(), (QStringList{add, Node(QStringLiteral("Bob"))})) << "no check boxes";
  EXPECT_EQ(Tree.ChildTexts(Tree.Find(QStringLiteral("Bob"))), QStringList{QString()})
      << "a placeholder child";

  TShowDeleted show(true);
  Studies.FillStudyTree(Tree);
  EXPECT_EQ(Tree.Lines(), (QStringList{add, QStringLiteral("[ ] ") + Node(QStringLiteral("Bob")),
                                       QStringLiteral("[ ] ") + Node(QStringLiteral("Old"), true)}));
}

TEST_F(StudyDataTest, HiddenStudyHeldOnTheDayIsShownTicked) {
  Studies.Load();
  const int bob = Add(QStringLiteral("Bob"));
  const int old = Add(QStringLiteral("Old"), true);
  const int carl = Add(QStringLiteral("Carl"));
  // Bob, Old, and 999, which matches no study.
  const QString held = QString::number(bob) + QLatin1Char('|') + QString::number(old) + QLatin1Char('|') +
                       QStringLiteral("999|"); // a study that is gone

  Studies.CheckHeldStudies(held, Tree);
  // Old is listed and ticked although hidden, because the day holds it. The nodes are sorted by
  // name, and 999 produces no node.
  EXPECT_EQ(Tree.Lines(),
            (QStringList{TStudyData::NewStudyNodeText(), QStringLiteral("[x] ") + Node(QStringLiteral("Bob")),
                         QStringLiteral("[ ] ") + Node(QStringLiteral("Carl")),
                         QStringLiteral("[x] ") + Node(QStringLiteral("Old"), true)}));
  EXPECT_EQ(Studies.EncodeTicked(Tree),
            QString::number(bob) + QLatin1Char('|') + QString::number(old) + QLatin1Char('|'))
      << "the unknown entry is not written back";

  Tree.SetTicked(Tree.Find(QStringLiteral("Old")), false);
  EXPECT_EQ(Studies.EncodeTicked(Tree), QString::number(bob) + QLatin1Char('|'));
  Tree.SetTicked(Tree.Find(QStringLiteral("Bob")), false);
  Tree.SetTicked(Tree.Find(QStringLiteral("Carl")), true);
  EXPECT_EQ(Studies.EncodeTicked(Tree), QString::number(carl) + QLatin1Char('|'));

  Studies.CheckHeldStudies(QString(), Tree);
  // New Study, Bob and Carl. Old is not listed once no day holds it.
  EXPECT_EQ(Tree.Lines().size(), 3) << "an empty day lists the shown studies, nothing ticked";
}

TEST_F(StudyDataTest, ListHoldsAtMost1024StudiesByName) {
  // 1030 rows written behind the list's back: names sort as "S0000" ... "S1029".
  Studies.Load();
  {
    TDbTable table(TablePath(Dir(), StudiesTableDef()), QStringLiteral("Studies"));
    TDbTransaction transaction(table);
    // Inserted in reverse order, so the order of the loaded list comes from sorting, not from
    // insertion. Of the 1030 rows, S1024 to S1029 fall beyond the 1024 kept.
    for (int i = 1029; i >= 0; --i)
      table.Exec(QStringLiteral("INSERT INTO \"Studies\" (Name) VALUES (?1)"),
                 {QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'))});
    transaction.Commit();
  }
  TStudyData full(Owner);
  full.Load();
  ASSERT_EQ(full.Count, 1024);
  EXPECT_EQ(full.Studies[1].Name, QStringLiteral("S0000"));
  EXPECT_EQ(full.Studies[1024].Name, QStringLiteral("S1023"));

  full.FillStudyTree(Tree);
  EXPECT_EQ(Tree.ChildCount(nullptr), 1024) << "no New Study node once the list is full";
  EXPECT_FALSE(Tree.Lines().contains(TStudyData::NewStudyNodeText()));
  // The first top-level node is S0000, because the full list has no New Study node in front of it.
  Tree.SetTicked(Tree.Child(nullptr, 0), true);
  EXPECT_EQ(full.EncodeTicked(Tree), QString::number(full.Studies[1].ID) + QLatin1Char('|'));
}

TEST_F(StudyDataTest, LookupsByIdNameAndNodeText) {
  Studies.Load();
  const int bob = Add(QStringLiteral("Bob"));
  const int old = Add(QStringLiteral("Old"), true);

  const TStudyLookup byId = Studies.FindById(old);
  EXPECT_EQ(byId.Position, 2);
  EXPECT_TRUE(byId.Deleted);
  EXPECT_EQ(byId.Name, QStringLiteral("Old"));
  // An unknown ID gives a lookup that is not found and has an empty name.
  EXPECT_FALSE(Studies.FindById(12345).Found());
  EXPECT_TRUE(Studies.FindById(12345).Name.isEmpty());

  EXPECT_EQ(Studies.FindByName(QStringLiteral("Bob")).ID, bob);
  EXPECT_EQ(Studies.FindByName(QStringLiteral("bob")).ID, -1) << "names compare with case";
  EXPECT_EQ(Studies.FindByNodeText(Node(QStringLiteral("Bob"))).ID, bob);

  // A node of a filled tree carries its study's ID, and is found by it whatever it shows.
  Studies.FillStudyTree(Tree);
  TTreeNode *bobNode = Tree.Find(QStringLiteral("Bob"));
  ASSERT_NE(bobNode, nullptr);
  EXPECT_EQ(Tree.StudyId(bobNode), bob);
  // The node's text now matches no study, so FindByNode must locate Bob by the ID carried in the
  // node.
  Tree.SetNodeText(bobNode, QStringLiteral("<b>Robert</b>"));
  EXPECT_EQ(Studies.FindByNode(Tree, bobNode).Position, 1);
  EXPECT_EQ(Tree.StudyId(Tree.Child(nullptr, 0)), 0); // New Study
  EXPECT_FALSE(Studies.FindByNode(Tree, Tree.Child(nullptr, 0)).Found());

  bool deleted = false;
  int position = 0;
  // NodeTextById also reports, through the pointers, whether the study is hidden and where it sits
  // in the list.
  EXPECT_EQ(Studies.NodeTextById(old, Tree, &deleted, &position), Node(QStringLiteral("Old"), true));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(position, 2);
}

TEST_F(StudyDataTest, NamesOfAStudiesTextSortedWithoutCase) {
  Studies.Load();
  const int zoe = Add(QStringLiteral("Zoe"));
  const int adam = Add(QStringLiteral("adam"));
  // Zoe appears twice, but NamesOf lists each study once, sorted without regard to case.
  const QString text = QString::number(zoe) + QLatin1Char('|') + QString::number(adam) + QLatin1Char('|') +
                       QString::number(zoe) + QLatin1Char('|');
  EXPECT_EQ(Studies.NamesOf(text), (QStringList{QStringLiteral("adam"), QStringLiteral("Zoe")}));
  EXPECT_EQ(Studies.NamesOf(QString()), QStringList());
}

TEST_F(StudyDataTest, StoredStudyWhoseRowWentIsNotWrittenBack) {
  Studies.Load();
  Add(QStringLiteral("Bob"));
  // The row is deleted behind the list's back. Saving a study that already has an ID then inserts
  // nothing and is not treated as a failure.
  ExecOn(Dir(), StudiesTableDef(), QStringLiteral("DELETE FROM \"Studies\""));
  Studies.Studies[1].Name = QStringLiteral("Robert");
  Studies.Save(1);
  EXPECT_EQ(CountRows(Dir(), StudiesTableDef()), 0);
  EXPECT_FALSE(Owner.Failed());
}

TEST_F(StudyDataTest, RefusedWriteLeavesTheNewStudyWithoutId) {
  Studies.Load();
  FailWrites(Dir(), StudiesTableDef());
  EXPECT_EQ(Add(QStringLiteral("Bob")), -1) << "the caller takes the study back";
  EXPECT_TRUE(Owner.Failed());
  ASSERT_EQ(Owner.Errors.size(), 1);
  EXPECT_TRUE(Owner.Errors[0].startsWith(QStringLiteral("Unable to write to the table \"Ann (Studies)\".")));
}

} // namespace

TEST_F(StudyDataTest, NamesSortByTheLocalesCollationInTheListTheCutAndTheNames) {
  // Under the French locale's collation, É and é sort with E, after B and before Z. Code point
  // order would place Zoé and then the accented names after every "B" name. The 1022 "B" names
  // therefore take slots 1 to 1022, followed by élodie and Émile (l before m), and the cut at 1024
  // drops Zoé. The three accented names are inserted first, so insertion order cannot produce this
  // result.
  const TLocaleOverride locale(QLocale(QStringLiteral("fr_FR")));
  Studies.Load();
  // 1022 names starting "B", and three that code point order puts after them all.
  {
    TDbTable table(TablePath(Dir(), StudiesTableDef()), QStringLiteral("Studies"));
    TDbTransaction transaction(table);
    for (const QString &name : {QStringLiteral("Zoé"), QStringLiteral("Émile"), QStringLiteral("élodie")})
      table.Exec(QStringLiteral("INSERT INTO \"Studies\" (Name) VALUES (?1)"), {name});
    for (int i = 0; i < 1022; ++i)
      table.Exec(QStringLiteral("INSERT INTO \"Studies\" (Name) VALUES (?1)"),
                 {QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'))});
    transaction.Commit();
  }
  TStudyData full(Owner);
  full.Load();
  ASSERT_EQ(full.Count, 1024);
  EXPECT_EQ(full.Studies[1022].Name, QStringLiteral("B1021"));
  EXPECT_EQ(full.Studies[1023].Name, QStringLiteral("élodie"));
  EXPECT_EQ(full.Studies[1024].Name, QStringLiteral("Émile")) << "Zoé is the one the cut leaves out";

  const QString text = QString::number(full.Studies[1024].ID) + QStringLiteral("|") +
                       QString::number(full.Studies[1].ID) + QStringLiteral("|") +
                       QString::number(full.Studies[1023].ID) + QStringLiteral("|");
  // NamesOf sorts with the same collation, so Émile, listed first in the text, comes after élodie.
  EXPECT_EQ(full.NamesOf(text),
            (QStringList{QStringLiteral("B0000"), QStringLiteral("élodie"), QStringLiteral("Émile")}));
}
