/*
 * Computes month and range totals of the day records and the texts of the calendar's side panels.
 * ReadRange sums the Days table by month and loads the Months table's rollovers, and FillTotals
 * turns these into per-month totals and a grand total. KeptRange clips every range to 240 months
 * first, so month indexes stay inside the totals' arrays. CalcRangeTotals reads once and fills
 * both the full-range and to-date totals. TransferMinutes moves the previous month's leftover
 * minutes into the shown month within one write.
 */
#include "Totals.h"

#include "Clock.h"
#include "ConfigClass.h"
#include "CountFields.h"
#include "General.h"
#include "MonthData.h"
#include "StudyData.h"

#include <QStringList>
#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Totals and their arithmetic

void TTotal::Clear() {
  TBaseDay::Clear();
  MonthStart = QDate();
  StudiesSum = 0;
  DistinctStudies = 0;
}

// Each month and the grand total get the same day-data pointer.
TTotals::TTotals(TDayData *dayData) {
  for (TTotal &month : Months)
    month.DayData = dayData;
  Grand.DayData = dayData;
}

void TTotals::Reset() {
  for (TTotal &month : Months)
    month.Clear();
  Grand.Clear();
  Count = 0;
  FutureMonths = 0;
  Range = {};
}

void CarryMinutes(qint32 &hours, qint32 &minutes) {
  // Integer division truncates toward zero, so negative minutes borrow one extra hour. -20 gives
  // hours -1 and minutes 40, and an exact -60 gives -2 and 60, which the next step carries back to
  // -1 and 0.
  if (minutes < 0) {
    hours += minutes / 60 - 1;
    minutes = minutes % 60 + 60;
  }
  hours += minutes / 60;
  minutes %= 60;
}

namespace {

// Sums every field listed in CountFields through its member pointer. Studies texts are not among
// them, so callers append those themselves.
void AddCounts(TBaseDay &to, const TBaseDay &from) {
  for (const TCountField &field : CountFields)
    to.*field.Member += from.*field.Member;
}

} // namespace

TMonthRange KeptRange(const TMonthRange &range) {
  if (range.Count() <= TTotals::MaxMonths)
    return range;
  // A 300-month range keeps its last 240: First moves 239 months back from Last.
  return {range.Last.AddMonths(-(TTotals::MaxMonths - 1)), range.Last};
}

void FillTotals(TTotals &totals, const TMonthRange &givenRange, bool includeFuture, const QDate &today,
                const QList<TMonthSums> &sums, const TRollovers &rollovers) {
  // A range longer than the totals hold keeps its newest months, and FutureMonths is counted on
  // what is kept.
  const TMonthRange range = KeptRange(givenRange);
  const int firstYear = range.First.Year, firstMonth = range.First.Month;
  const int lastYear = range.Last.Year, lastMonth = range.Last.Month;
  totals.Reset();
  totals.Range = range;
  totals.Count = MonthDiff(lastYear, lastMonth, firstYear, firstMonth) + 1;
  const int current = MonthDiff(today.year(), today.month(), firstYear, firstMonth);
  // With a 12-month range and today in its fourth month (current 3), 8 months lie in the future.
  // Today before the range clamps to Count, and today after it clamps to 0. The max keeps the
  // upper bound at or above the lower one, as std::clamp requires.
  totals.FutureMonths = std::clamp(totals.Count - current - 1, 0, std::max(totals.Count, 0));
  if (!includeFuture)
    totals.Count -= totals.FutureMonths;

  for (const TMonthSums &row : sums) {
    // Guards the one-based array: index 0 goes to Months[1], and anything past 239 is dropped.
    if (row.Index < 0 || row.Index >= TTotals::MaxMonths)
      continue;
    TTotal &month = totals.Months[row.Index + 1];
    AddCounts(month, row);
    month.Studies += row.Studies;
  }

  const QDate first(firstYear, firstMonth, 1);
  QString all;
  for (int i = 1; i <= totals.Count; ++i) {
    TTotal &month = totals.Months[i];
    // The grand total's distinct count runs over all the months' texts together. A study held in
    // two months therefore counts 1 in DistinctStudies but 2 in StudiesSum.
    all += month.Studies;
    month.MonthStart = MonthStartAfter(i - 1, first);
    month.DistinctStudies = TStudyData::CountDistinct(month.Studies);
    // The rollover is applied before carrying, so a negative rollover borrows from the month's
    // hours.
    month.Minutes += rollovers[size_t(i - 1)];
    CarryMinutes(month.Hours, month.Minutes);
    AddCounts(totals.Grand, month);
    totals.Grand.StudiesSum += month.DistinctStudies;
  }
  totals.Grand.DistinctStudies = TStudyData::CountDistinct(all);
  // The months were carried already, so Grand.Minutes is a non-negative sum of values from 0 to
  // 59, and plain division carries it.
  totals.Grand.Hours += totals.Grand.Minutes / 60;
  totals.Grand.Minutes %= 60;
}

// ---------------------------------------------------------------------------------------------
// Texts

QString TotalsPanelText(const TTotal &month) {
  // The time line is always shown, while each count appears only when above zero.
  QString text = QStringLiteral("<b><u>Totals:</u></b><br><br>") + TimeToText(month.Hours, month.Minutes);
  const auto line = [&text](qint32 value, QLatin1String label) {
    if (value > 0)
      text += QStringLiteral("<br>") + QString::number(value) + QLatin1Char(' ') + label;
  };
  for (const TCountField &field : CountsOnly)
    line(month.*field.Member, field.LabelText());
  line(month.DistinctStudies, QLatin1String("Different Studies"));
  return text;
}

TPartialHourPanel PartialHourPanelText(qint32 rollover, qint32 leftover) {
  TPartialHourPanel panel;
  // The panel stays hidden when nothing was moved and nothing could be.
  if (leftover <= 0 && rollover == 0)
    return panel;
  panel.Visible = true;
  QString text = QStringLiteral("<b><u>Partial Hour:</u></b><br><br>");
  // The sign of the rollover only picks the direction; the text shows its size.
  const QString moved = TimeToText(0, rollover < 0 ? -rollover : rollover);
  if (rollover > 0)
    text += QStringLiteral("%1 transferred to this month.").arg(moved);
  else if (rollover < 0)
    text += QStringLiteral("%1 transferred to next month.").arg(moved);
  if (leftover > 0) {
    if (rollover != 0)
      text += QStringLiteral("<br><br>");
    text += QStringLiteral("<font color=\"#") + ColorToHtml(0x0000FF) + QStringLiteral("\">") +
            QStringLiteral("%1 could be transferred to this month.").arg(TimeToText(0, leftover)) +
            QStringLiteral("</font><br><br><a href=\"transfer\">Transfer Minutes</a>");
  }
  panel.Text = text;
  return panel;
}

QString GoalPanelText(qint32 goal, qint32 hours, qint32 minutes, std::optional<int> remainingDays) {
  QString text = QStringLiteral("<b><u>Time Goal:</u></b><br><br>");
  if (goal > 0) {
    text += QStringLiteral("Your goal is %1.").arg(TimeToText(goal, 0)) + QStringLiteral("<br><br>");
    if (hours == goal && minutes == 0) {
      text += QStringLiteral("You have reached your goal.");
    } else if (hours > goal || (hours == goal && minutes > 0)) {
      text += QStringLiteral("You have surpassed your goal by %1.").arg(TimeToText(hours - goal, minutes));
    } else {
      // Goal 50 with 37:20 done needs 12:40, since a partial hour borrows one of the whole hours.
      const qint32 needHours = minutes == 0 ? goal - hours : goal - hours - 1;
      const qint32 needMinutes = minutes == 0 ? 0 : 60 - minutes;
      text += QStringLiteral("You need %1 to reach your goal.").arg(TimeToText(needHours, needMinutes));
      // Without a positive day count, only the needed time is shown.
      if (remainingDays && *remainingDays > 0) {
        const int days = *remainingDays;
        text += QStringLiteral("<br><br>");
        // 12:40 over 5 days gives h 2, then 0.4 of an hour is 24 minutes and 40/5 is 8 more, an
        // average of 2:32.
        const qint32 h = needHours / days;
        const qint32 m = qint32(RoundHalfEven((double(needHours) / days - h) * 60.0) +
                                RoundHalfEven(double(needMinutes) / days));
        // Judged on the average as computed, before its minutes are carried.
        if (h > 24 || (h == 24 && m > 0))
          text += QStringLiteral("It will not be possible to reach your goal with only %1 days remaining.")
                      .arg(days);
        else
          text +=
              QStringLiteral("You will reach your goal if you average %1 on each of the remaining %2 days.")
                  .arg(TimeToText(h, m))
                  .arg(days);
      }
    }
    text += QStringLiteral("<br><br>");
  }
  text += QStringLiteral("<a href=\"goal\">Set Goal</a>");
  return text;
}

// The day's Studies count its entries, not distinct studies. A day with nothing gives just "|".
QString DaySummary(const TBaseDay &day) {
  QStringList items;
  if (day.HasTime())
    items.append(QStringLiteral("Time = ") + TimeToText(day.Hours, day.Minutes));
  for (const TCountField &field : CountsOnly) {
    if (const qint32 value = day.*field.Member; value > 0)
      items.append(field.LabelText() + QStringLiteral(" = ") + QString::number(value));
  }
  if (!day.Studies.isEmpty())
    items.append(QStringLiteral("Studies = ") + QString::number(TStudyData::CountEntries(day.Studies)));
  return items.join(QLatin1Char('\r')) + QLatin1Char('|') + items.join(QStringLiteral(", "));
}

bool IsReportEmpty(const TTotal &total) {
  // Summed in 64 bits so eight 32-bit values cannot overflow. Tracts and Miscellaneous are left
  // out.
  qint64 sum = qint64(total.Hours) + total.Magazines + total.Books + total.Brochures + total.Subscriptions +
               total.ReturnVisits + total.VideoShowings + total.DistinctStudies;
  if (Config.ShowPartialHour)
    sum += total.Minutes;
  return sum == 0;
}

bool HasNoStudies(const TTotal &total) {
  return total.DistinctStudies == 0;
}

// ---------------------------------------------------------------------------------------------
// Totals of the day records

bool TDayData::ReadRange(const TMonthRange &range, QList<TMonthSums> &sums, TRollovers &rollovers) {
  const int firstYear = range.First.Year, firstMonth = range.First.Month;
  const int lastYear = range.Last.Year, lastMonth = range.Last.Month;
  sums.clear();
  rollovers.fill(0);
  const QDate first(firstYear, firstMonth, 1);
  const QDate lastMonthStart(lastYear, lastMonth, 1);
  // The last day of the last month, so BETWEEN takes in every day of it.
  const QDate last(lastYear, lastMonth, lastMonthStart.daysInMonth());
  const int months = MonthDiff(lastYear, lastMonth, firstYear, firstMonth) + 1;
  const QString firstText = DateToDb(first);
  const QString lastText = DateToDb(last);
  const auto reportFailure = [](TBaseData &table, const EDatabaseError &error) {
    table.Fail(TTableError::Read, error);
    return false;
  };
  try {
    ReadRepairing([&] {
      // Cleared again inside the body, so a repeated run does not append to the rows of an earlier
      // one.
      sums.clear();
      QStringList totals;
      // One TOTAL per count field, in CountFields order, so column i+1 holds CountFields[i].
      for (const TCountField &field : CountFields)
        totals.append(QStringLiteral("TOTAL(") + field.ColumnName() + QLatin1Char(')'));
      // One pass over the range, summed by month. The order of the entries within a month's
      // Studies text does not matter to anything that reads it.
      auto table = OpenTable();
      TDbQuery query(*table,
                     // TOTAL never overflows, whatever a row holds; sums outside what the month's rows could
                     // hold give away a row outside what the program writes.
                     QStringLiteral("SELECT substr(Date, 1, 7) AS Month, ") +
                         totals.join(QStringLiteral(", ")) +
                         QStringLiteral(", group_concat(Studies, ''), count(*) FROM ") + QuotedTableName() +
                         QStringLiteral(" WHERE Date BETWEEN ?1 AND ?2 GROUP BY Month ;"),
                     QVariantList{first, last});
      while (query.Next()) {
        // Month is "yyyy-MM".
        const QString month = query.Text(0);
        bool okYear = false;
        bool okMonth = false;
        const int year = QStringView(month).left(4).toInt(&okYear);
        const int monthNo = QStringView(month).mid(5, 2).toInt(&okMonth);
        // The index gave rows outside the range: its entries disagree with the rows.
        if (month < firstText.left(7) || month > lastText.left(7))
          throw EDatabaseError(
              QStringLiteral("Index of %1 gives rows of %2 outside the range").arg(TableFileName(), month),
              StaleIndexCode);
        // A month key that does not parse as numbers is skipped.
        if (!okYear || !okMonth)
          continue;
        TMonthSums row;
        row.Index = MonthDiff(year, monthNo, firstYear, firstMonth);
        if (row.Index < 0 || row.Index >= months)
          continue;
        // The month is column 0, the sums follow in the order of the table.
        constexpr int studiesColumn = int(CountFields.size()) + 1;
        const qint64 rows = query.Int(studiesColumn + 1);
        const auto sum = [&query, rows](int column, qint64 limit) {
          // The bound is rows times the field's daily limit: 3 rows of a field limited to 9999
          // allow at most 29997.
          return qint32(query.IntIn(column, 0, rows * limit));
        };
        for (size_t i = 0; i < CountFields.size(); ++i)
          row.*CountFields[i].Member = sum(int(i) + 1, CountFields[i].DayLimit);
        row.Studies = query.Text(studiesColumn);
        sums.append(row);
      }
    });
  } catch (const EDatabaseError &error) {
    // Nothing partial is left behind for a caller that ignores the result.
    sums.clear();
    return reportFailure(*this, error);
  }
  // Without month data the rollovers stay zero.
  if (MonthData) {
    try {
      MonthData->LoadRollovers(range, rollovers);
    } catch (const EDatabaseError &error) {
      rollovers.fill(0);
      return reportFailure(*MonthData, error);
    }
  }
  return true;
}

void TDayData::CalcTotals(TTotals &totals, const TMonthRange &givenRange, bool includeFuture) {
  // The same kept range goes to ReadRange and FillTotals, so both count month indexes from the
  // same first month.
  const TMonthRange range = KeptRange(givenRange);
  QList<TMonthSums> sums;
  TRollovers rollovers{};
  if (!ReadRange(range, sums, rollovers)) {
    // A failed read leaves zeroed totals rather than stale ones.
    totals.Reset();
    return;
  }
  FillTotals(totals, range, includeFuture, Today(), sums, rollovers);
}

void TDayData::CalcMonthTotals(const TMonth &month) {
  if (!month.IsValid()) {
    MonthTotals->Reset();
    return;
  }
  // Future months are included, so a month after today still gets Count 1 instead of 0.
  CalcTotals(*MonthTotals, TMonthRange::Single(month), true);
}

void TDayData::CalcRangeTotals(const TMonthRange &givenRange) {
  const TMonthRange range = KeptRange(givenRange);
  // Both totals come from the same rows; read them once.
  QList<TMonthSums> sums;
  TRollovers rollovers{};
  if (!ReadRange(range, sums, rollovers)) {
    RangeTotals->Reset();
    RangeTotalsToDate->Reset();
    return;
  }
  const QDate today = Today();
  // RangeTotals include future months, while RangeTotalsToDate stop at today's month.
  FillTotals(*RangeTotals, range, true, today, sums, rollovers);
  FillTotals(*RangeTotalsToDate, range, false, today, sums, rollovers);
}

QString TDayData::ShowTotalsPanel(const TMonth &month) {
  CalcMonthTotals(month);
  // A single-month range holds its only month at Months[1].
  return TotalsPanelText(MonthTotals->Months[1]);
}

// ---------------------------------------------------------------------------------------------
// The partial hour and the goal of the shown month

qint32 TMonthData::LeftoverMinutes(const TMonth &month) {
  if (!month.IsValid())
    return 0;
  // Local totals, so the shown month's totals stay untouched.
  TTotals totals(&DayData);
  DayData.CalcTotals(totals, TMonthRange::Single(month.AddMonths(-1)), true);
  // The previous month's minutes beyond its whole hours, after its own rollover, are what could
  // move into this month.
  return totals.Grand.Minutes % 60;
}

TPartialHourPanel TMonthData::ShowPartialHourPanel(const TMonth &month) {
  // Only the current month offers minutes to transfer.
  const qint32 leftover = IsCurrentMonth(month) ? LeftoverMinutes(month) : 0;
  return PartialHourPanelText(Rollover, leftover);
}

void TMonthData::TransferMinutes(const TMonth &month) {
  if (Owner.Failed())
    return;
  if (!month.IsValid())
    return;
  const qint32 moved = LeftoverMinutes(month);
  // Nothing to move: writing would only leave an empty row behind for the previous month.
  if (moved == 0)
    return;
  const QDate previous = month.AddMonths(-1).FirstDay();
  if (!BeginSave(QStringLiteral("Saving Month data...")))
    return;
  const qint32 before = Rollover;
  // Both months or neither: a half-done transfer would count the minutes twice or lose them.
  const bool written = WriteTable([&](TDbTable &table) {
    const QDateTime now = Now();
    // Takes the minutes from the previous month's rollover. If 10:25 leaves 25 minutes, that
    // month's rollover falls by 25, which brings its minutes to 0.
    table.Exec(QStringLiteral("UPDATE ") + QuotedTableName() +
                   QStringLiteral(" SET Rollover = Rollover - ?2, Modified = ?3 WHERE Date = ?1 ;"),
               {previous, moved, now});
    // With no row for the previous month, one is inserted holding only the negative rollover.
    if (table.Changes() == 0)
      table.Exec(QStringLiteral("INSERT INTO ") + QuotedTableName() +
                     QStringLiteral(" (Date, Rollover, Notes, Goal, Modified) VALUES (?1, ?2, '', 0, ?3) ;"),
                 {previous, -moved, now});
    // Set before WriteMonth so that this month's row is written with the raised rollover in the
    // same write.
    Rollover = before + moved;
    WriteMonth(table, month);
  });
  // On failure, memory is put back to match the table.
  if (!written)
    Rollover = before;
}

QString TMonthData::ShowGoalPanel(const TMonth &month) {
  // Reads MonthTotals as the last CalcMonthTotals left them (ShowTotalsPanel runs it), so that
  // must have run for the same month.
  const TTotal &total = DayData.MonthTotals->Months[1];
  std::optional<int> remaining;
  if (IsCurrentMonth(month)) {
    const QDate today = Today();
    const TDay &todays = DayData.Days[today.day()];
    // In a 30-day month on the 28th with nothing recorded today, 2 days plus today gives 3.
    remaining = today.daysInMonth() - today.day() + (todays.Hours + todays.Minutes == 0 ? 1 : 0);
  }
  return GoalPanelText(Goal, total.Hours, total.Minutes, remaining);
}
