/*
 * Checks how month and range totals are built and shown. First it tests the bare arithmetic that
 * carries minutes into hours, applies rollovers and counts studies. Then it tests the HTML and
 * plain-text panels built from a total. Last it tests totals read from real day and month tables
 * in a temporary folder. Those table tests share a fixture that pins today to 15 March 2011 and
 * switches months by saving the shown month before loading the next. Transfers are checked both in
 * the stored Months rows and in the in-memory Rollover.
 */
#include "Clock.h"
#include "ConfigClass.h"
#include "DataClass.h"
#include "DayDataTestTables.h"
#include "FakeStoreOwner.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Pads the minutes to two digits, so 4 hours 5 minutes reads 4:05, and a total of -1 hour plus 25
// minutes reads -1:25.
QString Time(const TBaseDay &day) {
  return QStringLiteral("%1:%2").arg(day.Hours).arg(day.Minutes, 2, 10, QLatin1Char('0'));
}

// Index 0 is the first month of the range and ends up in Months[1] of the filled totals.
TMonthSums Sums(int index, int hours, int minutes, const QString &studies = QString()) {
  TMonthSums sums;
  sums.Index = index;
  sums.Hours = hours;
  sums.Minutes = minutes;
  sums.Studies = studies;
  return sums;
}

// ---------------------------------------------------------------------------------------------
// The arithmetic alone

TEST(TotalsArithmetic, MinutesCarryWithAFloor) {
  // Minutes end in 0 to 59 and the hours take the floor of the carry, keeping the total: 3:-130 is
  // 180 - 130 = 50 minutes, so 0:50, and 0:-35 becomes -1:25, still minus 35 minutes.
  struct Case {
    int hours, minutes, toHours, toMinutes;
  } cases[] = {
      {4, 10, 4, 10}, {1, 190, 4, 10}, {2, -20, 1, 40},  {0, -35, -1, 25},
      {1, -60, 0, 0}, {0, 60, 1, 0},   {3, -130, 0, 50}, {0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    qint32 h = c.hours, m = c.minutes;
    CarryMinutes(h, m);
    EXPECT_EQ(h, c.toHours) << c.hours << ":" << c.minutes;
    EXPECT_EQ(m, c.toMinutes) << c.hours << ":" << c.minutes;
  }
}

TEST(TotalsArithmetic, FutureMonthsCountOnlyWhenIncluded) {
  const QDate today(2011, 3, 15);
  // future counts the months after today's month even when they are left out, so January to May
  // gives 5 with them and 3 without, with 2 future either way; 1991-04 to 2011-03 is exactly 240
  // months, and 1990-01 to 2011-03, 255 months, is cut to 240.
  struct Case {
    const char *what;
    int fy, fm, ly, lm;
    bool includeFuture;
    int count, future;
  } cases[] = {
      {"two months past the current one", 2011, 1, 2011, 5, true, 5, 2},
      {"the same without them", 2011, 1, 2011, 5, false, 3, 2},
      {"wholly in the past", 2010, 1, 2010, 12, true, 12, 0},
      {"ending with the current month", 2010, 4, 2011, 3, false, 12, 0},
      {"wholly in the future", 2011, 6, 2011, 8, true, 3, 3},
      {"wholly in the future, without it", 2011, 6, 2011, 8, false, 0, 3},
      {"240 months", 1991, 4, 2011, 3, true, 240, 0},
      {"longer than fits: cut at 240", 1990, 1, 2011, 3, true, 240, 0},
  };
  for (const Case &c : cases) {
    TTotals totals;
    TRollovers rollovers{};
    // One hour sits at index 0, so the grand total is 1:00 whenever any month is counted and 0:00
    // when none is.
    FillTotals(totals, {c.fy, c.fm, c.ly, c.lm}, c.includeFuture, today, {Sums(0, 1, 0)}, rollovers);
    EXPECT_EQ(totals.Count, c.count) << c.what;
    EXPECT_EQ(totals.FutureMonths, c.future) << c.what;
    EXPECT_EQ(totals.Grand.Hours, c.count > 0 ? 1 : 0)
        << c.what << ": the grand total covers the counted months";
  }
}

TEST(TotalsArithmetic, RolloversEnterEachMonthAndTheGrandTotal) {
  TTotals totals;
  TRollovers rollovers{};
  rollovers[0] = -30; // 2:10 gives 1:40
  rollovers[1] = 35;  // 0:50 gives 1:25
  rollovers[2] = -35; // nothing else: -1:25, that is minus 35 minutes
  // November 2010 to January 2011 fills Months[1] to Months[3], and rollovers[i] goes to the month
  // at index i; the grand total adds the adjusted months, 100 + 85 - 35 = 150 minutes, 2:30.
  FillTotals(totals, {2010, 11, 2011, 1}, true, QDate(2011, 3, 15), {Sums(0, 2, 10), Sums(1, 0, 50)},
             rollovers);
  EXPECT_EQ(Time(totals.Months[1]), QStringLiteral("1:40"));
  EXPECT_EQ(Time(totals.Months[2]), QStringLiteral("1:25"));
  EXPECT_EQ(Time(totals.Months[3]), QStringLiteral("-1:25"));
  EXPECT_EQ(Time(totals.Grand), QStringLiteral("2:30"));
  EXPECT_EQ(totals.Months[1].MonthStart, QDate(2010, 11, 1));
  EXPECT_EQ(totals.Months[3].MonthStart, QDate(2011, 1, 1));
  // The grand total belongs to no single month, so its MonthStart stays an invalid date.
  EXPECT_FALSE(totals.Grand.MonthStart.isValid());
}

TEST(TotalsArithmetic, DistinctStudiesPerMonthAndOverTheRange) {
  // Study 7 on two days of the first month and again in the second; study 9 in the second only.
  TTotals totals;
  TRollovers rollovers{};
  FillTotals(totals, {2010, 1, 2010, 2}, true, QDate(2011, 3, 15),
             {Sums(0, 1, 0, QStringLiteral("7|7|")), Sums(1, 1, 0, QStringLiteral("7|9|"))}, rollovers);
  // A month counts a study once however often it appears, so 7|7| gives 1; StudiesSum adds the
  // monthly counts, 1 + 2 = 3, while the range counts 7 and 9 once each, 2.
  EXPECT_EQ(totals.Months[1].DistinctStudies, 1);
  EXPECT_EQ(totals.Months[2].DistinctStudies, 2);
  EXPECT_EQ(totals.Grand.StudiesSum, 3);
  EXPECT_EQ(totals.Grand.DistinctStudies, 2);
  // The raw study list is kept as given, repeats included.
  EXPECT_EQ(totals.Months[1].Studies, QStringLiteral("7|7|"));
}

// ---------------------------------------------------------------------------------------------
// The panel texts

TEST(TotalsTexts, TotalsPanelListsWhatIsAboveZero) {
  TTotal month;
  // With nothing recorded the panel still shows the time, 0:00, and no counter lines.
  EXPECT_EQ(TotalsPanelText(month), QStringLiteral("<b><u>Totals:</u></b><br><br>0:00"));
  month.Hours = 41;
  month.Minutes = 5;
  month.Magazines = 12;
  month.ReturnVisits = 3;
  month.VideoShowings = 1;
  month.DistinctStudies = 2;
  // Only nonzero counters get a line, in a fixed order after the time.
  EXPECT_EQ(TotalsPanelText(month),
            QStringLiteral("<b><u>Totals:</u></b><br><br>41:05<br>12 Magazines<br>3 Return "
                           "Visits<br>1 Video Showings<br>2 Different Studies"));
  month = TTotal();
  month.Books = 1;
  month.Brochures = 2;
  month.Subscriptions = 3;
  month.Tracts = 4;
  month.Miscellaneous = 5;
  EXPECT_EQ(TotalsPanelText(month),
            QStringLiteral("<b><u>Totals:</u></b><br><br>0:00<br>1 Books<br>2 Brochures<br>3 "
                           "Subscriptions<br>4 Tracts<br>5 Miscellaneous"));
}

TEST(TotalsTexts, PartialHourPanel) {
  const QString head = QStringLiteral("<b><u>Partial Hour:</u></b><br><br>");
  const QString offer =
      QStringLiteral("<font color=\"#FF0000\">0:35 could be transferred to this month.</font>"
                     "<br><br><a href=\"transfer\">Transfer Minutes</a>");
  // A positive rollover was received from the previous month and a negative one was sent on to the
  // next, shown by its size. A leftover adds the red offer with its link, after any rollover line.
  // With both zero the panel is hidden and its text empty.
  struct Case {
    int rollover, leftover;
    bool visible;
    QString text;
  } cases[] = {
      {0, 0, false, QString()},
      {0, 35, true, head + offer},
      {35, 0, true, head + QStringLiteral("0:35 transferred to this month.")},
      {-35, 0, true, head + QStringLiteral("0:35 transferred to next month.")},
      {20, 35, true, head + QStringLiteral("0:20 transferred to this month.<br><br>") + offer},
  };
  for (const Case &c : cases) {
    const TPartialHourPanel panel = PartialHourPanelText(c.rollover, c.leftover);
    EXPECT_EQ(panel.Visible, c.visible) << c.rollover << " " << c.leftover;
    EXPECT_EQ(panel.Text, c.text) << c.rollover << " " << c.leftover;
  }
}

TEST(TotalsTexts, GoalPanel) {
  const QString head = QStringLiteral("<b><u>Time Goal:</u></b><br><br>");
  const QString link = QStringLiteral("<a href=\"goal\">Set Goal</a>");
  // An empty days value gives no average line, just as 0 days does.
  const std::optional<int> past;
  struct Case {
    int goal, hours, minutes;
    std::optional<int> days;
    QString middle; // between "Your goal is ...<br><br>" and the closing "<br><br>"
  } cases[] = {
      {70, 70, 0, past, QStringLiteral("You have reached your goal.")},
      {70, 70, 5, past, QStringLiteral("You have surpassed your goal by 0:05.")},
      {70, 75, 30, 3, QStringLiteral("You have surpassed your goal by 5:30.")},
      {70, 52, 30, past, QStringLiteral("You need 17:30 to reach your goal.")},
      {70, 52, 30, 10,
       QStringLiteral(
           "You need 17:30 to reach your goal.<br><br>You will reach your goal if you average 1:45 on each "
           "of the remaining 10 days.")},
      {70, 52, 30, 0, QStringLiteral("You need 17:30 to reach your goal.")},
      {100, 10, 0, 3,
       QStringLiteral(
           "You need 90:00 to reach your goal.<br><br>It will not be possible to reach your goal with only "
           "3 days remaining.")},
      {24, 0, 0, 1,
       QStringLiteral(
           "You need 24:00 to reach your goal.<br><br>You will reach your goal if you average 24:00 on each "
           "of the remaining 1 days.")},
      {25, 0, 30, 1,
       QStringLiteral(
           "You need 24:30 to reach your goal.<br><br>It will not be possible to reach your goal with only "
           "1 days remaining.")},
      // 10 h over 4 days: 2.5 h is 2:30; 1 h over 4 days rounds 15 minutes; 0:50 over 4 days rounds
      // 12.5 to 12 (halves to even).
      {10, 0, 0, 4,
       QStringLiteral(
           "You need 10:00 to reach your goal.<br><br>You will reach your goal if you average 2:30 on each "
           "of the remaining 4 days.")},
      {10, 8, 10, 4,
       QStringLiteral(
           "You need 1:50 to reach your goal.<br><br>You will reach your goal if you average 0:27 on each "
           "of the remaining 4 days.")},
  };
  // 17:30 over 10 days is 1050 / 10 = 105 minutes, 1:45 a day; an average above 24:00 is refused,
  // so 24:00 over one day passes while 24:30 does not, and 90:00 over 3 days would be 30 hours a
  // day.
  for (const Case &c : cases)
    EXPECT_EQ(GoalPanelText(c.goal, c.hours, c.minutes, c.days),
              head + QStringLiteral("Your goal is %1:00.<br><br>").arg(c.goal) + c.middle +
                  QStringLiteral("<br><br>") + link)
        << c.goal << " " << c.hours << ":" << c.minutes;
  EXPECT_EQ(GoalPanelText(0, 12, 0, 5), head + link) << "no goal, only the link";
}

TEST(TotalsTexts, DaySummaryTwoWays) {
  TDay day;
  // The summary has two forms joined by '|': lines split by carriage returns, then one
  // comma-separated line, so an empty day gives just the separator.
  EXPECT_EQ(DaySummary(day), QStringLiteral("|"));
  day.Hours = 2;
  day.Minutes = 15;
  day.Magazines = 4;
  day.VideoShowings = 1;
  day.Studies = QStringLiteral("3|17|3|");
  // Studies counts the entries of the list, repeats included: 3|17|3| has three; counters at zero
  // are left out of both forms.
  EXPECT_EQ(DaySummary(day), QStringLiteral("Time = 2:15\rMagazines = 4\rVideo Showings = 1\rStudies = 3|"
                                            "Time = 2:15, Magazines = 4, Video Showings = 1, Studies = 3"));
  day.Clear();
  day.Books = 1;
  day.Brochures = 2;
  day.Subscriptions = 3;
  day.ReturnVisits = 4;
  day.Tracts = 5;
  day.Miscellaneous = 6;
  // section(..., 1) keeps the text after the first '|', the comma-separated form, to check the
  // order of the remaining counters.
  EXPECT_EQ(DaySummary(day).section(QLatin1Char('|'), 1),
            QStringLiteral("Books = 1, Brochures = 2, Subscriptions = 3, Return Visits = 4, Tracts = 5, "
                           "Miscellaneous = 6"));
}

TEST(TotalsTexts, ReportEmptinessIgnoresTractsAndMiscellaneous) {
  // Config is shared by all tests, so ShowPartialHour is saved and put back; EXPECT failures don't
  // end the test, so the restore still runs.
  const bool before = Config.ShowPartialHour;
  TTotal total;
  total.Tracts = 5;
  total.Miscellaneous = 2;
  total.Minutes = 30;
  Config.ShowPartialHour = false;
  // Tracts and Miscellaneous give no report on their own, so with partial hours hidden this total
  // counts as empty.
  EXPECT_TRUE(IsReportEmpty(total));
  Config.ShowPartialHour = true;
  EXPECT_FALSE(IsReportEmpty(total)) << "minutes count when partial hours are shown";
  Config.ShowPartialHour = before;

  EXPECT_TRUE(HasNoStudies(total));
  total.DistinctStudies = 1;
  EXPECT_FALSE(HasNoStudies(total));
  total = TTotal();
  total.DistinctStudies = 1;
  Config.ShowPartialHour = false;
  EXPECT_FALSE(IsReportEmpty(total)) << "a study alone is reportable";
  Config.ShowPartialHour = before;
}

// ---------------------------------------------------------------------------------------------
// Totals from the tables

// A window on 15 March 2011 whose tables exist.
class TotalsTest : public ::testing::Test {
protected:
  // Members are built in declaration order: the clock, then the folder whose path the owner uses,
  // then the day data on the owner and the month data on both, so this order matters.
  TClockOverride Clock{QDate(2011, 3, 15)};
  TTempFolder Folder;
  TFakeStoreOwner Owner{Folder.path()};
  TDayData Days{Owner};
  TMonthData Months{Owner, Days};
  TMonth Shown;

  void SetUp() override { Show(2011, 3); }
  QString Dir() const { return Folder.path(); }
  // Saves the month shown so far before switching, so values set on Months are written, then loads
  // the new month's data and its days.
  void Show(int year, int month) {
    Months.Save(Shown);
    Shown = {year, month};
    Months.Load(Shown);
    Days.LoadDays(Shown);
  }
};

TEST_F(TotalsTest, MonthTotalIncludesItsRollover) {
  // January holds 1:20 + 2:50 = 4:10; the 4 after the studies argument becomes the month's
  // Magazines.
  InsertDayRow(Dir(), QDate(2011, 1, 3), 1, 20);
  InsertDayRow(Dir(), QDate(2011, 1, 20), 2, 50, QString(), 4);
  Show(2011, 1);
  Days.CalcMonthTotals(Shown);
  EXPECT_EQ(Time(Days.MonthTotals->Months[1]), QStringLiteral("4:10"));
  EXPECT_EQ(Days.MonthTotals->Months[1].Magazines, 4);

  // Once saved, a rollover of -10 takes the panel's time from 4:10 to 4:00.
  Months.Rollover = -10;
  Months.Save(Shown);
  EXPECT_EQ(Days.ShowTotalsPanel(Shown), QStringLiteral("<b><u>Totals:</u></b><br><br>4:00<br>4 Magazines"));
  Show(2011, 2);
  EXPECT_EQ(Months.LeftoverMinutes(Shown), 0) << "its leftover already went to the next month";
}

TEST_F(TotalsTest, RangeTotalsWithAndWithoutFutureMonths) {
  // Jan has 1:00 with study 5. Feb has 2:00 with 5 and 6, plus a month row adding 30 minutes. May
  // has 4:00 with 8. Today is in March, so April and May are future.
  InsertDayRow(Dir(), QDate(2011, 1, 3), 1, 0, QStringLiteral("5|"));
  InsertDayRow(Dir(), QDate(2011, 2, 3), 2, 0, QStringLiteral("5|6|"));
  InsertDayRow(Dir(), QDate(2011, 5, 3), 4, 0, QStringLiteral("8|"));
  InsertMonthRow(Dir(), QDate(2011, 2, 1), 30);
  Days.CalcRangeTotals({2011, 1, 2011, 5});

  const TTotals &all = *Days.RangeTotals;
  EXPECT_EQ(all.Count, 5);
  EXPECT_EQ(all.FutureMonths, 2);
  // The grand total is 1:00 + 2:30 + 4:00 = 7:30; studies 5, 6 and 8 make 3 distinct, while the
  // monthly counts 1 + 2 + 1 give StudiesSum 4.
  EXPECT_EQ(Time(all.Grand), QStringLiteral("7:30"));
  EXPECT_EQ(Time(all.Months[2]), QStringLiteral("2:30"));
  EXPECT_EQ(all.Grand.DistinctStudies, 3);
  EXPECT_EQ(all.Grand.StudiesSum, 4);

  // The to-date totals stop at March, 1:00 + 2:30 = 3:30 with studies 5 and 6, yet still report
  // the full range and its 2 future months.
  const TTotals &toDate = *Days.RangeTotalsToDate;
  EXPECT_EQ(toDate.Count, 3);
  EXPECT_EQ(toDate.FutureMonths, 2);
  EXPECT_EQ(Time(toDate.Grand), QStringLiteral("3:30"));
  EXPECT_EQ(toDate.Grand.DistinctStudies, 2);
  EXPECT_EQ((std::vector<int>{toDate.Range.First.Year, toDate.Range.First.Month, toDate.Range.Last.Year,
                              toDate.Range.Last.Month}),
            (std::vector<int>{2011, 1, 2011, 5}));
}

TEST_F(TotalsTest, PartialHourTransferRoundTrip) {
  // February holds 41:35 and nothing has moved yet; March is the current month.
  InsertDayRow(Dir(), QDate(2011, 2, 1), 20, 50);
  // 20:50 + 20:45 = 41:35, so 35 minutes are left over from February.
  InsertDayRow(Dir(), QDate(2011, 2, 2), 20, 45);
  Show(2011, 3);
  const TPartialHourPanel offer = Months.ShowPartialHourPanel(Shown);
  EXPECT_TRUE(offer.Visible);
  EXPECT_EQ(offer.Text,
            QStringLiteral("<b><u>Partial Hour:</u></b><br><br><font color=\"#FF0000\">0:35 could be "
                           "transferred to this month.</font><br><br><a href=\"transfer\">Transfer "
                           "Minutes</a>"));

  // The transfer writes -35 to February's row and +35 to March's, and updates the in-memory
  // Rollover as well.
  Months.TransferMinutes(Shown);
  ASSERT_FALSE(Owner.Failed());
  EXPECT_EQ(QueryInt(Dir(), MonthsTableDef(),
                     QStringLiteral("SELECT Rollover FROM \"Months\" WHERE Date = '2011-02-01'")),
            -35);
  EXPECT_EQ(QueryInt(Dir(), MonthsTableDef(),
                     QStringLiteral("SELECT Rollover FROM \"Months\" WHERE Date = '2011-03-01'")),
            35);
  EXPECT_EQ(Months.Rollover, 35);
  EXPECT_EQ(Months.ShowPartialHourPanel(Shown).Text,
            QStringLiteral("<b><u>Partial Hour:</u></b><br><br>0:35 transferred to this month."));
  Days.CalcMonthTotals(Shown);
  // March has no days, so its total is only the 35 transferred minutes.
  EXPECT_EQ(Time(Days.MonthTotals->Months[1]), QStringLiteral("0:35"));

  Show(2011, 2);
  EXPECT_EQ(Months.ShowPartialHourPanel(Shown).Text,
            QStringLiteral("<b><u>Partial Hour:</u></b><br><br>0:35 transferred to next month."));
  Days.CalcMonthTotals(Shown);
  // February's 41:35 less the 35 sent on leaves 41:00, and its panel reports the send instead of
  // the offer.
  EXPECT_EQ(Time(Days.MonthTotals->Months[1]), QStringLiteral("41:00"));

  Show(2011, 1);
  EXPECT_FALSE(Months.ShowPartialHourPanel(Shown).Visible)
      << "a past month with nothing moved hides the panel";
}

TEST_F(TotalsTest, TransferIntoJanuaryReachesBackToDecember) {
  // Today moves to 5 January 2012, so the month before the shown one is December of the previous
  // year.
  TClockOverride january(QDate(2012, 1, 5));
  InsertDayRow(Dir(), QDate(2011, 12, 24), 3, 10);
  Show(2012, 1);
  Months.TransferMinutes(Shown);
  EXPECT_EQ(QueryInt(Dir(), MonthsTableDef(),
                     QStringLiteral("SELECT Rollover FROM \"Months\" WHERE Date = '2011-12-01'")),
            -10);
  EXPECT_EQ(Months.Rollover, 10);
}

TEST_F(TotalsTest, FailedTransferMovesNeitherMonth) {
  InsertDayRow(Dir(), QDate(2011, 2, 1), 1, 35);
  // February has 35 minutes to give and an existing month row whose rollover starts at 0.
  InsertMonthRow(Dir(), QDate(2011, 2, 1), 0, 0, QStringLiteral("keep me"));
  Show(2011, 3);
  // The previous month's row updates; the write of the current month is refused.
  ExecOn(Dir(), MonthsTableDef(),
         QStringLiteral("CREATE TRIGGER NoMarch BEFORE UPDATE ON \"Months\" WHEN NEW.Date = '2011-03-01' "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END;"));
  // February's update comes before March's is refused, so these checks show the failed write
  // undoes the earlier one too: February keeps 0, Rollover stays 0, and exactly one error is
  // reported.
  Months.TransferMinutes(Shown);
  EXPECT_TRUE(Owner.Failed());
  ASSERT_EQ(Owner.Errors.size(), 1);
  EXPECT_TRUE(Owner.Errors[0].startsWith(QStringLiteral("Unable to write to the table \"Ann (Months)\".")));
  EXPECT_EQ(QueryInt(Dir(), MonthsTableDef(),
                     QStringLiteral("SELECT Rollover FROM \"Months\" WHERE Date = '2011-02-01'")),
            0);
  EXPECT_EQ(Months.Rollover, 0);
}

TEST_F(TotalsTest, GoalPanelCountsTodayWhileNothingIsRecorded) {
  // 15 March: 16 days after today, and today while it is empty.
  Months.Goal = 70;
  InsertDayRow(Dir(), QDate(2011, 3, 1), 52, 30);
  // Goal 70 with 52:30 recorded leaves 17:30 to spread over 17 days: 16 after the 15th, plus the
  // 15th itself while it has no time.
  Days.LoadDays(Shown);
  Days.CalcMonthTotals(Shown);
  EXPECT_TRUE(Months.ShowGoalPanel(Shown).contains(QStringLiteral("remaining 17 days")));
  InsertDayRow(Dir(), QDate(2011, 3, 15), 0, 0, QStringLiteral("4|"));
  Days.LoadDays(Shown);
  Days.CalcMonthTotals(Shown);
  EXPECT_TRUE(Months.ShowGoalPanel(Shown).contains(QStringLiteral("remaining 17 days")))
      << "studies alone leave it open";

  // On the last day, with 1:00 recorded, the total is 53:30 and 16:30 remains. No day is left to
  // average over, so the panel stops after the amount needed.
  TClockOverride lastDay(QDate(2011, 3, 31));
  InsertDayRow(Dir(), QDate(2011, 3, 31), 1, 0);
  Days.LoadDays(Shown);
  Days.CalcMonthTotals(Shown);
  EXPECT_EQ(Months.ShowGoalPanel(Shown),
            QStringLiteral("<b><u>Time Goal:</u></b><br><br>Your goal is 70:00.<br><br>You need "
                           "16:30 to reach your goal.<br><br><a href=\"goal\">Set Goal</a>"));

  Show(2011, 2);
  // Goal is set again after Show, which loads February's own month data.
  Months.Goal = 70;
  Days.CalcMonthTotals(Shown);
  EXPECT_FALSE(Months.ShowGoalPanel(Shown).contains(QStringLiteral("average")))
      << "no average for another month";
}

} // namespace

TEST_F(TotalsTest, ARangeLongerThan240MonthsKeepsItsNewestMonths) {
  // 1990-01 to 2011-06: 258 months, the last three after today's month.
  InsertDayRow(Dir(), QDate(1990, 1, 15), 7, 0);
  InsertDayRow(Dir(), QDate(1991, 7, 1), 2, 0);
  InsertDayRow(Dir(), QDate(2011, 3, 14), 3, 0);
  // Only the newest 240 months are kept, 1991-07 to 2011-06, so the 7 hours of 1990 drop out and
  // Range reports the cut ends.
  Days.CalcRangeTotals({{1990, 1}, {2011, 6}});
  const TTotals &all = *Days.RangeTotals;
  EXPECT_EQ(all.Range, (TMonthRange{{1991, 7}, {2011, 6}}));
  EXPECT_EQ(all.Count, 240);
  EXPECT_EQ(all.FutureMonths, 3);
  EXPECT_EQ(all.Months[1].MonthStart, QDate(1991, 7, 1));
  EXPECT_EQ(all.Months[1].Hours, 2);
  // March 2011 is 236 months after July 1991, so it sits at index 1 + 236 = 237, with the three
  // future months after it.
  EXPECT_EQ(all.Months[237].MonthStart, QDate(2011, 3, 1));
  EXPECT_EQ(all.Months[237].Hours, 3);
  EXPECT_EQ(all.Grand.Hours, 5) << "the oldest months are the ones left out";
  const TTotals &toDate = *Days.RangeTotalsToDate;
  // Leaving out the three future months gives 240 - 3 = 237.
  EXPECT_EQ(toDate.Count, 237);
  EXPECT_EQ(toDate.FutureMonths, 3);
  EXPECT_EQ(toDate.Grand.Hours, 5);

  // With false as the last argument, CalcTotals gives the same to-date count and grand total over
  // this range, with no error recorded.
  Days.CalcTotals(*Days.MonthTotals, {{1990, 1}, {2011, 6}}, false);
  EXPECT_EQ(Days.MonthTotals->Count, 237);
  EXPECT_EQ(Days.MonthTotals->Grand.Hours, 5);
  EXPECT_TRUE(Owner.Errors.isEmpty());
}
