/*
 * Unit tests for the general helpers: writing and reading hours and minutes with the current
 * locale's separators, month and week arithmetic, named ranges of months and their captions, and
 * small text and colour routines. Most tests walk a table of cases. Before checking each case,
 * they fix the locale with TLocaleOverride, today's date with TClockOverride, and
 * Config.AltWeekStart with TAltWeekStartOverride, so every result depends only on that row.
 * TFakeSpan feeds a fixed recorded span to GetRangeBounds and RangeCaption wherever entire history
 * matters. Failure messages stream the row's inputs so a broken row can be found.
 */
#include "General.h"

#include "Clock.h"
#include "ConfigClass.h"
#include "RecordedSpan.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Builds a QString from UTF-8, so expected texts with non-ASCII letters such as "März" compare
// correctly.
QString L(const char *text) {
  return QString::fromUtf8(text);
}

// Sets Config.AltWeekStart for a scope and puts the old value back.
class TAltWeekStartOverride {
public:
  // Saves the setting before overwriting it; the destructor restores it when the scope ends, so
  // one case's week start cannot leak into the next case or into later tests.
  explicit TAltWeekStartOverride(bool value) : m_previous(Config.AltWeekStart) {
    Config.AltWeekStart = value;
  }
  ~TAltWeekStartOverride() { Config.AltWeekStart = m_previous; }

private:
  bool m_previous;
};

// The first and last recorded months of a user, as the day table would report them.
class TFakeSpan : public TRecordedSpanSource {
public:
  // An empty optional models a user with no recorded days, for which entire history has no bounds.
  explicit TFakeSpan(std::optional<TMonthRange> range) : m_range(range) {}
  std::optional<TMonthRange> GetRecordedSpan() override { return m_range; }

private:
  std::optional<TMonthRange> m_range;
};

// Turns a range into text so that EXPECT_EQ both compares and prints something readable, e.g.
// {1991, 7, 2011, 6} gives "1991-07 .. 2011-06".
std::string Describe(const TMonthRange &r) {
  return QString::asprintf("%d-%02d .. %d-%02d", r.First.Year, r.First.Month, r.Last.Year, r.Last.Month)
      .toStdString();
}

std::string Describe(const std::optional<TMonthRange> &r) {
  // An absent range reads as "nothing", which lets a test expect "no bounds" with a plain string
  // comparison.
  return r ? Describe(*r) : std::string("nothing");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Time values

TEST(TimeToText, CarriesMinutesAndUsesTheLocaleTimeSeparator) {
  struct Case {
    const char *locale;
    qint32 hours, minutes;
    const char *text;
  };
  // si_LK writes its clock "HH.mm", but "." is also its decimal separator.
  const Case cases[] = {
      {"en_US", 0, 0, "0:00"},       {"en_US", 10, 0, "10:00"}, {"en_US", 0, 135, "2:15"},
      {"en_US", 2, 75, "3:15"},      {"en_US", 0, 5, "0:05"},   {"en_US", 1, 60, "2:00"},
      {"en_US", 1234, 0, "1234:00"}, {"de_DE", 2, 75, "3:15"},  {"fi_FI", 2, 75, "3.15"},
      {"fi_FI", 0, 5, "0.05"},       {"ko_KR", 1, 30, "1:30"},  {"si_LK", 2, 75, "3:15"},
  };
  // Minutes above 59 carry into the hours: 0 h 135 min is 2*60+15, written "2:15". Hours are never
  // capped on output, so 1234 stays "1234:00".
  for (const Case &c : cases) {
    TLocaleOverride locale{QLocale(L(c.locale))};
    // The override lives in the loop body, so each row's locale is undone before the next row sets
    // its own.
    EXPECT_EQ(TimeToText(c.hours, c.minutes), L(c.text)) << c.locale << " " << c.hours << "h " << c.minutes;
  }
}

TEST(TextToTime, ReadsDecimalTimeAndWholeHoursInTheLocaleForms) {
  struct Case {
    const char *locale;
    const char *text;
    qint32 hours, minutes;
  };
  // Worked reads: "1:075" keeps only "07"; "1:90" carries to 2:30; "998:99" is 998 h + 1 h 39 min
  // = 999:39; "999.99" is 0.99*60 = 59.4 min, giving 59; "1200" is capped at 999. In de_DE "2.5"
  // reads as 0:00 because "." is neither its time nor its decimal separator, and fi_FI likewise
  // rejects ":".
  const Case cases[] = {
      // h:mm, at most two minute digits
      {"en_US", "1:5", 1, 5},
      {"en_US", "1:075", 1, 7},
      {"en_US", "1:", 1, 0},
      {"en_US", ":45", 0, 45},
      {"en_US", "1:90", 2, 30},
      // decimal hours; the decimal form wins when both separators are present
      {"en_US", "2.5", 2, 30},
      {"en_US", ".75", 0, 45},
      {"en_US", "2.", 2, 0},
      {"en_US", "999.99", 999, 59},
      {"en_US", "2.5:10", 2, 0}, // what follows "." is no number
      // whole hours, and the upper limit
      {"en_US", "7", 7, 0},
      {"en_US", "", 0, 0},
      {"en_US", "1200", 999, 0},
      {"en_US", "998:99", 999, 39},
      // negative parts become 0
      {"en_US", "-3", 0, 0},
      {"en_US", "-1:30", 0, 30},
      {"en_US", "-0.5", 0, 30},
      // a part that is not a number reads as 0
      {"en_US", "abc", 0, 0},
      {"en_US", "x:30", 0, 30},
      {"en_US", "1:ab", 1, 0},
      {"en_US", "1.x", 1, 0},
      // a comma decimal separator
      {"de_DE", "2,5", 2, 30},
      {"de_DE", "1:30", 1, 30},
      {"de_DE", ",25", 0, 15},
      {"de_DE", "2.5", 0, 0},
      // a "." time separator beside a comma decimal separator
      {"fi_FI", "1.30", 1, 30},
      {"fi_FI", "1,5", 1, 30},
      {"fi_FI", "1,5.10", 1, 0},
      {"fi_FI", "1:30", 0, 0},
      // a "." clock beside a "." decimal separator: times are written and read with ":"
      {"si_LK", "2.5", 2, 30},
      {"si_LK", "3:15", 3, 15},
  };
  for (const Case &c : cases) {
    TLocaleOverride locale{QLocale(L(c.locale))};
    EXPECT_EQ(TextToTime(L(c.text)), (TTime{c.hours, c.minutes})) << c.locale << " \"" << c.text << "\"";
  }
}

TEST(TextToTime, ReadsBackWhatTimeToTextWrites) {
  // Whatever TimeToText writes in each locale, including the 999:59 upper limit, TextToTime must
  // return unchanged.
  for (const char *name : {"en_US", "de_DE", "fi_FI", "ar_EG", "si_LK", "as_IN"}) {
    TLocaleOverride locale{QLocale(L(name))};
    for (const TTime t : {TTime{0, 0}, TTime{3, 15}, TTime{12, 5}, TTime{999, 59}})
      EXPECT_EQ(TextToTime(TimeToText(t.Hours, t.Minutes)), t) << name << " " << t.Hours << ":" << t.Minutes;
  }
}

TEST(HoursToTime, RoundsMinutesHalfToEvenWithoutCarrying) {
  // 1.999 h leaves 0.999*60 = 59.94 minutes, which rounds to 60 and stays in the minutes field
  // rather than carrying to 2:00.
  EXPECT_EQ(HoursToTime(1.999), (TTime{1, 60}));
  EXPECT_EQ(HoursToTime(2.5), (TTime{2, 30}));
  EXPECT_EQ(HoursToTime(0.0), (TTime{0, 0}));
  // A negative input keeps its sign in both parts.
  EXPECT_EQ(HoursToTime(-1.5), (TTime{-1, -30}));
  // NaN and infinity both give 0:00, while a huge finite value clamps the hours to the largest
  // qint32.
  EXPECT_EQ(HoursToTime(std::numeric_limits<double>::quiet_NaN()), (TTime{0, 0}));
  EXPECT_EQ(HoursToTime(std::numeric_limits<double>::infinity()), (TTime{0, 0}));
  EXPECT_EQ(HoursToTime(1e20).Hours, std::numeric_limits<qint32>::max());
  // The carry that HoursToTime skips happens in TimeToText, so 1:60 is shown as "2:00".
  EXPECT_EQ(TimeToText(HoursToTime(1.999).Hours, HoursToTime(1.999).Minutes), L("2:00"));
}

TEST(RoundHalfEven, SendsHalvesToTheEvenNeighbour) {
  // Only exact halves go to the even neighbour; 2.49 and 2.51 round normally. 1e12 + 0.5 is
  // exactly representable as a double, so it is a true half and lands on the even 1e12.
  const std::vector<std::pair<double, qint64>> cases = {
      {2.5, 2},
      {3.5, 4},
      {0.5, 0},
      {1.5, 2},
      {-2.5, -2},
      {-3.5, -4},
      {2.49, 2},
      {2.51, 3},
      {-0.4, 0},
      {59.4, 59},
      {1e12 + 0.5, 1000000000000LL},
  };
  for (const auto &[x, expected] : cases)
    EXPECT_EQ(RoundHalfEven(x), expected) << x;
}

TEST(LocaleSeparators, ComeFromTheShortFormats) {
  struct Case {
    const char *locale;
    QChar time, date;
  };
  // si_LK writes its clock "HH.mm", but "." is also its decimal separator.
  const Case cases[] = {
      {"en_US", u':', u'/'}, {"de_DE", u':', u'.'}, {"fi_FI", u'.', u'.'}, {"ko_KR", u':', u'.'},
      {"ar_EG", u':', u'/'}, {"en_CA", u':', u'-'}, {"si_LK", u':', u'-'},
  };
  for (const Case &c : cases) {
    TLocaleOverride locale{QLocale(L(c.locale))};
    EXPECT_EQ(TimeSeparator(), c.time) << c.locale;
    EXPECT_EQ(DateSeparator(), c.date) << c.locale;
  }
  // Only de_DE is checked for the decimal separator, which is ",".
  TLocaleOverride german{QLocale(L("de_DE"))};
  EXPECT_EQ(DecimalSeparator(), L(","));
}

// ---------------------------------------------------------------------------------------------
// Months and weeks

TEST(MonthArithmetic, CrossesYearEnds) {
  // MonthDiff is (year1 - year2)*12 + (month1 - month2), ignoring days: 2011-06 against 1980-01
  // gives 31*12 + 5 = 377.
  EXPECT_EQ(MonthDiff(2012, 1, 2011, 12), 1);
  EXPECT_EQ(MonthDiff(2011, 12, 2012, 1), -1);
  EXPECT_EQ(MonthDiff(2011, 6, 1980, 1), 377);
  EXPECT_EQ(MonthIndexOf(1970, 1, QDate(1970, 1, 31)), 0);
  // Counted from 1970-01 as index 0, January 2012 is 42 whole years on, so 42*12 = 504.
  EXPECT_EQ(MonthIndexOf(1970, 1, QDate(2012, 1, 1)), 504);
  // Only calendar months count, so one day from 31 December to 1 January is a whole month.
  EXPECT_EQ(MonthsBetween(QDate(2011, 12, 31), QDate(2012, 1, 1)), 1);
  EXPECT_EQ(MonthsBetween(QDate(2012, 1, 1), QDate(2011, 12, 31)), -1);

  // MonthStartAfter gives the first day of the month n months after the date's month. With 0 it
  // gives the start of the same month, and 138 = 11*12 + 6 months after 1980-01 gives 1991-07-01.
  const std::vector<std::tuple<int, QDate, QDate>> after = {
      {0, QDate(2011, 12, 15), QDate(2011, 12, 1)}, {1, QDate(2011, 12, 15), QDate(2012, 1, 1)},
      {11, QDate(2011, 1, 5), QDate(2011, 12, 1)},  {12, QDate(2011, 1, 5), QDate(2012, 1, 1)},
      {13, QDate(2011, 12, 31), QDate(2013, 1, 1)}, {138, QDate(1980, 1, 1), QDate(1991, 7, 1)},
  };
  for (const auto &[n, date, expected] : after)
    EXPECT_EQ(MonthStartAfter(n, date), expected) << n << " after " << date.toString().toStdString();
}

TEST(RelativeMonth, GivesThisNextAndLastMonthAcrossYearEnds) {
  struct Case {
    QDate today;
    TJumpKind which;
    int year, month;
  };
  const Case cases[] = {
      {QDate(2011, 12, 15), jkThisMonth, 2011, 12}, {QDate(2011, 12, 15), jkNextMonth, 2012, 1},
      {QDate(2011, 12, 15), jkLastMonth, 2011, 11}, {QDate(2012, 1, 1), jkNextMonth, 2012, 2},
      {QDate(2012, 1, 1), jkLastMonth, 2011, 12},   {QDate(2012, 1, 1), jkFirstRecordedMonth, -1, -1},
  };
  for (const Case &c : cases) {
    TClockOverride clock(c.today);
    // The outputs start at -1 so the jkFirstRecordedMonth row can show that RelativeMonth leaves
    // them untouched, since no recorded span is given.
    int year = -1;
    int month = -1;
    RelativeMonth(c.which, year, month);
    EXPECT_EQ(year, c.year) << c.which << " on " << c.today.toString().toStdString();
    EXPECT_EQ(month, c.month) << c.which << " on " << c.today.toString().toStdString();
  }
}

TEST(IsSundayFirst, AltWeekStartSwapsSundayAndMonday) {
  struct Case {
    const char *locale; // week starts on: en_US Sunday, de_DE Monday, ar_EG Saturday
    bool alt;
    bool sundayFirst;
  };
  // The rows show that Sunday comes first exactly when the locale starts on Sunday XOR
  // AltWeekStart is set. So ar_EG, which starts on Saturday, counts as not Sunday-first, and with
  // AltWeekStart it becomes Sunday-first.
  const Case cases[] = {
      {"en_US", false, true}, {"en_US", true, false},  {"de_DE", false, false},
      {"de_DE", true, true},  {"ar_EG", false, false}, {"ar_EG", true, true},
  };
  // Guards the premise: if the locale data did not start ar_EG on Saturday, its rows would only
  // repeat the de_DE ones.
  ASSERT_EQ(QLocale(L("ar_EG")).firstDayOfWeek(), Qt::Saturday);
  for (const Case &c : cases) {
    TLocaleOverride locale{QLocale(L(c.locale))};
    TAltWeekStartOverride alt(c.alt);
    EXPECT_EQ(IsSundayFirst(), c.sundayFirst) << c.locale << " alt " << c.alt;
  }
}

TEST(MonthInfo, CountsDaysAndPlacesTheFirstDayByWeekStart) {
  // Turns AltWeekStart off for the whole test so that only the locale decides the column order.
  TAltWeekStartOverride alt(false);
  struct Case {
    const char *locale;
    int year, month;
    int days, firstColumn;
  };
  // FirstColumn is the 1-based column of the 1st in a week of seven. 2002-12-01 is a Sunday, so it
  // is column 1 when Sunday is first and 7 when Monday is first. ar_EG is not Sunday-first, so its
  // Friday falls in column 5 as in a Monday-first week. The February rows cover leap years: 2012
  // and 2000 have 29 days, 1900 has 28.
  const Case cases[] = {
      {"en_US", 2002, 12, 31, 1},                            // a Sunday
      {"de_DE", 2002, 12, 31, 7}, {"en_US", 2002, 7, 31, 2}, // a Monday
      {"de_DE", 2002, 7, 31, 1},  {"en_US", 2011, 2, 28, 3}, {"en_US", 2012, 2, 29, 4},
      {"en_US", 2000, 2, 29, 3},  {"en_US", 1900, 2, 28, 5}, {"ar_EG", 2011, 4, 30, 5}, // a Friday
  };
  for (const Case &c : cases) {
    TLocaleOverride locale{QLocale(L(c.locale))};
    const TMonthInfo info = MonthInfo(c.year, c.month);
    EXPECT_EQ(info.Days, c.days) << c.locale << " " << c.year << "-" << c.month;
    EXPECT_EQ(info.FirstColumn, c.firstColumn) << c.locale << " " << c.year << "-" << c.month;
  }
}

TEST(WeekdayName, FollowsTheWeekStart) {
  TAltWeekStartOverride alt(false);
  {
    TLocaleOverride locale{QLocale(L("en_US"))};
    EXPECT_EQ(WeekdayName(1), L("Sun"));
    EXPECT_EQ(WeekdayName(2), L("Mon"));
    EXPECT_EQ(WeekdayName(7), L("Sat"));
    // Columns outside 1..7 give an empty name rather than wrapping.
    EXPECT_EQ(WeekdayName(0), QString());
    EXPECT_EQ(WeekdayName(8), QString());
    // Changed directly mid-test; the override made at the start still restores the setting when
    // the test ends.
    Config.AltWeekStart = true;
    EXPECT_EQ(WeekdayName(1), L("Mon"));
    EXPECT_EQ(WeekdayName(7), L("Sun"));
    Config.AltWeekStart = false;
  }
  TLocaleOverride locale{QLocale(L("de_DE"))};
  EXPECT_EQ(WeekdayName(1), L("Mo"));
  EXPECT_EQ(WeekdayName(7), L("So"));
}

// ---------------------------------------------------------------------------------------------
// Ranges of months

TEST(Month, IndexRoundTripsAndOrdersAcrossYears) {
  // Year 0 and year -1 are included to show that index conversion and month stepping work before
  // year 1.
  const TMonth cases[] = {{2011, 1}, {2011, 12}, {1899, 12}, {0, 1}, {-1, 12}, {1, 1}};
  for (const TMonth &m : cases) {
    EXPECT_EQ(TMonth::FromIndex(m.Index()), m) << m.Year << "-" << m.Month;
    EXPECT_EQ(m.AddMonths(1).AddMonths(-1), m) << m.Year << "-" << m.Month;
  }
  EXPECT_EQ((TMonth{2010, 12}.AddMonths(1)), (TMonth{2011, 1}));
  EXPECT_EQ((TMonth{2011, 1}.AddMonths(-13)), (TMonth{2009, 12}));
  EXPECT_LT((TMonth{2010, 12}), (TMonth{2011, 1}));
  EXPECT_EQ(TMonth::Of(QDate(2011, 3, 31)), (TMonth{2011, 3}));
  // A default-constructed month is not valid.
  EXPECT_FALSE(TMonth{}.IsValid());
  EXPECT_EQ((TMonth{2012, 2}.LastDay()), QDate(2012, 2, 29));
  // Count includes both end months, so September 2010 to August 2011 is 12. A range whose first
  // month is after its last has 0 months rather than a negative count.
  EXPECT_EQ((TMonthRange{2010, 9, 2011, 8}.Count()), 12);
  EXPECT_EQ((TMonthRange{2011, 9, 2011, 8}.Count()), 0);
  EXPECT_TRUE((TMonthRange{2010, 9, 2011, 8}.Contains({2011, 1})));
  EXPECT_FALSE((TMonthRange{2010, 9, 2011, 8}.Contains({2011, 9})));
}

TEST(GetRangeBounds, FollowsTodayThroughTheYear) {
  struct Case {
    QDate today;
    TRangeKind kind;
    TMonthRange range;
  };
  const QDate mar(2011, 3, 15), may(2011, 5, 15), jun(2011, 6, 15), aug(2011, 8, 15), sep(2011, 9, 15),
      nov(2011, 11, 15), dec(2011, 12, 15);
  // The service year runs from September to August. Up to August it began the previous September;
  // from September on it begins in the current one. The past six and past twelve months always end
  // with the current month.
  const Case cases[] = {
      {mar, rkPastTwelveMonths, {2010, 4, 2011, 3}},   {mar, rkPastSixMonths, {2010, 10, 2011, 3}},
      {mar, rkThisCalendarYear, {2011, 1, 2011, 12}},  {mar, rkLastCalendarYear, {2010, 1, 2010, 12}},
      {mar, rkThisServiceYear, {2010, 9, 2011, 8}},    {mar, rkLastServiceYear, {2009, 9, 2010, 8}},
      {may, rkPastSixMonths, {2010, 12, 2011, 5}},     {jun, rkPastSixMonths, {2011, 1, 2011, 6}},
      {aug, rkPastTwelveMonths, {2010, 9, 2011, 8}},   {aug, rkPastSixMonths, {2011, 3, 2011, 8}},
      {aug, rkThisServiceYear, {2010, 9, 2011, 8}},    {aug, rkLastServiceYear, {2009, 9, 2010, 8}},
      {sep, rkPastTwelveMonths, {2010, 10, 2011, 9}},  {sep, rkPastSixMonths, {2011, 4, 2011, 9}},
      {sep, rkThisServiceYear, {2011, 9, 2012, 8}},    {sep, rkLastServiceYear, {2010, 9, 2011, 8}},
      {nov, rkPastTwelveMonths, {2010, 12, 2011, 11}}, {dec, rkPastTwelveMonths, {2011, 1, 2011, 12}},
      {dec, rkPastSixMonths, {2011, 7, 2011, 12}},     {dec, rkThisCalendarYear, {2011, 1, 2011, 12}},
      {dec, rkLastCalendarYear, {2010, 1, 2010, 12}},  {dec, rkThisServiceYear, {2011, 9, 2012, 8}},
      {dec, rkLastServiceYear, {2010, 9, 2011, 8}},
  };
  for (const Case &c : cases) {
    TClockOverride clock(c.today);
    EXPECT_EQ(Describe(GetRangeBounds(c.kind, nullptr)), Describe(c.range))
        << "kind " << c.kind << " on " << c.today.toString(Qt::ISODate).toStdString();
    // Each computed range must also be recognised as its own kind.
    EXPECT_TRUE(IsRangeKind(c.kind, c.range, nullptr));
  }
  // Kinds that do not exist match nothing, not even their own empty bounds.
  TClockOverride clock(dec);
  // Values -1 and 7 lie outside the kinds: they have no bounds, and IsRangeKind rejects even an
  // empty range for them.
  for (const TRangeKind kind : {static_cast<TRangeKind>(-1), static_cast<TRangeKind>(7)}) {
    EXPECT_EQ(Describe(GetRangeBounds(kind, nullptr)), "nothing") << kind;
    EXPECT_FALSE(IsRangeKind(kind, {}, nullptr)) << kind;
  }
}

TEST(GetRangeBounds, EntireHistoryKeepsAtMostTheLast240Months) {
  TClockOverride clock(QDate(2011, 6, 15));
  struct Case {
    std::optional<TMonthRange> recorded;
    std::optional<TMonthRange> range;
  };
  // Entire history keeps the latest 240 months up to the last recorded month. 1980-01..2011-06 is
  // 378 months and is cut to 1991-07..2011-06, and a 241-month span loses only its first month.
  const Case cases[] = {
      {TMonthRange{1980, 1, 2011, 6}, TMonthRange{1991, 7, 2011, 6}}, // 378 months
      {TMonthRange{1991, 7, 2011, 6}, TMonthRange{1991, 7, 2011, 6}}, // exactly 240
      {TMonthRange{1991, 6, 2011, 6}, TMonthRange{1991, 7, 2011, 6}}, // 241
      {TMonthRange{2010, 3, 2011, 5}, TMonthRange{2010, 3, 2011, 5}}, // short
      {std::nullopt, std::nullopt},                                   // no days recorded
  };
  for (const Case &c : cases) {
    TFakeSpan span(c.recorded);
    EXPECT_EQ(Describe(GetRangeBounds(rkEntireHistory, &span)), Describe(c.range)) << Describe(c.recorded);
  }
  // Without a span source there is no history, so entire history has no bounds.
  EXPECT_EQ(Describe(GetRangeBounds(rkEntireHistory, nullptr)), "nothing");
}

TEST(RangeCaption, NamesTheFirstMatchingKindInItsOrder) {
  TFakeSpan history(TMonthRange{1980, 1, 2011, 6});
  struct Case {
    QDate today;
    TMonthRange range;
    int monthsShown;
    const char *caption;
  };
  const QDate mar(2011, 3, 15), jun(2011, 6, 15), aug(2011, 8, 15), dec(2011, 12, 15);
  // Where kinds overlap, the past twelve months wins over the calendar and service years. The
  // truncation warning appears only when exactly 240 months are shown. A range that matches no
  // kind, including an uncapped full history, is captioned by its month count.
  const Case cases[] = {
      {mar, {2010, 4, 2011, 3}, 12, "The Past Twelve Months"},
      {mar, {2010, 10, 2011, 3}, 6, "The Past Six Months"},
      {mar, {2010, 9, 2011, 8}, 12, "This Service Year"},
      {mar, {2009, 9, 2010, 8}, 12, "Last Service Year"},
      {mar, {2011, 1, 2011, 12}, 12, "This Calendar Year"},
      {mar, {2010, 1, 2010, 12}, 12, "Last Calendar Year"},
      // where two kinds coincide the earlier one in the order names the range
      {dec, {2011, 1, 2011, 12}, 12, "The Past Twelve Months"},
      {aug, {2010, 9, 2011, 8}, 12, "The Past Twelve Months"},
      {jun, {1991, 7, 2011, 6}, 240, "Entire Recorded History **May Be Truncated** (240 Months Shown)"},
      {jun, {1991, 7, 2011, 6}, 239, "Entire Recorded History (239 Months Shown)"},
      {mar, {2010, 3, 2011, 5}, 15, "15 Months Shown"},
      {mar, {1980, 1, 2011, 6}, 378, "378 Months Shown"}, // the whole span is wider than the kind
  };
  for (const Case &c : cases) {
    TClockOverride clock(c.today);
    EXPECT_EQ(RangeCaption(c.range, c.monthsShown, &history), L(c.caption))
        << Describe(c.range) << " on " << c.today.toString(Qt::ISODate).toStdString();
  }
}

TEST(RangeCaption, ShortHistoryThatIsAlsoThePastTwelveMonthsKeepsThatName) {
  TClockOverride clock(QDate(2011, 6, 15));
  // The history here is the same twelve months as the past twelve months, and that name must win
  // whether or not a span source is passed.
  TFakeSpan history(TMonthRange{2010, 7, 2011, 6});
  EXPECT_EQ(RangeCaption({2010, 7, 2011, 6}, 12, &history), L("The Past Twelve Months"));
  EXPECT_EQ(RangeCaption({2010, 7, 2011, 6}, 12, nullptr), L("The Past Twelve Months"));
  EXPECT_EQ(RangeKindCaption(rkEntireHistory), L("Entire Recorded History"));
  // An unknown kind has an empty caption.
  EXPECT_EQ(RangeKindCaption(static_cast<TRangeKind>(9)), QString());
}

// ---------------------------------------------------------------------------------------------
// Small routines

TEST(SplitFirst, WalksASeparatedList) {
  struct Case {
    const char *text;
    const char *head;
    const char *rest;
  };
  // SplitFirst returns the text before the first separator and removes it and that separator from
  // the input. With no separator, the whole input is returned and the input is emptied.
  const Case cases[] = {
      {"3|17|", "3", "17|"}, {"17|", "17", ""}, {"abc", "abc", ""},  {"", "", ""},
      {"3||", "3", ""},      {"|5|", "", "5|"}, {"3|||", "3", "||"},
  };
  for (const Case &c : cases) {
    QString text = L(c.text);
    EXPECT_EQ(SplitFirst(text, u'|'), L(c.head)) << c.text;
    EXPECT_EQ(text, L(c.rest)) << c.text;
  }

  QString studies = L("3|17|");
  QStringList ids;
  // Each call shortens the text, so the loop ends, and the trailing separator yields no empty id.
  while (!studies.isEmpty())
    ids << SplitFirst(studies, u'|');
  EXPECT_EQ(ids, (QStringList{L("3"), L("17")}));
}

TEST(MonthCaption, UsesTheMonthsOwnNameAndTheFourDigitYear) {
  struct Case {
    const char *locale;
    const char *caption;
  };
  // The Polish and Russian rows expect the standalone month name, which differs from the form used
  // inside a full date.
  const Case cases[] = {
      {"en_US", "March 2011"},
      {"de_DE", "März 2011"},
      {"pl_PL", "marzec 2011"}, // not "marca", the form inside a full date
      {"ru_RU", "март 2011"},   // not "марта"
  };
  for (const Case &c : cases) {
    TLocaleOverride locale{QLocale(L(c.locale))};
    EXPECT_EQ(MonthCaption(2011, 3), QString::fromUtf8(c.caption)) << c.locale;
  }
}

TEST(DayMonthFormat, PutsDayAndMonthInTheLocaleOrder) {
  struct Case {
    const char *locale;
    const char *format;
  };
  const Case cases[] = {
      {"en_US", "MM/dd"}, {"de_DE", "dd.MM"}, {"fi_FI", "dd.MM"},
      {"ja_JP", "MM/dd"}, {"en_GB", "dd/MM"}, {"ar_EG", "dd/MM"},
  };
  for (const Case &c : cases) {
    TLocaleOverride locale{QLocale(L(c.locale))};
    EXPECT_EQ(DayMonthFormat(), L(c.format)) << c.locale;
  }
  TLocaleOverride locale{QLocale(L("de_DE"))};
  EXPECT_EQ(QDate(2011, 3, 5).toString(DayMonthFormat()), L("05.03"));
}

TEST(ColorToHtml, WritesRedGreenBlueFromALowByteRedValue) {
  // The input keeps red in its lowest byte and blue in the third, and the output is written
  // red-green-blue, so 0x123456 becomes "563412". The top byte is ignored, as 0xFF00000A shows.
  const std::vector<std::pair<quint32, const char *>> cases = {
      {0x0000FF, "FF0000"}, {0x00FF00, "00FF00"}, {0xFF0000, "0000FF"},
      {0x000000, "000000"}, {0x123456, "563412"}, {0xFF00000A, "0A0000"},
  };
  for (const auto &[rgb, html] : cases)
    EXPECT_EQ(ColorToHtml(rgb), L(html)) << std::hex << rgb;
}

TEST(StripTags, DropsMarkupAndKeepsEntities) {
  // Everything from "<" up to the next ">" is dropped. A stray ">" is dropped too, leaving two
  // blanks in "a  b". An unclosed tag drops the rest of the text, and entities such as "&amp;" are
  // kept as written.
  const std::vector<std::pair<const char *, const char *>> cases = {
      {"<b><u>Totals:</u></b><br><br>12:30", "Totals:12:30"},
      {"<font color=\"#FF0000\">Anna</font> &amp; Ben", "Anna &amp; Ben"},
      {"plain", "plain"},
      {"a > b", "a  b"},
      {"before<unclosed", "before"},
      {"", ""},
  };
  for (const auto &[html, text] : cases)
    EXPECT_EQ(StripTags(L(html)), L(text)) << html;
}

TEST(NameCharacters, TakeTheLettersOfEveryLanguageAndCommonNameSignsOnly) {
  struct Case {
    const char16_t *text;
    bool valid;
    const char16_t *kept; // what the filter leaves of it
  };
  // Letters and digits of any script are kept, including combining accents and characters beyond
  // the basic plane, along with blanks, hyphens and apostrophes. Brackets, slashes, dots, control
  // characters, the no-break space, other punctuation, emoji and lone surrogates are removed.
  const Case cases[] = {
      {u"\u0141ukasz", true, u"\u0141ukasz"},
      {u"Anne-Marie O'Neil", true, u"Anne-Marie O'Neil"},
      {u"O\u2019Brien \u2010 2", true, u"O\u2019Brien \u2010 2"},
      {u"Zo\u00EB Fran\u00E7ois", true, u"Zo\u00EB Fran\u00E7ois"},
      {u"Jose\u0301", true, u"Jose\u0301"}, // a combining accent
      {u"\u0394\u03B7\u03BC\u03AE\u03C4\u03C1\u03B7\u03C2 \u0418\u0432\u0430\u043D", true,
       u"\u0394\u03B7\u03BC\u03AE\u03C4\u03C1\u03B7\u03C2 \u0418\u0432\u0430\u043D"},
      {u"\u674E\u5C0F\u9F8D \u0645\u062D\u0645\u062F \u0926\u0947\u0935", true,
       u"\u674E\u5C0F\u9F8D \u0645\u062D\u0645\u062F \u0926\u0947\u0935"},
      {u"\U00020000 \u0663", true, u"\U00020000 \u0663"}, // a letter beyond the basic plane, a digit
      {u"Ann (2)", false, u"Ann 2"},
      {u"../Ann", false, u"Ann"},
      {u"Ann\\Bob", false, u"AnnBob"},
      {u"Carl <Dunn> & Co.", false, u"Carl Dunn  Co"},
      {u"Ann\tSmith\n", false, u"AnnSmith"},
      {u"A*?:\"|", false, u"A"},
      {u"Ann\u00A0Smith", false, u"AnnSmith"}, // a blank that is not a blank
      {u"Ann\u00BF", false, u"Ann"},
      {u"Ann\U0001F600", false, u"Ann"},
      {u"Ann\xD800", false, u"Ann"}, // a lone surrogate
  };
  for (const Case &c : cases) {
    const QString text = QString::fromUtf16(c.text);
    // Labels all three expectations below with the input text.
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(IsNameText(text), c.valid);
    EXPECT_EQ(NameCharactersOnly(text), QString::fromUtf16(c.kept));
    // Whatever the filter leaves must itself pass the name check.
    EXPECT_TRUE(IsNameText(NameCharactersOnly(text)));
  }
}
