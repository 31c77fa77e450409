/*
 * Keeps each month's rollover minutes, goal and notes in the Months table, one row per month,
 * found by the text of its first day. Load fills the fields from the shown month's row. Save hands
 * them to WriteMonth, which updates, inserts or deletes that row. LoadRollovers reads the
 * rollovers of a range of months into an array. Each read checks that a row returned for a date
 * really carries that date, and throws a stale-index damage error otherwise.
 */
#include "MonthData.h"

#include "Clock.h"
#include "DayData.h"
#include "General.h"

#include <functional>

TMonthData::TMonthData(TStoreOwner &owner, TDayData &dayData)
    : TBaseData(owner, MonthsTableDef()), DayData(dayData) {
  // Sets the day records' back pointer, so the two objects are linked as soon as this one exists.
  DayData.MonthData = this;
}

TMonthData::~TMonthData() = default;

bool TMonthData::IsCurrentMonth(const TMonth &month) {
  return month == TMonth::Of(Today());
}

void TMonthData::Clear() {
  Rollover = 0;
  Notes.clear();
  Goal = 0;
}

bool TMonthData::IsEmpty(const TMonth &month) const {
  // The current month never counts as empty, so Save keeps its row even when every field is zero.
  return Rollover == 0 && Goal == 0 && Notes.isEmpty() && !IsCurrentMonth(month);
}

void TMonthData::Load(const TMonth &month) {
  if (!BeginLoad(QStringLiteral("Loading Month data...")))
    return;
  Clear();
  LoadedMonth = month;
  if (!month.IsValid())
    return;
  const QDate shown = month.FirstDay();
  const QString sql =
      QStringLiteral("SELECT * FROM ") + QuotedTableName() + QStringLiteral(" WHERE Date = ?1 ;");

  ReadTable([&](TDbTable &table) {
    // Cleared again inside the read, so the fields hold only what this read found.
    Clear();
    // The row of one month; one the index gives for another month means the index is stale.
    const auto readMonth = [&](const QDate &monthStart, const std::function<void(TDbQuery &)> &take) {
      TDbQuery query(table, sql, QVariantList{monthStart});
      if (!query.Next())
        return false;
      // Compares the stored text with the asked one: a lookup for "2024-03-01" that returns a row
      // dated "2024-02-01" is a damaged index, not a month to show.
      if (query.Text(QStringLiteral("Date")) != DateToDb(monthStart))
        throw EDatabaseError(QStringLiteral("Index of %1 gives another month for %2")
                                 .arg(TableFileName(), DateToDb(monthStart)),
                             StaleIndexCode);
      take(query);
      return true;
    };
    const bool found = readMonth(shown, [this](TDbQuery &query) {
      Rollover = qint32(query.IntIn(QStringLiteral("Rollover"), -TLimits::Rollover, TLimits::Rollover));
      Notes = query.Text(QStringLiteral("Notes"));
      Goal = qint32(query.IntIn(QStringLiteral("Goal"), 0, TLimits::Goal));
    });
    // A new month keeps last month's goal; the next save writes it under this month.
    if (!found && IsCurrentMonth(month))
      readMonth(shown.addMonths(-1), [this](TDbQuery &query) {
        // Only the goal is carried over; Rollover and Notes of the new month stay as Clear left
        // them.
        Goal = qint32(query.IntIn(QStringLiteral("Goal"), 0, TLimits::Goal));
      });
  });
}

void TMonthData::WriteMonth(TDbTable &table, const TMonth &month) {
  const QDate monthStart = month.FirstDay();
  if (IsEmpty(month)) {
    table.Exec(QStringLiteral("DELETE FROM ") + QuotedTableName() + QStringLiteral(" WHERE Date = ?1 ;"),
               {monthStart});
    return;
  }
  const QVariantList values{monthStart, Rollover, Notes, Goal, Now()};
  table.Exec(QStringLiteral("UPDATE ") + QuotedTableName() +
                 QStringLiteral(" SET Rollover = ?2, Notes = ?3, Goal = ?4, Modified = ?5 WHERE Date = ?1 ;"),
             values);
  // Update first and insert only when no row matched, so this path never adds a second row for a
  // month; both statements bind the same list as ?1 to ?5.
  if (table.Changes() == 0)
    table.Exec(QStringLiteral("INSERT INTO ") + QuotedTableName() +
                   QStringLiteral(" (Date, Rollover, Notes, Goal, Modified) VALUES (?1, ?2, ?3, ?4, ?5) ;"),
               values);
}

void TMonthData::Save(const TMonth &month) {
  if (!BeginSave(QStringLiteral("Saving Month data...")))
    return;
  if (!month.IsValid())
    return;
  WriteTable([&](TDbTable &table) { WriteMonth(table, month); });
}

void TMonthData::LoadRollovers(const TMonthRange &range, TRollovers &rollovers) {
  const int firstYear = range.First.Year, firstMonth = range.First.Month;
  const int lastYear = range.Last.Year, lastMonth = range.Last.Month;
  // Months since year 0, counted from zero. March 2024 gives 2024 * 12 + 3 - 1 = 24290, the same
  // formula the SELECT applies to each row's Date text.
  const qint64 first = qint64(firstYear) * 12 + firstMonth - 1;
  const QString firstText = DateToDb(QDate(firstYear, firstMonth, 1));
  const QString lastText = DateToDb(QDate(lastYear, lastMonth, 1));
  ReadRepairing([&] {
    // Zeroed inside the read, so the array holds only rows this read returned.
    rollovers.fill(0);
    auto table = OpenTable();
    // The month of each row as months since the year 0, so its index in the range is a subtraction.
    TDbQuery query(
        *table,
        QStringLiteral(
            "SELECT CAST(substr(Date, 1, 4) AS INTEGER) * 12 + CAST(substr(Date, 6, 2) AS INTEGER) - 1, "
            "Rollover, Date FROM ") +
            QuotedTableName() + QStringLiteral(" WHERE Date BETWEEN ?1 AND ?2 ORDER BY Date ASC ;"),
        {firstText, lastText});
    while (query.Next()) {
      // The index gave a row outside the range: its entries disagree with the rows.
      const QString date = query.Text(2);
      // Plain text comparison works because the zero-padded yyyy-MM-dd text sorts like the dates.
      if (date < firstText || date > lastText)
        throw EDatabaseError(
            QStringLiteral("Index of %1 gives the month %2 outside the range").arg(TableFileName(), date),
            StaleIndexCode);
      const qint64 index = query.Int(0) - first;
      // A May 2024 row in a range from March 2024 gives 24292 - 24290 = 2. Rows come in ascending
      // order, so once one falls past the array every later row does too.
      if (index >= TTotals::MaxMonths)
        break;
      // Negative indices are skipped. A rollover outside plus or minus TLimits::Rollover throws
      // instead of being narrowed to qint32.
      if (index >= 0)
        rollovers[size_t(index)] = qint32(query.IntIn(1, -TLimits::Rollover, TLimits::Rollover));
    }
  });
}

int TMonthData::RemoveDuplicates() {
  return RemoveDuplicateDates(*this);
}
