/*
 * Tests the month store against its Months table with today fixed at 15 March 2011. The fixture's
 * Show method copies the window's order of calls: it saves the month being left, then loads the
 * new one. The tests check the table's rows directly through the raw helpers. They cover when a
 * row is written, kept or removed, the goal carried into the current month, rollovers read by
 * month index across a range, removal of duplicate months, and a refused write that marks the
 * owner as failed.
 */
#include "Clock.h"
#include "DataClass.h"
#include "DayDataTestTables.h"
#include "FakeStoreOwner.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The month records of one window, with today fixed at 15 March 2011.
class MonthDataTest : public ::testing::Test {
protected:
  // Declared first, so the fixed date is in force before the stores below are constructed.
  TClockOverride Clock{QDate(2011, 3, 15)};
  TTempFolder Folder;
  TFakeStoreOwner Owner{Folder.path()};
  TDayData Days{Owner};
  // Declared after Days because it is built from it, and members are initialised in declaration
  // order.
  TMonthData Months{Owner, Days};
  TMonth Shown;

  QString Dir() const { return Folder.path(); }
  // Shows a month: saves the one being left, as the window does, then loads.
  void Show(int year, int month) {
    // Saves the previous value of Shown, which is a default TMonth on the first call and after
    // Prepare.
    Months.Save(Shown);
    Shown = {year, month};
    Months.Load(Shown);
  }
  // Creates the tables, showing nothing.
  void Prepare() {
    Show(2010, 1);
    // Resets Shown so the next Show saves a default month rather than January 2010 again.
    Shown = {};
  }
  int RowsFor(const QDate &date) const {
    return int(QueryInt(Dir(), MonthsTableDef(),
                        QStringLiteral("SELECT count(*) FROM \"Months\" WHERE Date = ?1"), {date}));
  }
};

TEST_F(MonthDataTest, PastMonthWithoutRowLoadsEmptyAndLeavesNothing) {
  Show(2010, 6);
  EXPECT_EQ(Months.Rollover, 0);
  EXPECT_EQ(Months.Goal, 0);
  EXPECT_TRUE(Months.Notes.isEmpty());
  EXPECT_TRUE(Months.IsEmpty(Shown));
  Show(2010, 7);
  // Neither the June 2010 month nor the July 2010 month had any content, so moving away from them
  // writes no row.
  EXPECT_EQ(CountRows(Dir(), MonthsTableDef()), 0);
  EXPECT_TRUE(Owner.Progress.contains(QStringLiteral("Loading Month data...")));
  EXPECT_TRUE(Owner.Progress.contains(QStringLiteral("Saving Month data...")));
}

TEST_F(MonthDataTest, CurrentMonthCarriesLastMonthsGoalAndKeepsItsRow) {
  Prepare();
  // The February row's goal of 70 is carried into March, but its rollover of -20 and its notes are
  // not.
  InsertMonthRow(Dir(), QDate(2011, 2, 1), -20, 70, QStringLiteral("February notes"));
  Show(2011, 3);
  EXPECT_EQ(Months.Goal, 70);
  EXPECT_EQ(Months.Rollover, 0) << "only the goal comes along";
  EXPECT_TRUE(Months.Notes.isEmpty());
  EXPECT_FALSE(Months.IsEmpty(Shown));

  Show(2011, 4);
  // Exactly one March row is kept, holding the carried goal with a zero rollover and empty notes.
  ASSERT_EQ(RowsFor(QDate(2011, 3, 1)), 1);
  EXPECT_EQ(QueryInt(Dir(), MonthsTableDef(),
                     QStringLiteral("SELECT Goal FROM \"Months\" WHERE Date = '2011-03-01'")),
            70);
  EXPECT_EQ(QueryInt(Dir(), MonthsTableDef(),
                     QStringLiteral("SELECT Rollover FROM \"Months\" WHERE Date = '2011-03-01'")),
            0);
  EXPECT_EQ(QueryText(Dir(), MonthsTableDef(),
                      QStringLiteral("SELECT Notes FROM \"Months\" WHERE Date = '2011-03-01'")),
            QString());
}

TEST_F(MonthDataTest, CurrentMonthInJanuaryLooksBackToDecember) {
  // Overrides the fixture's date for this test, so December 2011 is the month before the current
  // one.
  TClockOverride january(QDate(2012, 1, 10));
  Prepare();
  InsertMonthRow(Dir(), QDate(2011, 12, 1), 0, 50);
  Show(2012, 1);
  EXPECT_EQ(Months.Goal, 50);
}

TEST_F(MonthDataTest, CurrentMonthIsKeptEvenWithNothingInIt) {
  Show(2011, 3);
  EXPECT_EQ(Months.Goal, 0);
  // March is the current month, so its row is written even though its goal is 0 and nothing else
  // was set.
  Show(2011, 2);
  EXPECT_EQ(RowsFor(QDate(2011, 3, 1)), 1);
}

TEST_F(MonthDataTest, PastMonthRowGoesOnlyWhenNothingIsLeft) {
  Prepare();
  InsertMonthRow(Dir(), QDate(2010, 5, 1), 0, 60, QStringLiteral("notes"));
  InsertMonthRow(Dir(), QDate(2010, 6, 1), -25, 0, QStringLiteral("notes"));

  Show(2010, 5);
  EXPECT_EQ(Months.Notes, QStringLiteral("notes"));
  // Clears everything May held, so leaving May deletes its row.
  Months.Notes.clear();
  Months.Goal = 0;
  Show(2010, 6);
  EXPECT_EQ(RowsFor(QDate(2010, 5, 1)), 0);

  // June keeps its rollover of -25, so its row stays. July has no row and loads empty notes.
  Months.Notes.clear(); // Rollover -25 stays
  Show(2010, 7);
  EXPECT_EQ(RowsFor(QDate(2010, 6, 1)), 1);
  EXPECT_EQ(Months.Notes, QString());
}

TEST_F(MonthDataTest, SaveUpdatesTheRowInPlace) {
  Show(2010, 5);
  Months.Notes = QStringLiteral("first");
  Months.Save(Shown);
  Months.Notes = QStringLiteral("second");
  Months.Goal = 40;
  Months.Save(Shown);
  EXPECT_EQ(RowsFor(QDate(2010, 5, 1)), 1);
  Show(2010, 6);
  Show(2010, 5);
  EXPECT_EQ(Months.Notes, QStringLiteral("second"));
  EXPECT_EQ(Months.Goal, 40);
}

TEST_F(MonthDataTest, RolloversOfARangeByMonthIndex) {
  Prepare();
  InsertMonthRow(Dir(), QDate(2009, 12, 1), 99); // before the range
  InsertMonthRow(Dir(), QDate(2010, 1, 1), 15);
  InsertMonthRow(Dir(), QDate(2010, 4, 1), -25);
  InsertMonthRow(Dir(), QDate(2010, 12, 1), 30);
  InsertMonthRow(Dir(), QDate(2011, 1, 1), 99); // after it
  TRollovers rollovers{};
  Months.LoadRollovers({2010, 1, 2010, 12}, rollovers);
  // The test expects 240 entries, with each index counting months from the range's start. January
  // 2010 is index 0, April 2010 is index 3 and December 2010 is index 11. The rows for 2009-12 and
  // 2011-01 fall outside the range and set nothing.
  std::vector<int> expected(240, 0);
  expected[0] = 15;
  expected[3] = -25;
  expected[11] = 30;
  EXPECT_EQ(std::vector<int>(rollovers.begin(), rollovers.end()), expected);
}

TEST_F(MonthDataTest, DuplicateMonthsKeepTheLatestWrite) {
  CreateRawTable(Dir(), MonthsTableDef());
  const QString insert = QStringLiteral("INSERT INTO \"Months\" (Date, Goal, Modified) VALUES (?1, ?2, ?3)");
  ExecOn(Dir(), MonthsTableDef(), insert, {QDate(2010, 5, 1), 10, QStringLiteral("2010-05-02 10:00:00")});
  ExecOn(Dir(), MonthsTableDef(), insert, {QDate(2010, 5, 1), 20, QStringLiteral("2010-06-02 10:00:00")});
  ExecOn(Dir(), MonthsTableDef(), insert, {QDate(2010, 5, 1), 30, QStringLiteral("2010-05-20 10:00:00")});
  // Three rows share May 2010. The one with the latest Modified time (2010-06-02, goal 20) is kept
  // and the other two are removed. Afterwards a Date index exists.
  EXPECT_EQ(Months.RemoveDuplicates(), 2);
  Show(2010, 5);
  EXPECT_EQ(Months.Goal, 20);
  TDbTable table(TablePath(Dir(), MonthsTableDef()), QStringLiteral("Months"));
  EXPECT_TRUE(table.IndexExists(QStringLiteral("Date")));
}

TEST_F(MonthDataTest, RefusedWriteShowsTheWriteMessageAndCloses) {
  Show(2010, 5);
  FailWrites(Dir(), MonthsTableDef());
  Months.Goal = 10;
  Months.Save(Shown);
  // The refusing trigger makes the save fail, which reports one error and marks the owner failed.
  EXPECT_TRUE(Owner.Failed());
  ASSERT_EQ(Owner.Errors.size(), 1);
  EXPECT_TRUE(Owner.Errors[0].startsWith(QStringLiteral("Unable to write to the table \"Ann (Months)\".")));
  Months.Load(Shown);
  // Once the owner has failed, Load reads nothing, so the value set before the save stays in
  // memory.
  EXPECT_EQ(Months.Goal, 10) << "a failed window loads nothing more";
}

} // namespace
