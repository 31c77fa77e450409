/*
 * Gathers a month of one user's data into report records, turns them into field texts for the
 * printed slips, and draws those slips. For the Service Report, ServiceReportMonth takes a copy of
 * the month and ServiceReportContent picks the form by year and setting. It then fills either the
 * newer form's totals or the older form's day lines, ten per page, as BuildServiceReportPages
 * counts them. For the Study Report, StudyReportMonth keeps a pointer to the study data,
 * BuildStudyReportPages gives one tab per distinct study name, and StudyReportContent fills the
 * slip for one tab. Both kinds end in DrawSlip, drawn on a given painter or on a fresh white
 * bitmap.
 */
#include "ReportSlips.h"

#include "ConfigClass.h"
#include "General.h"
#include "MonthData.h"
#include "StudyData.h"

#include <QCollator>
#include <QLocale>
#include <QPainter>

namespace {

// A count as the slips write it: nothing for zero.
QString CountText(qint32 value) {
  // Zero and negative counts give an empty string, which the put helpers then skip, so the box
  // stays blank.
  return value > 0 ? QString::number(value) : QString();
}

// The time of the month's hours box: the whole total with partial hours shown, its whole hours
// otherwise.
QString TotalTimeText(const TTotal &total) {
  // Without partial hours the minutes are dropped here; ServiceReportNote reports them instead.
  return Config.ShowPartialHour ? TimeToText(total.Hours, total.Minutes) : TimeToText(total.Hours, 0);
}

QImage NewSlipBitmap() {
  QImage image(SlipFormSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

} // namespace

QString SlipMonthText(const TMonth &month) {
  return QLocale().toString(month.FirstDay(), QStringLiteral("MMM yyyy"));
}

// ---------------------------------------------------------------------------------------------
// Service Report

TServiceReportMonth ServiceReportMonth(const QString &userName, const TDayData &days,
                                       const TMonthData &month) {
  TServiceReportMonth report;
  report.UserName = userName;
  report.Month = days.LoadedMonth;
  // Without month totals the report keeps a default-constructed total.
  if (days.MonthTotals)
    report.Total = days.MonthTotals->Months[1];
  // TDayData counts days from 1 and the report from 0, so day 1 lands in Days[0].
  for (int d = 1; d <= 31; ++d)
    report.Days[size_t(d - 1)] = days.Days[d];
  report.Rollover = month.Rollover;
  return report;
}

TSlipForm ServiceReportForm(const TMonth &month) {
  // Years up to and including 2015 always use the 2013 form; OldServiceReports forces that form
  // for later years too.
  return month.Year <= 2015 || Config.OldServiceReports ? TSlipForm::ServiceReport2013
                                                        : TSlipForm::ServiceReport2015;
}

bool BrochuresIncludeTracts(const TMonth &month) {
  // From November 2013 on; October 2013 and earlier keep tracts out of the brochures box.
  return month.Year > 2013 || (month.Year == 2013 && month.Month >= 11);
}

QList<int> ServiceReportActiveDays(const TServiceReportMonth &report) {
  QList<int> days;
  // Only the 2013 form has day lines, so totals-only mode or the 2015 form gives no days and
  // therefore a single page.
  if (Config.OnlyShowTotals || ServiceReportForm(report.Month) != TSlipForm::ServiceReport2013)
    return days;
  for (int d = 1; d <= 31; ++d)
    if (!report.Days[size_t(d - 1)].IsEmpty())
      days.append(d);
  return days;
}

QStringList BuildServiceReportPages(const TServiceReportMonth &report) {
  const qsizetype count = ServiceReportActiveDays(report).size();
  // Ten days per page, rounded up: 0 days gives (-1)/10 + 1 = 1 because integer division truncates
  // toward zero, 10 gives 1, 11 gives 2 and 25 gives 3.
  const qsizetype pages = (count - 1) / 10 + 1;
  QStringList captions;
  for (qsizetype p = 1; p <= pages; ++p)
    captions.append(QStringLiteral("Page ") + QString::number(p));
  return captions;
}

QList<TDayLine> ServiceReportDayLines(const TServiceReportMonth &report, int page) {
  const QList<int> days = ServiceReportActiveDays(report);
  QList<TDayLine> lines;
  for (qsizetype k = qsizetype(page) * 10; k < days.size() && k < qsizetype(page) * 10 + 10; ++k)
    lines.append({days[k], int(k - qsizetype(page) * 10) + 1});
  return lines;
}

QString ServiceReportNote(qint32 rollover, const TTotal &total) {
  QString note;
  // Positive rollover minutes came into this month and negative ones go on to the next.
  if (rollover > 0)
    note += TimeToText(0, rollover) + QStringLiteral(" transferred to this month.");
  else if (rollover < 0)
    note += TimeToText(0, -rollover) + QStringLiteral(" transferred to next month.");
  // Two spaces separate the parts, and trimmed removes them when either part is missing.
  note += QStringLiteral("  ");
  if (!Config.ShowPartialHour && total.Minutes > 0)
    note += TimeToText(0, total.Minutes) + QStringLiteral(" of total not shown.");
  return note.trimmed();
}

TSlipContent ServiceReportContent(const TServiceReportMonth &report, int page) {
  TSlipContent content;
  // Form and note are set before the empty check, so an empty month still draws the blank form
  // with its note.
  content.Form = ServiceReportForm(report.Month);
  content.Note = ServiceReportNote(report.Rollover, report.Total);
  const TTotal &total = report.Total;
  if (IsReportEmpty(total))
    return content;
  auto &texts = content.Texts;
  const auto put = [&texts](const QString &field, const QString &text) {
    if (!text.isEmpty())
      texts.append({field, text});
  };
  put(QStringLiteral("box-name"), report.UserName);
  put(QStringLiteral("box-month"), SlipMonthText(report.Month));

  if (content.Form == TSlipForm::ServiceReport2015) {
    // The newer form has a single placements box, which adds books, brochures, tracts and
    // magazines.
    put(QStringLiteral("box-placements"),
        CountText(total.Books + total.Brochures + total.Tracts + total.Magazines));
    put(QStringLiteral("box-videos"), CountText(total.VideoShowings));
    put(QStringLiteral("box-hours"), TotalTimeText(total));
    put(QStringLiteral("box-returnvisits"), CountText(total.ReturnVisits));
    put(QStringLiteral("box-studies"), CountText(total.DistinctStudies));
    return content;
  }

  const bool withTracts = BrochuresIncludeTracts(report.Month);
  const auto brochures = [withTracts](const TBaseDay &day) {
    return withTracts ? day.Brochures + day.Tracts : day.Brochures;
  };
  const QString dateFormat = DayMonthFormat();
  for (const TDayLine &line : ServiceReportDayLines(report, page)) {
    const TBaseDay &day = report.Days[size_t(line.Day - 1)];
    const QString prefix = QStringLiteral("box-day%1-").arg(line.Line);
    put(prefix + QStringLiteral("date"), report.Month.Day(line.Day).toString(dateFormat));
    put(prefix + QStringLiteral("books"), CountText(day.Books));
    put(prefix + QStringLiteral("brochures"), CountText(brochures(day)));
    put(prefix + QStringLiteral("hours"), TimeToText(day.Hours, day.Minutes));
    put(prefix + QStringLiteral("magazines"), CountText(day.Magazines));
    put(prefix + QStringLiteral("returnvisits"), CountText(day.ReturnVisits));
  }
  // The totals do not depend on page, so every page of the month carries them.
  put(QStringLiteral("box-total-books"), CountText(total.Books));
  put(QStringLiteral("box-total-brochures"), CountText(brochures(total)));
  put(QStringLiteral("box-total-hours"), TotalTimeText(total));
  put(QStringLiteral("box-total-magazines"), CountText(total.Magazines));
  put(QStringLiteral("box-total-returnvisits"), CountText(total.ReturnVisits));
  put(QStringLiteral("box-total-studies"), CountText(total.DistinctStudies));
  return content;
}

void DrawServiceReport(QPainter &painter, const QRectF &target, const TServiceReportMonth &report, int page) {
  DrawSlip(painter, target, ServiceReportContent(report, page));
}

QImage DrawServiceReport(const TServiceReportMonth &report, int page) {
  // The painter draws over the bitmap's full rectangle, so the slip fills the whole SlipFormSize
  // image.
  QImage image = NewSlipBitmap();
  QPainter painter(&image);
  DrawServiceReport(painter, QRectF(image.rect()), report, page);
  return image;
}

// ---------------------------------------------------------------------------------------------
// Study Report

TStudyReportMonth StudyReportMonth(const QString &userName, const TDayData &days, const TStudyData &studies) {
  TStudyReportMonth report;
  report.UserName = userName;
  report.Month = days.LoadedMonth;
  if (days.MonthTotals)
    report.Total = days.MonthTotals->Months[1];
  // Only a pointer is kept, so the study data must outlive the report record.
  report.Studies = &studies;
  return report;
}

QStringList BuildStudyReportPages(const TStudyReportMonth &report) {
  if (!report.Studies)
    return {};
  // Sorted without regard to case already; names equal but for case sit side by side.
  const QStringList names = report.Studies->NamesOf(report.Total.Studies);
  // The collator ignores case under the current locale, so neighbouring names that differ only in
  // case merge and the first spelling stays: Ann, ann, Bob gives Ann, Bob.
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  QStringList tabs;
  for (const QString &name : names)
    if (tabs.isEmpty() || collator.compare(tabs.last(), name) != 0)
      tabs.append(name);
  return tabs;
}

QString JoinAddress(const QString &address) {
  QString text = address;
  // CRLF is replaced first, so it becomes one line break and not two: "1 Main St\r\nTown" gives "1
  // Main St, Town".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.split(QLatin1Char('\n')).join(QStringLiteral(", "));
}

TSlipContent StudyReportContent(const TStudyReportMonth &report, const QString &tab) {
  TSlipContent content;
  content.Form = TSlipForm::StudyReport1979;
  // Without studies in the month, or without study data, the blank form is drawn with no texts.
  if (HasNoStudies(report.Total) || !report.Studies)
    return content;
  const TStudyLookup found = report.Studies->FindByName(tab);
  // A tab that names no study, or an empty one, also gives the blank form.
  if (!found.Found() || tab.isEmpty())
    return content;
  const TStudy &study = report.Studies->Studies[found.Position];
  auto &texts = content.Texts;
  const auto put = [&texts](const QString &field, const QString &text) {
    if (!text.isEmpty())
      texts.append({field, text});
  };
  put(QStringLiteral("box-study"), study.Name);
  put(QStringLiteral("box-month"), SlipMonthText(report.Month));
  put(QStringLiteral("box-address"), JoinAddress(study.Address));
  // Times held is how often this study's ID appears in the month's list of studies.
  put(QStringLiteral("box-timesheld"),
      QString::number(TStudyData::CountOccurrences(report.Total.Studies, study.ID)));
  put(QStringLiteral("box-username"), report.UserName);
  put(QStringLiteral("box-heldwhen"), study.TimeHeld);
  put(QStringLiteral("box-publication"), study.Publication);
  // The check mark is built by fromUcs4 from a single UCS-4 value.
  put(QStringLiteral("box-check"), QString::fromUcs4(&CheckMark, 1));
  return content;
}

void DrawStudyReport(QPainter &painter, const QRectF &target, const TStudyReportMonth &report,
                     const QString &tab) {
  DrawSlip(painter, target, StudyReportContent(report, tab));
}

QImage DrawStudyReport(const TStudyReportMonth &report, const QString &tab) {
  // Same as the service report: a white bitmap of SlipFormSize drawn over its full rectangle.
  QImage image = NewSlipBitmap();
  QPainter painter(&image);
  DrawStudyReport(painter, QRectF(image.rect()), report, tab);
  return image;
}
