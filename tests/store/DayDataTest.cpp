/*
 * Tests the day record and the day table wrapper against a temporary data folder: the record's
 * predicates and study text, loading and saving the days of one shown month, removing duplicate
 * dates before the index is built or an old table is upgraded, the recorded span, the listing of a
 * study's dates in a tree, and what a failed window does. Each fixture test gets a fresh folder,
 * owner and day and month wrappers; Show picks the month that LoadDays reads and that Shown.Day
 * turns into dates. Results are checked by reading the table file directly through the test
 * helpers, not only through the wrapper.
 */
#include "Clock.h"
#include "DataClass.h"
#include "DayDataTestTables.h"
#include "FakeStoreOwner.h"
#include "StudyDataTreeFake.h"
#include "TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// One user window's day and month records on a temporary data folder.
class DayDataTest : public ::testing::Test {
protected:
  // Members are built in the order they are declared, so Folder must come before Owner, which
  // takes its path, and Days before Months, which takes Days.
  TTempFolder Folder;
  TFakeStoreOwner Owner{Folder.path()};
  TDayData Days{Owner};
  TMonthData Months{Owner, Days};
  TMonth Shown;

  QString Dir() const { return Folder.path(); }
  void Show(int year, int month) { Shown = {year, month}; }
};

// A default record is empty; Studies alone makes it non-empty and counts as untimed activity, and
// Minutes alone counts as time but not as untimed activity.
TEST(DayRecord, PredicatesLookAtEveryNumberAndTheStudies) {
  TDay day;
  EXPECT_TRUE(day.IsEmpty());
  EXPECT_FALSE(day.HasTime());
  EXPECT_FALSE(day.HasUntimedActivity());

  day.Studies = QStringLiteral("3|");
  EXPECT_FALSE(day.IsEmpty());
  EXPECT_TRUE(day.HasUntimedActivity());

  day.Clear();
  day.VideoShowings = 1;
  EXPECT_FALSE(day.IsEmpty()) << "the last of the counts counts too";

  day.Clear();
  day.Minutes = 15;
  EXPECT_TRUE(day.HasTime());
  EXPECT_FALSE(day.HasUntimedActivity());
}

// "13|" and "31|" must not hold 3, so the text is matched on whole ids between separators; an id
// after the first, as in "4|3|", must still be found, and empty text holds none.
TEST(DayRecord, StudiesTextMatchesWholeIdsOnly) {
  struct Case {
    const char *studies;
    int id;
    bool holds;
  } cases[] = {
      {"3|17|", 3, true}, {"3|17|", 17, true}, {"3|17|", 7, false}, {"3|17|", 1, false},
      {"13|", 3, false},  {"31|", 3, false},   {"", 3, false},      {"4|3|", 3, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StudiesTextHolds(QString::fromLatin1(c.studies), c.id), c.holds) << c.studies << " " << c.id;
}

// Days[5] is set before loading so the test shows that LoadDays clears what an earlier month left,
// and that loading on a missing table makes the file and reports one progress line.
TEST_F(DayDataTest, NewUserLoadsClearedDaysFromANewTable) {
  Show(2011, 3);
  Days.Days[5].Hours = 9; // left over from another month
  Days.LoadDays(Shown);
  EXPECT_FALSE(Owner.Failed());
  EXPECT_TRUE(QFileInfo::exists(TablePath(Dir(), DaysTableDef())));
  for (const TDay &day : Days.Days)
    EXPECT_TRUE(day.IsEmpty());
  EXPECT_EQ(Owner.Progress, QStringList{QStringLiteral("Loading Day data...")});
}

// Every count gets a different value, so two columns swapped on save or load would show. The row
// for 1 April is written straight into the table, and Days[1] must stay empty, so the load stops
// at the end of March.
TEST_F(DayDataTest, SavedDayLoadsBackIntoItsMonthOnly) {
  Show(2011, 3);
  Days.LoadDays(Shown);
  TDay &day = Days.Days[31];
  day.Hours = 2;
  day.Minutes = 45;
  day.Magazines = 1;
  day.Books = 2;
  day.Brochures = 3;
  day.Subscriptions = 4;
  day.ReturnVisits = 5;
  day.Tracts = 6;
  day.Miscellaneous = 7;
  day.VideoShowings = 8;
  day.Studies = QStringLiteral("3|17|");
  Days.SaveDay(Shown.Day(31), Days.Days[31]);
  InsertDayRow(Dir(), QDate(2011, 4, 1), 9, 0); // the next month's first day stays out

  // Clearing first makes the reload the only source of the values checked below.
  Days.ClearDays();
  Days.LoadDays(Shown);
  const TDay &back = Days.Days[31];
  EXPECT_EQ((std::vector<int>{back.Hours, back.Minutes, back.Magazines, back.Books, back.Brochures,
                              back.Subscriptions, back.ReturnVisits, back.Tracts, back.Miscellaneous,
                              back.VideoShowings}),
            (std::vector<int>{2, 45, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(back.Studies, QStringLiteral("3|17|"));
  EXPECT_TRUE(Days.Days[1].IsEmpty());
  EXPECT_FALSE(Owner.Failed());
}

// Each clock override fixes the stamp of one save; the second save must replace Hours and Modified
// in the same row, and Date is stored as the text "2011-03-12".
TEST_F(DayDataTest, SavingTwiceUpdatesOneRowAndRenewsModified) {
  Show(2011, 3);
  Days.LoadDays(Shown);
  Days.Days[12].Hours = 1;
  {
    TClockOverride clock(QDateTime(QDate(2011, 3, 12), QTime(10, 0)));
    Days.SaveDay(Shown.Day(12), Days.Days[12]);
  }
  Days.Days[12].Hours = 3;
  {
    TClockOverride clock(QDateTime(QDate(2011, 3, 13), QTime(8, 30)));
    Days.SaveDay(Shown.Day(12), Days.Days[12]);
  }
  EXPECT_EQ(CountRows(Dir(), DaysTableDef()), 1);
  EXPECT_EQ(QueryInt(Dir(), DaysTableDef(), QStringLiteral("SELECT Hours FROM \"Days\"")), 3);
  EXPECT_EQ(QueryText(Dir(), DaysTableDef(), QStringLiteral("SELECT Modified FROM \"Days\"")),
            QStringLiteral("2011-03-13 08:30:00"));
  EXPECT_EQ(QueryText(Dir(), DaysTableDef(), QStringLiteral("SELECT Date FROM \"Days\"")),
            QStringLiteral("2011-03-12"));
}

// A day holding only studies gets a row, saving it cleared removes the row, and a third save with
// no row to remove must not report an error.
TEST_F(DayDataTest, ClearedDayLeavesNoRow) {
  Show(2011, 3);
  Days.LoadDays(Shown);
  Days.Days[12].Studies = QStringLiteral("3|");
  Days.SaveDay(Shown.Day(12), Days.Days[12]);
  ASSERT_EQ(CountRows(Dir(), DaysTableDef()), 1);

  Days.Days[12].Clear();
  Days.SaveDay(Shown.Day(12), Days.Days[12]);
  EXPECT_EQ(CountRows(Dir(), DaysTableDef()), 0);
  Days.SaveDay(Shown.Day(12), Days.Days[12]); // again, with no row to remove
  EXPECT_EQ(CountRows(Dir(), DaysTableDef()), 0);
  EXPECT_TRUE(Owner.Errors.isEmpty());
}

// February 2011 has 28 days, so days 0, 29, 30 and 32 fall outside it and none of them may write a
// row.
TEST_F(DayDataTest, SaveIgnoresDaysOutsideTheMonth) {
  Show(2011, 2);
  Days.LoadDays(Shown);
  // Day numbers past the array's ends must not index it: the record travels on its own.
  TBaseDay day;
  day.Hours = 1;
  for (int d : {0, 29, 30, 32})
    Days.SaveDay(Shown.Day(d), day);
  // With a month of year 0 and month 0, even day 1 must write nothing.
  Show(0, 0);
  Days.Days[1].Hours = 1;
  Days.SaveDay(Shown.Day(1), Days.Days[1]);
  EXPECT_EQ(CountRows(Dir(), DaysTableDef()), 0);
}

// Five rows: three for 5 March with Modified on the 5th, 7th and 6th, one for 6 March, one without
// a date. Loading keeps only the 5 March row stamped the 7th (Hours 2) and the 6 March row,
// leaving 2 rows, and then the Date index exists.
TEST_F(DayDataTest, DuplicateDatesGoBeforeTheIndexIsBuilt) {
  // A table whose index went missing, with three rows for one date written at different times.
  CreateRawTable(Dir(), DaysTableDef());
  const QString insert = QStringLiteral("INSERT INTO \"Days\" (Date, Hours, Modified) VALUES (?1, ?2, ?3)");
  ExecOn(Dir(), DaysTableDef(), insert, {QDate(2011, 3, 5), 1, QStringLiteral("2011-03-05 09:00:00")});
  ExecOn(Dir(), DaysTableDef(), insert, {QDate(2011, 3, 5), 2, QStringLiteral("2011-03-07 09:00:00")});
  ExecOn(Dir(), DaysTableDef(), insert, {QDate(2011, 3, 5), 3, QStringLiteral("2011-03-06 09:00:00")});
  ExecOn(Dir(), DaysTableDef(), insert, {QDate(2011, 3, 6), 4, QStringLiteral("2011-03-06 09:00:00")});
  ExecOn(Dir(), DaysTableDef(), insert, {QString(), 5, QStringLiteral("2011-03-06 09:00:00")});

  Show(2011, 3);
  Days.LoadDays(Shown);
  ASSERT_FALSE(Owner.Failed());
  EXPECT_EQ(Days.Days[5].Hours, 2) << "the row written last survives";
  EXPECT_EQ(Days.Days[6].Hours, 4);
  EXPECT_EQ(CountRows(Dir(), DaysTableDef()), 2) << "the row without a date goes too";
  TDbTable table(TablePath(Dir(), DaysTableDef()), QStringLiteral("Days"));
  EXPECT_TRUE(table.IndexExists(QStringLiteral("Date")));
}

// Three rows share one date, so RemoveDuplicates returns 2. With Modified the row stamped 9 March
// (Hours 2) survives; without it the first row (Hours 1) does; a second call finds nothing and
// returns 0.
TEST_F(DayDataTest, RemoveDuplicatesCountsWhatWent) {
  struct Case {
    const char *what;
    QString defs;
    int kept; // Hours of the surviving row
  } cases[] = {
      {"with Modified", DaysTableDef().FieldDefs(), 2},
      {"without Modified: the first row the table gives", DaysTableDef().Base, 1},
  };
  for (const Case &c : cases) {
    TTempFolder folder;
    TFakeStoreOwner owner(folder.path());
    TDayData days(owner);
    CreateRawTable(folder.path(), DaysTableDef(), c.defs);
    const bool modified = c.defs.contains(QStringLiteral("Modified"));
    for (int hours : {1, 2, 3}) {
      const QString stamp =
          hours == 2 ? QStringLiteral("2011-03-09 00:00:00") : QStringLiteral("2011-03-08 00:00:00");
      if (modified)
        ExecOn(folder.path(), DaysTableDef(),
               QStringLiteral("INSERT INTO \"Days\" (Date, Hours, Modified) VALUES (?1, ?2, ?3)"),
               {QDate(2011, 3, 5), hours, stamp});
      else
        ExecOn(folder.path(), DaysTableDef(),
               QStringLiteral("INSERT INTO \"Days\" (Date, Hours) VALUES (?1, ?2)"),
               {QDate(2011, 3, 5), hours});
    }
    EXPECT_EQ(days.RemoveDuplicates(), 2) << c.what;
    EXPECT_EQ(QueryInt(folder.path(), DaysTableDef(), QStringLiteral("SELECT Hours FROM \"Days\"")), c.kept)
        << c.what;
    EXPECT_EQ(days.RemoveDuplicates(), 0) << c.what;
  }
}

// The old layout has no Modified, so of the two 5 March rows the first one, Hours 1 with studies
// "3|", is kept and 3 rows become 2. After the upgrade VideoShowings reads 0, and the March total
// is 1 + 3 = 4 hours.
TEST_F(DayDataTest, OldTableIsDeduplicatedBeforeItsUpgrade) {
  // Written before Modified and VideoShowings existed, with its index gone.
  CreateRawTable(Dir(), DaysTableDef(), DaysTableDef().Base);
  const QString insert = QStringLiteral("INSERT INTO \"Days\" (Date, Hours, Studies) VALUES (?1, ?2, ?3)");
  ExecOn(Dir(), DaysTableDef(), insert, {QDate(2011, 3, 5), 1, QStringLiteral("3|")});
  ExecOn(Dir(), DaysTableDef(), insert, {QDate(2011, 3, 5), 2, QString()});
  ExecOn(Dir(), DaysTableDef(), insert, {QDate(2011, 3, 7), 3, QString()});

  Show(2011, 3);
  Months.Load(Shown);
  Days.LoadDays(Shown);
  ASSERT_FALSE(Owner.Failed()) << Owner.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Days.Days[5].Hours, 1);
  EXPECT_EQ(Days.Days[5].Studies, QStringLiteral("3|"));
  EXPECT_EQ(Days.Days[7].VideoShowings, 0);
  EXPECT_EQ(CountRows(Dir(), DaysTableDef()), 2);
  Days.CalcMonthTotals(Shown);
  EXPECT_EQ(Days.MonthTotals->Months[1].Hours, 4);
}

// With no table file there is nothing to remove: the count is 0 and no error is shown.
TEST_F(DayDataTest, RemoveDuplicatesOnAMissingTableReportsNothing) {
  EXPECT_EQ(Days.RemoveDuplicates(), 0);
  EXPECT_TRUE(Owner.Errors.isEmpty());
}

// An empty table gives no span; filled, the span runs from the earliest month to the latest
// whatever order the rows were inserted in, here January 1980 to June 2011.
TEST_F(DayDataTest, RecordedSpanOfEmptyAndFilledTables) {
  Show(2011, 3);
  Days.LoadDays(Shown);
  EXPECT_FALSE(Days.GetRecordedSpan().has_value());

  InsertDayRow(Dir(), QDate(2011, 6, 30), 1, 0);
  InsertDayRow(Dir(), QDate(1980, 1, 2), 1, 0);
  InsertDayRow(Dir(), QDate(1995, 5, 5), 1, 0);
  EXPECT_EQ(Days.GetRecordedSpan(), (TMonthRange{1980, 1, 2011, 6}));
}

// The locale override fixes the long date format the expected texts are built with.
TEST_F(DayDataTest, StudyDatesNewestFirstInTheLongFormat) {
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedStates));
  TStudyData studies(Owner);
  studies.Load();
  for (const char *name : {"Bob", "Cleo"}) {
    studies.Count++;
    studies.Studies[studies.Count].Name = QString::fromLatin1(name);
    studies.Studies[studies.Count].ID = -1;
    studies.Save(studies.Count);
  }
  // The IDs are read back by name because each study was saved with ID -1 and given its ID by the
  // save.
  const int bob = studies.FindByName(QStringLiteral("Bob")).ID;
  const int cleo = studies.FindByName(QStringLiteral("Cleo")).ID;
  Show(2011, 3);
  Days.LoadDays(Shown);
  // Bob is held on 1 and 9 March, Cleo only on 9 March, and 20 March holds no study, so Bob's list
  // must be 9 March then 1 March, newest first.
  InsertDayRow(Dir(), QDate(2011, 3, 1), 1, 0, QString::number(bob) + QLatin1Char('|'));
  InsertDayRow(Dir(), QDate(2011, 3, 9), 1, 0,
               QString::number(cleo) + QLatin1Char('|') + QString::number(bob) + QLatin1Char('|'));
  InsertDayRow(Dir(), QDate(2011, 3, 20), 1, 0);

  TFakeStoreTree tree;
  studies.FillManageTree(tree);
  TTreeNode *node = tree.Find(QStringLiteral("Bob"));
  ASSERT_NE(node, nullptr);
  Days.ListStudyDates(tree, node, studies);
  const QLocale us;
  EXPECT_EQ(tree.ChildTexts(node), (QStringList{us.toString(QDate(2011, 3, 9), QLocale::LongFormat),
                                                us.toString(QDate(2011, 3, 1), QLocale::LongFormat)}));
  // The fake tree's HoldDepth must be back at zero once the listing is done.
  EXPECT_EQ(tree.HoldDepth, 0);

  // A study held on no day loses its placeholder, so it shows no expand button.
  studies.Count++;
  studies.Studies[studies.Count].Name = QStringLiteral("Dora");
  studies.Studies[studies.Count].ID = -1;
  studies.Save(studies.Count);
  studies.FillManageTree(tree);
  TTreeNode *dora = tree.Find(QStringLiteral("Dora"));
  // Before the listing Dora has one placeholder child; afterwards none.
  ASSERT_EQ(tree.ChildCount(dora), 1);
  Days.ListStudyDates(tree, dora, studies);
  EXPECT_EQ(tree.ChildCount(dora), 0);
}

// The window is marked failed before anything is loaded, so neither the load nor the save may
// create the table file or report progress.
TEST_F(DayDataTest, NothingLoadsOrSavesOnceTheWindowFailed) {
  Show(2011, 3);
  Owner.IsFailed = true;
  Days.LoadDays(Shown);
  Days.Days[3].Hours = 1;
  Days.SaveDay(Shown.Day(3), Days.Days[3]);
  EXPECT_FALSE(QFileInfo::exists(TablePath(Dir(), DaysTableDef())));
  EXPECT_TRUE(Owner.Progress.isEmpty());
}

TEST_F(DayDataTest, UnreadableTableShowsTheOpenMessageAndCloses) {
  // Bytes that are not a table make the open fail, and the first error names the table as "Ann
  // (Days)".
  WriteTestFile(TablePath(Dir(), DaysTableDef()), QByteArray("this is not a table at all"));
  Show(2011, 3);
  Days.LoadDays(Shown);
  EXPECT_TRUE(Owner.Failed());
  ASSERT_FALSE(Owner.Errors.isEmpty());
  EXPECT_TRUE(Owner.Errors.last().startsWith(QStringLiteral("Unable to open the table \"Ann (Days)\"")));
  // After the failure a second load is not tried, so FailCount stays at 1.
  Days.LoadDays(Shown); // not tried again
  EXPECT_EQ(Owner.FailCount, 1);
}

TEST_F(DayDataTest, RefusedWriteShowsTheWriteMessageAndCloses) {
  Show(2011, 3);
  Days.LoadDays(Shown);
  // Writes are refused only after LoadDays, so the table exists and it is the save that fails: the
  // exact write message is shown, with its CRLF breaks, and no row is stored.
  FailWrites(Dir(), DaysTableDef());
  Days.Days[4].Hours = 1;
  Days.SaveDay(Shown.Day(4), Days.Days[4]);
  EXPECT_TRUE(Owner.Failed());
  EXPECT_EQ(Owner.Errors, QStringList{QStringLiteral(
                              "Unable to write to the table \"Ann (Days)\". There may be a problem with the "
                              "database. Consider restoring a recent backup.\r\n\r\nContact the author for "
                              "assistance.")});
  EXPECT_EQ(CountRows(Dir(), DaysTableDef()), 0);
}

} // namespace
