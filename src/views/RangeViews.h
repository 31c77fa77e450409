#pragma once

#include "Totals.h"

#include <QColor>
#include <QList>
#include <QString>

class QTextDocument;

// What the chart and the review of a range show, worked out from range totals without a window.

// The quantity the chart shows: 0 Hours, 1 Magazines, 2 Books, 3 Brochures, 4 Subscriptions,
// 5 Return Visits, 6 Tracts, 7 Miscellaneous, 8 Video Showings, 9 Different Studies.
enum class TChartDisplay {
  Hours,
  Magazines,
  Books,
  Brochures,
  Subscriptions,
  ReturnVisits,
  Tracts,
  Miscellaneous,
  VideoShowings,
  DiffStudies
};
inline constexpr int ChartDisplayCount = 10;

// "Hours", "Magazines" ... "Different Studies": the y axis title and the panels' word.
QString ChartAxisTitle(TChartDisplay display);

// A month's value: hours with the minutes as a fraction, a count, or the month's different studies.
// Single precision, as the chart stores it.
float MonthValue(const TTotal &month, TChartDisplay display);
// The total over the range: the grand total's value, its different studies counted once each.
float RangeTotalValue(const TTotals &rangeTotals, TChartDisplay display);
// The sum the average is taken from: as the total, but the different studies of each month added.
float PastTotalValue(const TTotals &rangeTotalsToDate, TChartDisplay display);

// A total as the panels write it: hours as time (2.999 gives "3:00"), counts as the integer part.
QString TotalText(float total, TChartDisplay display);
// An average as the panels and the review write it: hours as time, counts with three decimals
// and the locale's separators (12345 / 10 gives "1,234.500" in English).
QString AverageText(double average, TChartDisplay display);

inline constexpr const char *FutureMonthsNote = "Note: Averages do not include future months.";

// One charted user: the series' title and colour, its total and the sum its average comes from.
struct TChartSlot {
  QString Title;
  QColor Color;
  float Total = 0;
  float PastTotal = 0;
};
TChartSlot MakeChartSlot(const QString &title, const QColor &color, const TTotals &rangeTotals,
                         const TTotals &rangeTotalsToDate, TChartDisplay display);

// The three side panels of the chart as mark-up. The figures carry their series' colour when more
// than one user is charted. pastMonths is this user's count of months up to the current one; the
// average panel stays empty without any.
QString MonthsShownPanelText(int monthsShown);
QString TotalPanelText(TChartDisplay display, const QList<TChartSlot> &charted);
QString AveragePanelText(TChartDisplay display, const QList<TChartSlot> &charted, int pastMonths,
                         int futureMonths);

// What the review table needs besides the totals.
struct TReviewHeading {
  QString UserName;
  QString RangeCaption;
};

// Writes the review table into the document: title lines, the header with the optional columns
// that hold something, a line per month (every third one on light green, the last underlined),
// Totals and, with a month up to today, Averages and the note on future months. Tab stops every
// 75 points at the document's resolution (pixelsPerPoint) keep the columns in line.
void FillReviewDocument(QTextDocument &document, const TReviewHeading &heading, const TTotals &rangeTotals,
                        const TTotals &rangeTotalsToDate, double pixelsPerPoint);

// The light green of every third month line.
inline const QColor ReviewBandColor{192, 220, 192};
