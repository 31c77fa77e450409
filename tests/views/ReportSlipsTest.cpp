// What the report slips write where, without drawing: the form of a month, the pages and day
// lines, the note line, the figures of both Service Report forms and the Study Report slips.

#include "ReportSlips.h"

#include "ConfigClass.h"
#include "FakeStoreOwner.h"
#include "StudyData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A month with the given days recorded; the total adds them up as the store would.
TServiceReportMonth MonthWith(TMonth month, const QList<std::pair<int, TBaseDay>> &days) {
  // Builds a month the way the store totals it. Each given day goes into Days at its date, and its
  // fields are summed into Total, with Studies joined as strings; Miscellaneous is not summed.
  TServiceReportMonth report;
  report.UserName = QStringLiteral("Ann Example");
  report.Month = month;
  for (const auto &[d, day] : days) {
    // Days is indexed from 0 while d is the day of the month from 1, so d must lie within the
    // array.
    report.Days[size_t(d - 1)] = day;
    TTotal &t = report.Total;
    t.Hours += day.Hours;
    t.Minutes += day.Minutes;
    t.Books += day.Books;
    t.Brochures += day.Brochures;
    t.Tracts += day.Tracts;
    t.Magazines += day.Magazines;
    t.ReturnVisits += day.ReturnVisits;
    t.VideoShowings += day.VideoShowings;
    t.Studies += day.Studies;
  }
  // Minutes past an hour move into Hours, so ten days of 1:15 total 12:30, as the day-lines test
  // expects. Distinct studies are then counted from the joined string: "3|" plus "3|8|" gives 2.
  CarryMinutes(report.Total.Hours, report.Total.Minutes);
  report.Total.DistinctStudies = TStudyData::CountDistinct(report.Total.Studies);
  return report;
}

// A default TBaseDay with only its hours and minutes set.
TBaseDay Hours(int hours, int minutes = 0) {
  TBaseDay day;
  day.Hours = hours;
  day.Minutes = minutes;
  return day;
}

// A month of the older form with `count` days of one hour, on the days 1, 2, 3, ...
TServiceReportMonth ActiveDays(TMonth month, int count) {
  QList<std::pair<int, TBaseDay>> days;
  for (int d = 1; d <= count; ++d)
    days.append({d, Hours(1)});
  // A count of 0 gives a month with no days and a zero total.
  return MonthWith(month, days);
}

TEST(SlipLayout, PositionsAndFontsRoundAtTheFormsOwnSize) {
  // The fractions are single precision: 0.42 of 975 is a hair under 409.5 and gives 409, where
  // double precision would make it an exact half and give 410.
  struct Case {
    TSlipForm form;
    char what; // 'x' column, 'y' row, 'f' font pixels
    int index, expected;
  } cases[] = {
      {TSlipForm::ServiceReport2013, 'y', 5, 409}, {TSlipForm::ServiceReport2013, 'x', 2, 1322},
      {TSlipForm::ServiceReport2013, 'x', 3, 99},  {TSlipForm::ServiceReport2013, 'y', 1, 39},
      {TSlipForm::ServiceReport2015, 'y', 4, 409}, {TSlipForm::StudyReport1979, 'y', 4, 335},
      {TSlipForm::ServiceReport2013, 'f', 1, 37},  {TSlipForm::ServiceReport2013, 'f', 2, 27},
      {TSlipForm::StudyReport1979, 'f', 2, 61},
  };
  for (const Case &c : cases) {
    // Any tag other than 'x' or 'y' reads the font size.
    const int got = c.what == 'x'   ? SlipColumnX(c.form, c.index)
                    : c.what == 'y' ? SlipRowY(c.form, c.index)
                                    : SlipFontPixels(c.form, c.index);
    EXPECT_EQ(got, c.expected) << int(c.form) << " " << c.what << c.index;
  }
}

// Months up to December 2015 use the 2013 form, and months from January 2016 use the 2015 form.
// OldServiceReports keeps the 2013 form for the later months too. Config is global and is set case
// by case while the test holds its TConfigOverride.
TEST(ServiceReportSlip, FormFollowsTheMonthAndTheSetting) {
  const TConfigOverride config;
  struct Case {
    TMonth month;
    bool oldForms;
    TSlipForm form;
  } cases[] = {
      {{2013, 10}, false, TSlipForm::ServiceReport2013}, {{2015, 12}, false, TSlipForm::ServiceReport2013},
      {{2016, 1}, false, TSlipForm::ServiceReport2015},  {{2016, 1}, true, TSlipForm::ServiceReport2013},
      {{2026, 7}, false, TSlipForm::ServiceReport2015},
  };
  for (const Case &c : cases) {
    Config.OldServiceReports = c.oldForms;
    EXPECT_EQ(ServiceReportForm(c.month), c.form)
        << c.month.Year << "-" << c.month.Month << " old " << c.oldForms;
  }
}

// The 2013 form takes ten day lines to a page: 0 or 10 active days give one page, 11 give two, and
// 31 give ceil(31 / 10) = 4. OnlyShowTotals gives a single page. The 2015 form, used for March
// 2016, has one page unless OldServiceReports is set.
TEST(ServiceReportSlip, TenDayLinesToAPage) {
  const TConfigOverride config;
  struct Case {
    TMonth month;
    int activeDays;
    bool onlyTotals, oldForms;
    int pages;
  } cases[] = {
      {{2012, 3}, 0, false, false, 1},  {{2012, 3}, 10, false, false, 1}, {{2012, 3}, 11, false, false, 2},
      {{2012, 3}, 31, false, false, 4}, {{2012, 3}, 31, true, false, 1},  {{2016, 3}, 31, false, false, 1},
      {{2016, 3}, 31, false, true, 4},
  };
  for (const Case &c : cases) {
    Config.OnlyShowTotals = c.onlyTotals;
    Config.OldServiceReports = c.oldForms;
    const QStringList pages = BuildServiceReportPages(ActiveDays(c.month, c.activeDays));
    QStringList expected;
    for (int p = 1; p <= c.pages; ++p)
      expected << QStringLiteral("Page %1").arg(p);
    EXPECT_EQ(pages, expected) << c.activeDays << " days, only totals " << c.onlyTotals << ", year "
                               << c.month.Year;
  }
}

TEST(ServiceReportSlip, DaysFallOnTheLinesOfTheirPage) {
  const TConfigOverride config;
  // Eleven active days among empty ones: every other day from the 1st, the last one a study alone.
  QList<std::pair<int, TBaseDay>> days;
  // Days 1, 3, ..., 19 make ten days of 1:15; day 30 then holds study 4 alone.
  for (int d = 1; d <= 19; d += 2)
    days.append({d, Hours(1, 15)});
  TBaseDay studyOnly;
  studyOnly.Studies = QStringLiteral("4|");
  days.append({30, studyOnly});
  const TServiceReportMonth report = MonthWith({2012, 3}, days);

  const QList<TDayLine> first = ServiceReportDayLines(report, 0);
  ASSERT_EQ(first.size(), 10);
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(first[k], (TDayLine{2 * k + 1, k + 1}));
  // The eleventh active day opens page two on its first line, and a third page has no lines.
  EXPECT_EQ(ServiceReportDayLines(report, 1), (QList<TDayLine>{{30, 1}}));
  EXPECT_TRUE(ServiceReportDayLines(report, 2).isEmpty());

  const QLocale us(QLocale::English, QLocale::UnitedStates);
  const TLocaleOverride locale(us);
  const TSlipContent page2 = ServiceReportContent(report, 1);
  // The day with only a study gets its line, with its date and no time.
  EXPECT_EQ(page2.TextOf(u"box-day1-date"), QStringLiteral("03/30"));
  // Time boxes keep hours and minutes even at zero; the second line stays empty because no active
  // day is left.
  EXPECT_EQ(page2.TextOf(u"box-day1-hours"), QStringLiteral("0:00"));
  EXPECT_TRUE(page2.TextOf(u"box-day2-date").isEmpty());
  // Every page carries the header and the totals.
  for (int page : {0, 1}) {
    const TSlipContent content = ServiceReportContent(report, page);
    EXPECT_EQ(content.TextOf(u"box-name"), QStringLiteral("Ann Example"));
    EXPECT_EQ(content.TextOf(u"box-month"), QStringLiteral("Mar 2012"));
    // On every page the totals cover the whole month, not just that page's days.
    EXPECT_EQ(content.TextOf(u"box-total-hours"), QStringLiteral("12:00"))
        << "12:30 with partial hours hidden";
    EXPECT_EQ(content.TextOf(u"box-total-studies"), QStringLiteral("1"));
  }
  EXPECT_EQ(ServiceReportContent(report, 0).TextOf(u"box-day10-date"), QStringLiteral("03/19"));

  // With OnlyShowTotals the day lines are left empty while the totals stay.
  Config.OnlyShowTotals = true;
  const TSlipContent totalsOnly = ServiceReportContent(report, 0);
  EXPECT_TRUE(totalsOnly.TextOf(u"box-day1-date").isEmpty());
  EXPECT_EQ(totalsOnly.TextOf(u"box-total-hours"), QStringLiteral("12:00"));
}

TEST(ServiceReportSlip, NoteLineSaysWhatMovedAndWhatIsLeftOff) {
  const TConfigOverride config;
  // Rollover is in minutes: -30 writes "0:30 transferred to next month" and 90 writes "1:30
  // transferred to this month". Minutes left off the hours box go into the note unless
  // ShowPartialHour is set, and two notes are joined by two spaces. The hours box shows the
  // month's own total; the rollover appears only in the note.
  struct Case {
    qint32 rollover;
    int hours, minutes;
    bool partial;
    const char *locale;
    const char *note;
    const char *hoursBox;
  } cases[] = {
      {0, 10, 45, false, "en_US", "0:45 of total not shown.", "10:00"},
      {0, 10, 45, true, "en_US", "", "10:45"},
      {-30, 10, 0, true, "en_US", "0:30 transferred to next month.", "10:00"},
      {90, 12, 15, false, "en_US", "1:30 transferred to this month.  0:15 of total not shown.", "12:00"},
      {90, 12, 15, false, "fi_FI", "1.30 transferred to this month.  0.15 of total not shown.", "12.00"},
      {0, 10, 0, false, "en_US", "", "10:00"},
  };
  for (const Case &c : cases) {
    const TLocaleOverride locale{QLocale(QString::fromLatin1(c.locale))};
    Config.ShowPartialHour = c.partial;
    // February 2016 uses the 2015 form, which has one box-hours for the month.
    TServiceReportMonth report = MonthWith({2016, 2}, {{3, Hours(c.hours, c.minutes)}});
    report.Rollover = c.rollover;
    const TSlipContent content = ServiceReportContent(report, 0);
    EXPECT_EQ(content.Note, QString::fromUtf8(c.note)) << c.rollover << " " << c.minutes;
    EXPECT_EQ(content.TextOf(u"box-hours"), QString::fromLatin1(c.hoursBox));
  }
}

// From November 2013 the brochure box adds tracts: 2 + 3 = 5, on the day line and in the total.
// October 2013 and December 2012 show only the 2 brochures.
TEST(ServiceReportSlip, BrochuresTakeTractsFromNovember2013) {
  const TConfigOverride config;
  TBaseDay day = Hours(2);
  day.Brochures = 2;
  day.Tracts = 3;
  struct Case {
    TMonth month;
    const char *brochures;
  } cases[] = {{{2013, 10}, "2"}, {{2013, 11}, "5"}, {{2013, 12}, "5"}, {{2014, 1}, "5"}, {{2012, 12}, "2"}};
  for (const Case &c : cases) {
    const TSlipContent content = ServiceReportContent(MonthWith(c.month, {{5, day}}), 0);
    EXPECT_EQ(content.TextOf(u"box-day1-brochures"), QString::fromLatin1(c.brochures)) << c.month.Year;
    EXPECT_EQ(content.TextOf(u"box-total-brochures"), QString::fromLatin1(c.brochures)) << c.month.Year;
  }
}

// Placements add books, brochures, tracts and magazines: 1 + 2 + 3 + 4 = 10. Hours of 3:40 + 2:35
// = 6:15 show as 6:00, with the 0:15 noted. Return visits are 2 + 1 = 3, and the studies "3|3|8|"
// are 2 distinct. The list comparison also fixes the order of the texts.
TEST(ServiceReportSlip, NewerFormWritesTheMonthsSums) {
  const TConfigOverride config;
  const TLocaleOverride locale{QLocale(QLocale::English, QLocale::UnitedStates)};
  TBaseDay a = Hours(3, 40), b = Hours(2, 35);
  a.Books = 1;
  a.Brochures = 2;
  b.Tracts = 3;
  b.Magazines = 4;
  a.Miscellaneous = 7; // not on the slip
  a.ReturnVisits = 2;
  b.ReturnVisits = 1;
  a.Studies = QStringLiteral("3|");
  b.Studies = QStringLiteral("3|8|");
  const TSlipContent content = ServiceReportContent(MonthWith({2016, 4}, {{2, a}, {9, b}}), 0);
  EXPECT_EQ(content.Form, TSlipForm::ServiceReport2015);
  const QList<TSlipText> expected = {{QStringLiteral("box-name"), QStringLiteral("Ann Example")},
                                     {QStringLiteral("box-month"), QStringLiteral("Apr 2016")},
                                     {QStringLiteral("box-placements"), QStringLiteral("10")},
                                     {QStringLiteral("box-hours"), QStringLiteral("6:00")},
                                     {QStringLiteral("box-returnvisits"), QStringLiteral("3")},
                                     {QStringLiteral("box-studies"), QStringLiteral("2")}};
  EXPECT_EQ(content.Texts, expected) << "no video showings, so no figure in their box";
  EXPECT_EQ(content.Note, QStringLiteral("0:15 of total not shown."));
}

// Tracts and miscellaneous alone in June 2014 leave every box empty, yet the rollover note is
// still written.
TEST(ServiceReportSlip, NothingReportableLeavesTheFormBlank) {
  const TConfigOverride config;
  TBaseDay tracts;
  tracts.Tracts = 4;
  tracts.Miscellaneous = 2;
  TServiceReportMonth report = MonthWith({2014, 6}, {{3, tracts}});
  report.Rollover = -20;
  const TSlipContent empty = ServiceReportContent(report, 0);
  EXPECT_TRUE(empty.Texts.isEmpty());
  EXPECT_EQ(empty.Note, QStringLiteral("0:20 transferred to next month.")) << "the note line stays";

  // Minutes alone count only while partial hours are shown; a study alone always counts.
  const TServiceReportMonth minutes = MonthWith({2016, 6}, {{3, Hours(0, 40)}});
  // 40 minutes alone, with partial hours not shown, is nothing to report, so no box is written.
  EXPECT_TRUE(ServiceReportContent(minutes, 0).Texts.isEmpty());
  Config.ShowPartialHour = true;
  EXPECT_EQ(ServiceReportContent(minutes, 0).TextOf(u"box-hours"), QStringLiteral("0:40"));
  Config.ShowPartialHour = false;
  TBaseDay study;
  study.Studies = QStringLiteral("5|");
  const TSlipContent studyOnly = ServiceReportContent(MonthWith({2016, 6}, {{3, study}}), 0);
  EXPECT_EQ(studyOnly.TextOf(u"box-studies"), QStringLiteral("1"));
  // A study alone also fills the hours box, with 0:00.
  EXPECT_EQ(studyOnly.TextOf(u"box-hours"), QStringLiteral("0:00"));
}

// Dates give only the month and the day, in the locale's order and with its separator.
TEST(ServiceReportSlip, DatesFollowTheLocalesOrder) {
  const TConfigOverride config;
  struct Case {
    QLocale locale;
    const char *date;
  } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "03/07"},
               {QLocale(QLocale::German, QLocale::Germany), "07.03"},
               {QLocale(QLocale::English, QLocale::UnitedKingdom), "07/03"}};
  for (const Case &c : cases) {
    const TLocaleOverride locale(c.locale);
    const TSlipContent content = ServiceReportContent(MonthWith({2011, 3}, {{7, Hours(1)}}), 0);
    EXPECT_EQ(content.TextOf(u"box-day1-date"), QString::fromLatin1(c.date)) << c.locale.name().toStdString();
  }
}

// ---------------------------------------------------------------------------------------------

class StudyReportSlip : public ::testing::Test {
protected:
  // Members are built in declaration order, so the temporary folder exists before the owner takes
  // its path, and the owner exists before the study data that uses it. The studies added cover a
  // two-line address, a CRLF address, a hidden study and one with no address.
  StudyReportSlip() : m_owner(m_folder.path()), m_studies(m_owner) {
    Add(3, QStringLiteral("bob"), QStringLiteral("12 Main St\nSpringfield"));
    Add(5, QStringLiteral("Ann"), QStringLiteral("4 Elm Road\r\nShelbyville\r\nNorth"));
    Add(8, QStringLiteral("carl"), QString(), true);
    Add(9, QStringLiteral("Dora"), QString());
  }
  void Add(qint32 id, const QString &name, const QString &address, bool hidden = false) {
    // Count is incremented before it is used, so the first study lands at Studies[1]; Deleted
    // marks the study as hidden.
    TStudy &study = m_studies.Studies[++m_studies.Count];
    study.ID = id;
    study.Name = name;
    study.Address = address;
    study.Deleted = hidden;
    study.TimeHeld = QStringLiteral("Tuesdays 7 pm");
    study.Publication = QStringLiteral("Reading Together");
  }
  // The report points at m_studies, so it must not outlive the fixture. The studies string names a
  // study's id once for each time it was held.
  TStudyReportMonth Month(const QString &studies) const {
    TStudyReportMonth report;
    report.UserName = QStringLiteral("Ann Example");
    report.Month = {2014, 2};
    report.Total.Studies = studies;
    report.Total.DistinctStudies = TStudyData::CountDistinct(studies);
    report.Studies = &m_studies;
    return report;
  }

  const TConfigOverride m_config;
  TTempFolder m_folder;
  TFakeStoreOwner m_owner;
  TStudyData m_studies;
};

// Ids 3, 5 and 8 appear, so their names make the tabs, sorted without regard to case; id 9 never
// appears and gets none. The hidden id 8 still gets its tab.
TEST_F(StudyReportSlip, TabsNameTheStudiesHeldInOrderWithoutRegardToCase) {
  // bob on three days, Ann once, the hidden carl once: Dora was not held.
  EXPECT_EQ(BuildStudyReportPages(Month(QStringLiteral("3|8|3|5|3|"))),
            (QStringList{QStringLiteral("Ann"), QStringLiteral("bob"), QStringLiteral("carl")}));
  // A month with no studies gives no tabs.
  EXPECT_TRUE(BuildStudyReportPages(Month(QString())).isEmpty());
  // A second study named but for case like another gives no second tab.
  Add(11, QStringLiteral("ANN"), QString());
  // Ids 5 and 11 have names that differ only in case, and the two share one tab.
  EXPECT_EQ(BuildStudyReportPages(Month(QStringLiteral("5|11|"))).size(), 1);
}

TEST_F(StudyReportSlip, SlipWritesTheStudysFields) {
  const TLocaleOverride locale{QLocale(QLocale::English, QLocale::UnitedStates)};
  // In "3|8|3|5|3|" study 3 appears three times, so its times-held box reads 3, and study 5's
  // reads 1.
  const TStudyReportMonth month = Month(QStringLiteral("3|8|3|5|3|"));
  const TSlipContent bob = StudyReportContent(month, QStringLiteral("bob"));
  EXPECT_EQ(bob.Form, TSlipForm::StudyReport1979);
  EXPECT_EQ(bob.TextOf(u"box-study"), QStringLiteral("bob"));
  EXPECT_EQ(bob.TextOf(u"box-month"), QStringLiteral("Feb 2014"));
  // Address lines, split on "\n" or "\r\n", are joined with ", ".
  EXPECT_EQ(bob.TextOf(u"box-address"), QStringLiteral("12 Main St, Springfield"));
  EXPECT_EQ(bob.TextOf(u"box-timesheld"), QStringLiteral("3"));
  EXPECT_EQ(bob.TextOf(u"box-username"), QStringLiteral("Ann Example"));
  EXPECT_EQ(bob.TextOf(u"box-heldwhen"), QStringLiteral("Tuesdays 7 pm"));
  EXPECT_EQ(bob.TextOf(u"box-publication"), QStringLiteral("Reading Together"));
  EXPECT_EQ(bob.TextOf(u"box-check"), QString::fromUcs4(&CheckMark, 1));

  const TSlipContent ann = StudyReportContent(month, QStringLiteral("Ann"));
  EXPECT_EQ(ann.TextOf(u"box-address"), QStringLiteral("4 Elm Road, Shelbyville, North"));
  EXPECT_EQ(ann.TextOf(u"box-timesheld"), QStringLiteral("1"));
  // The hidden study still has its slip for the month it was held in.
  EXPECT_EQ(StudyReportContent(month, QStringLiteral("carl")).TextOf(u"box-study"), QStringLiteral("carl"));
  // The exact name only; and no study at all leaves the form blank.
  EXPECT_TRUE(StudyReportContent(month, QStringLiteral("Bob")).Texts.isEmpty());
  // The slip looks the study up by name among those held in the month, so an empty month finds
  // none.
  EXPECT_TRUE(StudyReportContent(Month(QString()), QStringLiteral("bob")).Texts.isEmpty());
}

} // namespace
