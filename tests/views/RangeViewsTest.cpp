// What the chart's panels and the review table of a range say, from totals filled the way the
// store fills them: values per display choice, the panel mark-up, the table's lines and formats.

#include "RangeViews.h"

#include "RangeChart.h"
#include "TestSupport.h"

#include <QCategoryAxis>
#include <QLegend>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QValueAxis>
#include <gtest/gtest.h>

// Texts compared as std::string, so failures print them.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

namespace {

// Fixed day handed to FillTotals, so which months count as past or future never depends on the
// clock. With it, March 2011 is the last month counted to date, and a range ending May 2011 has
// two future months.
const QDate Today(2011, 3, 15);

// Month sums of a range: index from the first month and what the month's days add up to.
TMonthSums Sums(int index, TBaseDay day) {
  TMonthSums sums;
  // Writes the day's fields into the TBaseDay part of sums through a base-class reference; Index
  // is set after that copy.
  static_cast<TBaseDay &>(sums) = day;
  sums.Index = index;
  return sums;
}

// Fields not taken as parameters, such as Books or ReturnVisits, keep TBaseDay's defaults. The
// tests pass studies as study ids, each followed by '|'.
TBaseDay Day(int hours, int minutes, int magazines = 0, int tracts = 0, const QString &studies = {}) {
  TBaseDay day;
  day.Hours = hours;
  day.Minutes = minutes;
  day.Magazines = magazines;
  day.Tracts = tracts;
  day.Studies = studies;
  return day;
}

// Both totals of one range. The tests read FutureMonths from All, and take Count from ToDate as
// the number of months an average divides by.
struct TRangePair {
  TTotals All;
  TTotals ToDate;
};

TRangePair Totals(const TMonthRange &range, const QList<TMonthSums> &sums) {
  TRangePair pair;
  const TRollovers none{};
  // All is filled with the flag true and ToDate with false, from the same sums; no rollovers are
  // given, so the totals come from the sums alone.
  FillTotals(pair.All, range, true, Today, sums, none);
  FillTotals(pair.ToDate, range, false, Today, sums, none);
  return pair;
}

// Block numbers match the indexes of the lines split from toPlainText, because each block is one
// line of the plain text. The tests check a line's text and its formats by the same number.
QTextBlock BlockAt(const QTextDocument &document, int index) {
  return document.findBlockByNumber(index);
}

// 96.0 / 72.0 scales points to pixels at 96 dpi: a tab stop 150 points in lies at 150 × 96 / 72 =
// 200, as the review test checks.
QString Review(const TRangePair &totals, QTextDocument &document) {
  FillReviewDocument(document, {QStringLiteral("Ann Example"), QStringLiteral("The Past Twelve Months")},
                     totals.All, totals.ToDate, 96.0 / 72.0);
  return document.toPlainText();
}

// Twelve months ending in Today's month, so none of them lies in the future.
const TMonthRange PastYear{TMonth{2010, 4}, TMonth{2011, 3}};

} // namespace

// 10.75 hours is 10 hours and 45 minutes. 2.999 hours is 179.94 minutes, which both forms round to
// 3:00. Averages of counts keep three decimals, with the locale's group and decimal signs.
TEST(RangeViewsTest, WritesTimesTotalsAndAveragesInTheLocalesForms) {
  struct Case {
    const char *locale;
    double value;
    TChartDisplay display;
    bool average;
    const char *text;
  } cases[] = {
      {"en_US", 10.75, TChartDisplay::Hours, false, "10:45"},
      {"en_US", 2.999, TChartDisplay::Hours, true, "3:00"},
      {"en_US", 2.999, TChartDisplay::Hours, false, "3:00"},
      {"en_US", 12.0 / 5, TChartDisplay::Magazines, true, "2.400"},
      {"en_US", 12345.0 / 10, TChartDisplay::Books, true, "1,234.500"},
      {"de_DE", 12345.0 / 10, TChartDisplay::Books, true, "1.234,500"},
      {"en_US", 1.5, TChartDisplay::DiffStudies, true, "1.500"},
      // A total of a count is its integer part.
      {"en_US", 7.9, TChartDisplay::Tracts, false, "7"},
  };
  for (const Case &c : cases) {
    // The override is built for each case, so each formatting call sees that case's locale.
    // TotalText takes a float, hence the cast.
    const TLocaleOverride locale{QLocale(QString::fromLatin1(c.locale))};
    const QString text =
        c.average ? AverageText(c.value, c.display) : TotalText(static_cast<float>(c.value), c.display);
    EXPECT_TEXT(text, QString::fromLatin1(c.text)) << c.locale << " " << c.value;
  }
}

// Month values count the distinct studies of each month: January has study 1, and February has
// studies 1 and 2, since "1|2|1|" counts study 1 once. The total counts each study once over the
// range, giving 2. The average is the mean of the monthly counts, (1 + 2) / 2 = 1.5, not 2 studies
// over 2 months.
TEST(RangeViewsTest, DifferentStudiesCountEachStudyOnceInTheTotalAndMonthlyInTheAverage) {
  // Study 1 in January and February, study 2 in February.
  const TRangePair totals =
      Totals({TMonth{2011, 1}, TMonth{2011, 2}}, {Sums(0, Day(1, 0, 0, 0, QStringLiteral("1|"))),
                                                  Sums(1, Day(1, 0, 0, 0, QStringLiteral("1|2|1|")))});
  // Months is read from index 1 for the range's first month.
  EXPECT_EQ(MonthValue(totals.All.Months[1], TChartDisplay::DiffStudies), 1.0f);
  EXPECT_EQ(MonthValue(totals.All.Months[2], TChartDisplay::DiffStudies), 2.0f);
  const TChartSlot slot =
      MakeChartSlot(QStringLiteral("Ann"), Qt::red, totals.All, totals.ToDate, TChartDisplay::DiffStudies);
  EXPECT_EQ(slot.Total, 2.0f);
  const TLocaleOverride locale{QLocale(QStringLiteral("en_US"))};
  EXPECT_TEXT(TotalPanelText(TChartDisplay::DiffStudies, {slot}),
              QStringLiteral("<b><u>Total Different Studies:</u></b><br><br><font>2</font><br>"));
  // The month count comes from ToDate.Count and the future-month count from All. Neither range has
  // future months here, so no note follows the figure.
  EXPECT_TEXT(
      AveragePanelText(TChartDisplay::DiffStudies, {slot}, totals.ToDate.Count, totals.All.FutureMonths),
      QStringLiteral("<b><u>Average Different Studies:</u></b><br><br><font>1.500</font><br>"));
  QTextDocument document;
  const QStringList lines = Review(totals, document).split(QLatin1Char('\n'));
  // Averages is the last line, with no future-month note for a range before Today, so Totals is
  // next to last. One hour in each of two months gives 2:00 in total and 1:00 on average.
  EXPECT_TEXT(lines.at(lines.size() - 2), QStringLiteral("Totals\t2:00\t0\t0\t0\t0\t2\t"));
  EXPECT_TEXT(lines.last(), QStringLiteral("Averages\t1:00\t0.000\t0.000\t0.000\t0.000\t1.500\t"));
}

// With one slot the figure sits in a plain font tag; with two, each figure takes its slot's colour
// as upper-case hex. bob copies ann but carries a total of 2.999, which prints as 3:00.
TEST(RangeViewsTest, PanelsColourEachUsersFiguresOnlyWhenSeveralAreCharted) {
  const TLocaleOverride locale{QLocale(QStringLiteral("en_US"))};
  const TRangePair totals = Totals(PastYear, {Sums(0, Day(10, 45, 12)), Sums(11, Day(0, 0, 0))});
  const TChartSlot ann = MakeChartSlot(QStringLiteral("Ann"), QColor(0x20, 0x9f, 0xdf), totals.All,
                                       totals.ToDate, TChartDisplay::Hours);
  TChartSlot bob = ann;
  bob.Color = QColor(0x99, 0xca, 0x53);
  bob.Total = 2.999f;
  EXPECT_TEXT(MonthsShownPanelText(12), QStringLiteral("<b><u>Months Shown:</u></b><br><br>12"));
  EXPECT_TEXT(TotalPanelText(TChartDisplay::Hours, {ann}),
              QStringLiteral("<b><u>Total Hours:</u></b><br><br><font>10:45</font><br>"));
  EXPECT_TEXT(TotalPanelText(TChartDisplay::Hours, {ann, bob}),
              QStringLiteral("<b><u>Total Hours:</u></b><br><br><font color=\"#209FDF\">10:45</font><br>"
                             "<font color=\"#99CA53\">3:00</font><br>"));
  // 10.75 hours over 12 months is 0.896 hours, 53.75 minutes.
  EXPECT_TEXT(AveragePanelText(TChartDisplay::Hours, {ann}, 12, 0),
              QStringLiteral("<b><u>Average Hours:</u></b><br><br><font>0:54</font><br>"));
  // Zero months to average over gives an empty panel rather than a division by zero.
  EXPECT_TEXT(AveragePanelText(TChartDisplay::Hours, {ann}, 0, 0), QString());
  EXPECT_TEXT(ChartAxisTitle(TChartDisplay::VideoShowings), QStringLiteral("Video Showings"));
}

TEST(RangeViewsTest, ReviewOfTwelveMonthsWithoutOptionalColumns) {
  const TLocaleOverride locale{QLocale(QStringLiteral("en_US"))};
  const TRangePair totals = Totals(PastYear, {Sums(0, Day(10, 45, 12)), Sums(4, Day(2, 0, 3))});
  QTextDocument document;
  const QStringList lines = Review(totals, document).split(QLatin1Char('\n'));
  // Four heading lines (name, range, title, blank), the column header, 12 months, Totals and
  // Averages make 19. Totals are 10:45 + 2:00 = 12:45 and 12 + 3 = 15 magazines. Averages are 765
  // minutes / 12 = 63.75, shown as 1:04, and 15 / 12 = 1.250.
  ASSERT_EQ(lines.size(), 4 + 1 + 12 + 2);
  EXPECT_TEXT(lines[0], QStringLiteral("Ann Example"));
  EXPECT_TEXT(lines[1], QStringLiteral("April 2010 - March 2011"));
  EXPECT_TEXT(lines[2], QStringLiteral("The Past Twelve Months"));
  EXPECT_TEXT(lines[3], QString());
  EXPECT_TEXT(lines[4],
              QStringLiteral("Month\tTime\tMagazines\tBooks\tBrochures\tReturn Visits\tDifferent Studies\t"));
  EXPECT_TEXT(lines[5], QStringLiteral("Apr 2010\t10:45\t12\t0\t0\t0\t0\t"));
  EXPECT_TEXT(lines[16], QStringLiteral("Mar 2011\t0:00\t0\t0\t0\t0\t0\t"));
  EXPECT_TEXT(lines[17], QStringLiteral("Totals\t12:45\t15\t0\t0\t0\t0\t"));
  EXPECT_TEXT(lines[18], QStringLiteral("Averages\t1:04\t1.250\t0.000\t0.000\t0.000\t0.000\t"));

  // Block 4 is the column header: bold, underlined and set with ten tab stops.
  const QTextBlock header = BlockAt(document, 4);
  EXPECT_TRUE(header.charFormat().fontUnderline());
  EXPECT_EQ(header.charFormat().fontWeight(), QFont::Bold);
  ASSERT_EQ(header.blockFormat().tabPositions().size(), 10);
  EXPECT_DOUBLE_EQ(header.blockFormat().tabPositions()[1].position, 200.0); // 150 points at 96 dpi
  EXPECT_EQ(BlockAt(document, 0).blockFormat().alignment(), Qt::AlignHCenter);
  // Month rows 1, 4, 7 and 10 take the band colour and the rest are white. Only the twelfth month
  // row is underlined, no month row is bold, and the Totals row after them is bold.
  for (int i = 1; i <= 12; ++i) {
    const QTextBlock month = BlockAt(document, 4 + i);
    const QColor expected = i % 3 == 1 ? ReviewBandColor : QColor(Qt::white);
    EXPECT_EQ(month.blockFormat().background().color(), expected) << i;
    EXPECT_EQ(month.begin().fragment().charFormat().fontUnderline(), i == 12) << i;
    EXPECT_NE(month.begin().fragment().charFormat().fontWeight(), QFont::Bold) << i;
  }
  EXPECT_EQ(BlockAt(document, 17).begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(RangeViewsTest, TractsInOneMonthAddTheColumnEverywhere) {
  const TLocaleOverride locale{QLocale(QStringLiteral("en_US"))};
  const TRangePair totals = Totals(PastYear, {Sums(3, Day(1, 0, 0, 2))});
  QTextDocument document;
  const QStringList lines = Review(totals, document).split(QLatin1Char('\n'));
  EXPECT_TEXT(
      lines[4],
      QStringLiteral("Month\tTime\tMagazines\tBooks\tBrochures\tReturn Visits\tTracts\tDifferent Studies\t"));
  for (int i = 5; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].count(QLatin1Char('\t')), 8) << lines[i].toStdString();
  EXPECT_TEXT(lines[8], QStringLiteral("Jul 2010\t1:00\t0\t0\t0\t0\t2\t0\t"));
  EXPECT_TEXT(lines[17], QStringLiteral("Totals\t1:00\t0\t0\t0\t0\t2\t0\t"));
  // 60 minutes over 12 months is 5 minutes, shown as 0:05; 2 tracts over 12 months is 0.167.
  EXPECT_TEXT(lines[18], QStringLiteral("Averages\t0:05\t0.000\t0.000\t0.000\t0.000\t0.167\t0.000\t"));
}

// June 2010 to May 2011, against a Today in March 2011: April and May are future, leaving 10
// months to date. Totals include May's 4 hours, giving 24:00. The average is June's 20 hours over
// 10 months, giving 2:00.
TEST(RangeViewsTest, FutureMonthsAreShownButLeftOutOfTheAverages) {
  const TLocaleOverride locale{QLocale(QStringLiteral("en_US"))};
  // Ending two months after March 2011.
  const TRangePair totals =
      Totals({TMonth{2010, 6}, TMonth{2011, 5}}, {Sums(0, Day(20, 0)), Sums(11, Day(4, 0))});
  EXPECT_EQ(totals.All.FutureMonths, 2);
  EXPECT_EQ(totals.ToDate.Count, 10);
  QTextDocument document;
  const QStringList lines = Review(totals, document).split(QLatin1Char('\n'));
  // Five lines above the months, twelve months, Totals and Averages, then a blank line and the
  // italic note, make 21.
  ASSERT_EQ(lines.size(), 5 + 12 + 2 + 2);
  EXPECT_TEXT(lines[16], QStringLiteral("May 2011\t4:00\t0\t0\t0\t0\t0\t"));
  EXPECT_TEXT(lines[17], QStringLiteral("Totals\t24:00\t0\t0\t0\t0\t0\t"));
  EXPECT_TEXT(lines[18], QStringLiteral("Averages\t2:00\t0.000\t0.000\t0.000\t0.000\t0.000\t"));
  EXPECT_TEXT(lines[19], QString());
  EXPECT_TEXT(lines[20], QStringLiteral("Note: Averages do not include future months."));
  EXPECT_TRUE(BlockAt(document, 20).begin().fragment().charFormat().fontItalic());

  const TChartSlot slot =
      MakeChartSlot(QStringLiteral("Ann"), Qt::red, totals.All, totals.ToDate, TChartDisplay::Hours);
  EXPECT_TEXT(AveragePanelText(TChartDisplay::Hours, {slot}, totals.ToDate.Count, totals.All.FutureMonths),
              QStringLiteral("<b><u>Average Hours:</u></b><br><br><font>2:00</font><br>"
                             "<br><i>Note: Averages do not include future months.</i>"));

  // A range wholly in the future: no Averages line and no note.
  const TRangePair ahead = Totals({TMonth{2011, 6}, TMonth{2011, 8}}, {});
  // The same document is filled for a range with no month to date. Its last line is then Totals,
  // with no Averages line and no note.
  const QStringList aheadLines = Review(ahead, document).split(QLatin1Char('\n'));
  EXPECT_TEXT(aheadLines.last(), QStringLiteral("Totals\t0:00\t0\t0\t0\t0\t0\t"));
}

// Six users are charted but only five get a series and a slot. The legend shows only once several
// lines are drawn.
TEST(RangeChartTest, DrawsALinePerUserUpToFiveWithTheLegendOnlyForSeveral) {
  const TLocaleOverride locale{QLocale(QStringLiteral("en_US"))};
  const TRangePair totals = Totals(PastYear, {Sums(0, Day(10, 45, 12)), Sums(5, Day(2, 0, 3))});
  TRangeChart chart;
  QList<TChartUser> users;
  for (int i = 0; i < 6; ++i)
    users.append({QStringLiteral("User %1").arg(i), &totals.All, &totals.ToDate});

  // One user charted by Magazines gives 12 points. The first is April's 12 magazines, with x at
  // the local start of 1 April 2010 in milliseconds since the epoch. The value axis starts at 0
  // and reaches at least 12, and the date axis labels read like "Apr 10".
  const QList<TChartSlot> one = chart.Fill(TChartDisplay::Magazines, users.mid(0, 1));
  ASSERT_EQ(chart.Series().size(), 1);
  EXPECT_FALSE(chart.chart()->legend()->isVisible());
  EXPECT_EQ(chart.Series()[0]->count(), 12);
  EXPECT_EQ(chart.Series()[0]->at(0).y(), 12.0);
  EXPECT_EQ(chart.Series()[0]->at(0).x(), double(QDate(2010, 4, 1).startOfDay().toMSecsSinceEpoch()));
  EXPECT_TEXT(chart.ValueAxis()->titleText(), QStringLiteral("Magazines"));
  EXPECT_EQ(chart.ValueAxis()->min(), 0.0);
  EXPECT_GE(chart.ValueAxis()->max(), 12.0);
  EXPECT_TEXT(chart.DateAxis()->categoriesLabels().first(), QStringLiteral("Apr 10"));
  EXPECT_EQ(chart.DateAxis()->categoriesLabels().size(), 12);
  EXPECT_TRUE(chart.chart()->title().isEmpty());

  const QList<TChartSlot> all = chart.Fill(TChartDisplay::Hours, users);
  ASSERT_EQ(chart.Series().size(), 5);
  ASSERT_EQ(all.size(), 5);
  EXPECT_EQ(chart.Series()[4]->name(), QStringLiteral("User 4"));
  EXPECT_TRUE(chart.chart()->legend()->isVisible());
  // Each slot carries its series' colour, so the panels' colours match the lines.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(all[i].Color, chart.Series()[i]->color()) << i;
  EXPECT_NE(all[0].Color, all[1].Color);

  // A right click undoes a zoom, with the side fitted to the values again; on a chart not
  // zoomed it asks for the window's menu.
  chart.resize(600, 400);
  // The chart is given a size first so that its plot area is not empty. Zooming into a 20 × 20
  // square around the plot's centre puts the chart in its zoomed state.
  chart.chart()->zoomIn(QRectF(chart.chart()->plotArea().center(), QSizeF(20, 20)));
  ASSERT_TRUE(chart.IsZoomed());
  QSignalSpy menu(&chart, &TRangeChart::menuRequested);
  // The first right click only resets the zoom and refits the value axis, without emitting
  // menuRequested. The second, on the unzoomed chart, emits it once.
  QTest::mouseClick(chart.viewport(), Qt::RightButton, {}, QPoint(300, 200));
  EXPECT_FALSE(chart.IsZoomed());
  EXPECT_EQ(chart.ValueAxis()->min(), 0.0);
  EXPECT_GE(chart.ValueAxis()->max(), 12.0);
  EXPECT_EQ(menu.count(), 0);
  QTest::mouseClick(chart.viewport(), Qt::RightButton, {}, QPoint(300, 200));
  EXPECT_EQ(menu.count(), 1);
}
