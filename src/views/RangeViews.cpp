/*
 * Turns range totals into the figures, panel texts and review table that the range chart and its
 * window show, without touching any widget. MonthValue gives one month's figure, and the chart
 * points, the slot totals and the panels all build on it. The panel builders work from the
 * TChartSlot list that TRangeChart::Fill returns. FillReviewDocument writes the review as
 * tab-aligned lines in a QTextDocument, using the same column titles and average formatting as the
 * panels.
 */
#include "RangeViews.h"

#include "CountFields.h"
#include "General.h"
#include "GuiGeneral.h"

#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <array>

namespace {

float HoursValue(const TBaseDay &day) {
  // Minutes become a fraction of an hour: 2 hours 30 minutes gives 2.5.
  return static_cast<float>(day.Hours) + static_cast<float>(day.Minutes) / 60.0f;
}

qint32 CountOf(const TBaseDay &day, TChartDisplay display) {
  // The display choices 1..8 follow the counts' own order.
  return day.*CountsOnly[static_cast<size_t>(static_cast<int>(display) - 1)].Member;
}

QString HoursText(double hours) {
  // HoursToTime splits the fractional hours into hours and minutes before they are formatted.
  const TTime time = HoursToTime(hours);
  return TimeToText(time.Hours, time.Minutes);
}

QString FontTag(const QList<TChartSlot> &charted, const TChartSlot &slot) {
  // A lone series needs no colour, so its figures keep the panel's default text colour.
  if (charted.size() == 1)
    return QStringLiteral("<font>");
  return QStringLiteral("<font color=\"#%1\">").arg(ColorToHtml(slot.Color));
}

} // namespace

QString ChartAxisTitle(TChartDisplay display) {
  static const char *const titles[ChartDisplayCount] = {
      "Hours",         "Magazines", "Books",         "Brochures",      "Subscriptions",
      "Return Visits", "Tracts",    "Miscellaneous", "Video Showings", "Different Studies"};
  const int i = static_cast<int>(display);
  // Any value outside 0..9 gives an empty title.
  return i >= 0 && i < ChartDisplayCount ? QString::fromLatin1(titles[i]) : QString();
}

float MonthValue(const TTotal &month, TChartDisplay display) {
  switch (display) {
  case TChartDisplay::Hours:
    return HoursValue(month);
  case TChartDisplay::DiffStudies:
    return static_cast<float>(month.DistinctStudies);
  default:
    // Every other display is one of the counts 1..8.
    return static_cast<float>(CountOf(month, display));
  }
}

float RangeTotalValue(const TTotals &rangeTotals, TChartDisplay display) {
  return MonthValue(rangeTotals.Grand, display);
}

float PastTotalValue(const TTotals &rangeTotalsToDate, TChartDisplay display) {
  // For different studies the sum adds each month's distinct studies, so an average per month
  // makes sense; the range total counts each study once through DistinctStudies.
  if (display == TChartDisplay::DiffStudies)
    return static_cast<float>(rangeTotalsToDate.Grand.StudiesSum);
  return MonthValue(rangeTotalsToDate.Grand, display);
}

QString TotalText(float total, TChartDisplay display) {
  if (display == TChartDisplay::Hours)
    return HoursText(total);
  // The cast drops the fraction, so 12.9 prints as 12.
  return QString::number(static_cast<qint64>(total));
}

QString AverageText(double average, TChartDisplay display) {
  if (display == TChartDisplay::Hours)
    return HoursText(average);
  return QLocale().toString(average, 'f', 3);
}

TChartSlot MakeChartSlot(const QString &title, const QColor &color, const TTotals &rangeTotals,
                         const TTotals &rangeTotalsToDate, TChartDisplay display) {
  return {title, color, RangeTotalValue(rangeTotals, display), PastTotalValue(rangeTotalsToDate, display)};
}

QString MonthsShownPanelText(int monthsShown) {
  return QStringLiteral("<b><u>Months Shown:</u></b><br><br>") + QString::number(monthsShown);
}

QString TotalPanelText(TChartDisplay display, const QList<TChartSlot> &charted) {
  QString text =
      QStringLiteral("<b><u>Total ") + ChartAxisTitle(display) + QStringLiteral(":</u></b><br><br>");
  for (const TChartSlot &slot : charted)
    text += FontTag(charted, slot) + TotalText(slot.Total, display) + QStringLiteral("</font><br>");
  return text;
}

QString AveragePanelText(TChartDisplay display, const QList<TChartSlot> &charted, int pastMonths,
                         int futureMonths) {
  // Without a month up to today the panel is empty, which also keeps the division below from
  // dividing by zero.
  if (pastMonths <= 0)
    return QString();
  QString text =
      QStringLiteral("<b><u>Average ") + ChartAxisTitle(display) + QStringLiteral(":</u></b><br><br>");
  for (const TChartSlot &slot : charted) {
    // Every slot divides by the same pastMonths: a PastTotal of 45 over 3 months gives 15, written
    // as a time for hours.
    const double average = static_cast<double>(slot.PastTotal) / pastMonths;
    text += FontTag(charted, slot) + AverageText(average, display) + QStringLiteral("</font><br>");
  }
  // The note on future months follows the figures only when the range reaches past the current
  // month.
  if (futureMonths > 0)
    text += QStringLiteral("<br><i>") + QLatin1String(FutureMonthsNote) + QStringLiteral("</i>");
  return text;
}

// ---------------------------------------------------------------------------------------------
// The review table

namespace {

// The columns of the table after Month and Time: the four optional counts appear only when the
// range holds any.
QList<TChartDisplay> ReviewColumns(const TTotal &grand) {
  QList<TChartDisplay> columns;
  // Displays 1..8 are the counts; Hours and Different Studies have fixed columns of their own on
  // either side.
  for (int d = 1; d <= 8; ++d) {
    const auto display = static_cast<TChartDisplay>(d);
    const bool optional = display == TChartDisplay::Subscriptions || display == TChartDisplay::Tracts ||
                          display == TChartDisplay::Miscellaneous || display == TChartDisplay::VideoShowings;
    // Magazines, Books, Brochures and Return Visits always appear; the four optional counts need a
    // positive range total.
    if (!optional || CountOf(grand, display) > 0)
      columns.append(display);
  }
  return columns;
}

QTextCharFormat Format(const QString &family, double points, bool bold) {
  QTextCharFormat format;
  format.setFontFamilies({family});
  format.setFontPointSize(points);
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return format;
}

QString MonthLineText(const TTotal &month, const QList<TChartDisplay> &columns) {
  // Fields follow the header order, tab-separated: the month, its time, the chosen counts and the
  // different studies, with a trailing tab as in the header.
  QString line = QLocale().toString(month.MonthStart, QStringLiteral("MMM yyyy")) + QLatin1Char('\t') +
                 TimeToText(month.Hours, month.Minutes);
  for (TChartDisplay column : columns)
    line += QLatin1Char('\t') + QString::number(CountOf(month, column));
  line += QLatin1Char('\t') + QString::number(month.DistinctStudies) + QLatin1Char('\t');
  return line;
}

} // namespace

void FillReviewDocument(QTextDocument &document, const TReviewHeading &heading, const TTotals &rangeTotals,
                        const TTotals &rangeTotalsToDate, double pixelsPerPoint) {
  // After clear the document holds one empty block; addLine formats that block for the first line
  // instead of inserting a new one, so the document does not start with a blank line.
  document.clear();
  const QTextCharFormat plain = Format(QStringLiteral("Tahoma"), 8, false);
  QFont defaultFont(QStringLiteral("Tahoma"));
  defaultFont.setPointSizeF(8);
  document.setDefaultFont(defaultFont);
  QTextCursor cursor(&document);
  // One edit block makes the whole fill a single undo step.
  cursor.beginEditBlock();

  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  bool first = true;
  const auto addLine = [&](const QString &text, const QTextBlockFormat &block, const QTextCharFormat &chars) {
    if (first) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(chars);
      first = false;
    } else {
      cursor.insertBlock(block, chars);
    }
    cursor.insertText(text, chars);
  };

  // n is clamped so a negative or oversized Count never reads Months outside 1..MaxMonths; with no
  // months the date line stays empty but keeps its place.
  const int n = std::clamp(rangeTotals.Count, 0, TTotals::MaxMonths);
  addLine(heading.UserName, centred, Format(QStringLiteral("Verdana"), 12, true));
  const QTextCharFormat subtitle = Format(QStringLiteral("Verdana"), 10, true);
  if (n > 0) {
    const QString from = QLocale().toString(rangeTotals.Months[1].MonthStart, QStringLiteral("MMMM yyyy"));
    const QString to = QLocale().toString(rangeTotals.Months[n].MonthStart, QStringLiteral("MMMM yyyy"));
    addLine(from + QStringLiteral(" - ") + to, centred, subtitle);
  } else {
    addLine(QString(), centred, subtitle);
  }
  addLine(heading.RangeCaption, centred, subtitle);
  addLine(QString(), centred, subtitle);

  QTextBlockFormat table;
  table.setAlignment(Qt::AlignLeft);
  QList<QTextOption::Tab> tabs;
  // Ten left tabs at 75, 150 ... 750 points; with pixelsPerPoint 96/72 the first falls at 100
  // pixels.
  for (int i = 1; i <= 10; ++i)
    tabs.append(QTextOption::Tab(75.0 * i * pixelsPerPoint, QTextOption::LeftTab));
  table.setTabPositions(tabs);

  const QList<TChartDisplay> columns = ReviewColumns(rangeTotals.Grand);
  QString header = QStringLiteral("Month\tTime");
  for (TChartDisplay column : columns)
    header += QLatin1Char('\t') + ChartAxisTitle(column);
  header += QStringLiteral("\tDifferent Studies\t");
  QTextCharFormat headerFormat = plain;
  headerFormat.setFontWeight(QFont::Bold);
  headerFormat.setFontUnderline(true);
  addLine(header, table, headerFormat);

  // band is copied from table, so each month line keeps the tab stops and only its background
  // changes.
  QTextBlockFormat band = table;
  for (int i = 1; i <= n; ++i) {
    // Months 1, 4, 7 ... get the green band and the rest are white.
    band.setBackground(i % 3 == 1 ? ReviewBandColor : QColor(Qt::white));
    QTextCharFormat line = plain;
    // Only the last month is underlined, which rules it off from the Totals line.
    line.setFontUnderline(i == n);
    addLine(MonthLineText(rangeTotals.Months[i], columns), band, line);
  }

  // Totals and Averages keep the last month's background; only their style changes.
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  const TTotal &grand = rangeTotals.Grand;
  QString totals = QStringLiteral("Totals\t") + HoursText(HoursValue(grand));
  for (TChartDisplay column : columns)
    totals += QLatin1Char('\t') + QString::number(CountOf(grand, column));
  totals += QLatin1Char('\t') + QString::number(grand.DistinctStudies) + QLatin1Char('\t');
  addLine(totals, band, bold);

  // Averages divide by c, the months up to today, not by the range's n, so future months do not
  // lower them; nothing is written when c is 0.
  const int c = rangeTotalsToDate.Count;
  if (c > 0) {
    const TTotal &past = rangeTotalsToDate.Grand;
    // For example, 30 hours over c = 4 gives 7.5 hours, written as a time.
    QString averages = QStringLiteral("Averages\t") + HoursText(static_cast<double>(HoursValue(past)) / c);
    for (TChartDisplay column : columns)
      averages += QLatin1Char('\t') + AverageText(static_cast<double>(CountOf(past, column)) / c, column);
    // Different studies average the month-by-month sum: a StudiesSum of 9 over 3 months gives
    // 3.000.
    averages += QLatin1Char('\t') +
                AverageText(static_cast<double>(past.StudiesSum) / c, TChartDisplay::DiffStudies) +
                QLatin1Char('\t');
    addLine(averages, band, bold);
    // The future-months note comes only after an Averages line, because that is the line it
    // explains.
    if (rangeTotals.FutureMonths > 0) {
      addLine(QString(), band, plain);
      QTextCharFormat italic = plain;
      italic.setFontItalic(true);
      addLine(QLatin1String(FutureMonthsNote), band, italic);
    }
  }
  cursor.endEditBlock();
}
