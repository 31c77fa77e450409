#include "MonthData.h"

#include "Clock.h"
#include "DayData.h"
#include "General.h"

TMonthData::TMonthData(TStoreOwner &owner, TDayData &dayData)
    : TBaseData(owner, MonthsTableDef()), DayData(dayData) {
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
  return Rollover == 0 && Goal == 0 && Notes.isEmpty() && !IsCurrentMonth(month);
}

void TMonthData::Load(const TMonth &month) {
  if (Owner.Failed())
    return;
  Owner.ShowProgress(QStringLiteral("Loading Month data..."));
  if (!Prepare()) {
    Owner.FailAndClose();
    return;
  }
  Clear();
  LoadedMonth = month;
  if (!month.IsValid())
    return;
  const QDate shown = month.FirstDay();
  const QString sql =
      QStringLiteral("SELECT * FROM ") + QuotedTableName() + QStringLiteral(" WHERE Date = ?1 ;");

  std::unique_ptr<TDbTable> table;
  std::unique_ptr<TDbQuery> query;
  try {
    table = OpenTable();
    query = std::make_unique<TDbQuery>(*table, sql, QVariantList{shown});
  } catch (const EDatabaseError &) {
    Fail(TTableError::Open);
    return;
  }
  try {
    if (query->Next()) {
      Rollover = qint32(query->Int(QStringLiteral("Rollover")));
      Notes = query->Text(QStringLiteral("Notes"));
      Goal = qint32(query->Int(QStringLiteral("Goal")));
    } else if (IsCurrentMonth(month)) {
      // A new month keeps last month's goal; the next save writes it under this month.
      query = std::make_unique<TDbQuery>(*table, sql, QVariantList{shown.addMonths(-1)});
      if (query->Next())
        Goal = qint32(query->Int(QStringLiteral("Goal")));
    }
    query.reset();
  } catch (const EDatabaseError &) {
    query.reset();
    table.reset();
    Fail(TTableError::Read);
  }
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
  if (table.Changes() == 0)
    table.Exec(QStringLiteral("INSERT INTO ") + QuotedTableName() +
                   QStringLiteral(" (Date, Rollover, Notes, Goal, Modified) VALUES (?1, ?2, ?3, ?4, ?5) ;"),
               values);
}

void TMonthData::Save(const TMonth &month) {
  if (Owner.Failed())
    return;
  Owner.ShowProgress(QStringLiteral("Saving Month data..."));
  if (!month.IsValid())
    return;
  auto table = OpenForSave();
  if (!table)
    return;
  try {
    TDbTransaction transaction(*table);
    WriteMonth(*table, month);
    transaction.Commit();
  } catch (const EDatabaseError &) {
    table.reset();
    Fail(TTableError::Write);
  }
}

void TMonthData::LoadRollovers(const TMonthRange &range, TRollovers &rollovers) {
  const int firstYear = range.First.Year, firstMonth = range.First.Month;
  const int lastYear = range.Last.Year, lastMonth = range.Last.Month;
  auto table = OpenTable();
  // The month of each row as months since the year 0, so its index in the range is a subtraction.
  TDbQuery query(
      *table,
      QStringLiteral(
          "SELECT CAST(substr(Date, 1, 4) AS INTEGER) * 12 + CAST(substr(Date, 6, 2) AS INTEGER) - 1, "
          "Rollover FROM ") +
          QuotedTableName() + QStringLiteral(" WHERE Date BETWEEN ?1 AND ?2 ORDER BY Date ASC ;"),
      {QDate(firstYear, firstMonth, 1), QDate(lastYear, lastMonth, 1)});
  const qint64 first = qint64(firstYear) * 12 + firstMonth - 1;
  while (query.Next()) {
    const qint64 index = query.Int(0) - first;
    if (index >= TTotals::MaxMonths)
      break;
    if (index >= 0)
      rollovers[size_t(index)] = qint32(query.Int(1));
  }
}

int TMonthData::RemoveDuplicates() {
  return RemoveDuplicateDates(*this);
}
