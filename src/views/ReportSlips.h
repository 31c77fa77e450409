#pragma once

#include "DayData.h"
#include "Month.h"
#include "SlipLayout.h"
#include "Totals.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class QPainter;
class TMonthData;
class TStudyData;

// The month's Service Report and Study Report slips: what goes on them, and their drawing onto
// any painter. Settings are read from Config: OnlyShowTotals, ShowPartialHour, OldServiceReports
// and ReportTextColor.

// The month as slips write it: the locale's abbreviated month name and the year ("Mar 2015").
QString SlipMonthText(const TMonth &month);

// ---------------------------------------------------------------------------------------------
// Service Report

// What a Service Report slip is drawn from.
struct TServiceReportMonth {
  QString UserName;
  TMonth Month;
  TTotal Total;                    // the month's total, rollover included and carried
  std::array<TBaseDay, 31> Days{}; // element d - 1 is day d
  qint32 Rollover = 0;             // the month record's minutes moved in (+) or out (-)
};
// The shown month of a user's wrappers: the month totals must have been calculated.
TServiceReportMonth ServiceReportMonth(const QString &userName, const TDayData &days,
                                       const TMonthData &month);

// The older form up to December 2015 or while OldServiceReports is on, the newer one after.
TSlipForm ServiceReportForm(const TMonth &month);
// On the older form brochures include tracts from November 2013 on.
bool BrochuresIncludeTracts(const TMonth &month);

// The days written on day lines: the month's non-empty days, while OnlyShowTotals is off and the
// older form is used; none otherwise.
QList<int> ServiceReportActiveDays(const TServiceReportMonth &report);
// The captions of the page tabs: "Page 1", "Page 2", ... ten day lines to a page, at least one.
QStringList BuildServiceReportPages(const TServiceReportMonth &report);

// A day written on a day line of a page: the day of the month and its line 1 to 10.
struct TDayLine {
  int Day = 0;
  int Line = 0;
  friend bool operator==(const TDayLine &, const TDayLine &) = default;
};
// The day lines of page 0, 1, ...
QList<TDayLine> ServiceReportDayLines(const TServiceReportMonth &report, int page);

// The red note line: minutes moved in or out, and the minutes left off the hours.
QString ServiceReportNote(qint32 rollover, const TTotal &total);

// Everything written on the page of the slip.
TSlipContent ServiceReportContent(const TServiceReportMonth &report, int page);

// Draws the page of the month's slip onto the painter, filling the target rectangle.
void DrawServiceReport(QPainter &painter, const QRectF &target, const TServiceReportMonth &report, int page);
// The page of the month's slip as a bitmap of the form's own size.
QImage DrawServiceReport(const TServiceReportMonth &report, int page);

// ---------------------------------------------------------------------------------------------
// Study Report

// What the Study Report slips of a month are drawn from.
struct TStudyReportMonth {
  QString UserName;
  TMonth Month;
  TTotal Total;                        // its Studies and DistinctStudies
  const TStudyData *Studies = nullptr; // the whole study list, hidden studies included
};
TStudyReportMonth StudyReportMonth(const QString &userName, const TDayData &days, const TStudyData &studies);

// The captions of the study tabs: the names of the studies held in the month, sorted without
// regard to case, a name equal to another but for case dropped.
QStringList BuildStudyReportPages(const TStudyReportMonth &report);
// A multi-line address on one line, its lines joined by ", ".
QString JoinAddress(const QString &address);

// Everything written on the slip of the study whose tab has the caption; only the frame's page
// when the month holds no study or no study has the name.
TSlipContent StudyReportContent(const TStudyReportMonth &report, const QString &tab);

void DrawStudyReport(QPainter &painter, const QRectF &target, const TStudyReportMonth &report,
                     const QString &tab);
QImage DrawStudyReport(const TStudyReportMonth &report, const QString &tab);
