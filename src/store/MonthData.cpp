#include "MonthData.h"

#include "Clock.h"
#include "DayData.h"
#include "General.h"

TMonthData::TMonthData(TStoreOwner &owner, TDayData &dayData)
    : TBaseData(owner, MonthsTableDef()), DayData(dayData) {
  DayData.MonthData = this;
}

TMonthData::~TMonthData() = default;

bool TMonthData::ShownMonth(int &year, int &month) const {
  year = Owner.ShownYear();
  month = Owner.ShownMonth();
  return year != 0 && month != 0;
}

bool TMonthData::IsCurrentMonth() const {
  const QDate today = Today();
  return Owner.ShownYear() == today.year() && Owner.ShownMonth() == today.month();
}

void TMonthData::Clear() {
  Rollover = 0;
  Notes.clear();
  Goal = 0;
}

bool TMonthData::IsEmpty() const {
  return Rollover == 0 && Goal == 0 && Notes.isEmpty() && !IsCurrentMonth();
}

void TMonthData::Load() {
  if (Owner.Failed())
    return;
  Owner.ShowProgress(QStringLiteral("Loading Month data..."));
  if (!Prepare()) {
    Owner.FailAndClose();
    return;
  }
  Clear();
  int year = 0;
  int month = 0;
  if (!ShownMonth(year, month)) {
    Owner.SetNotesText(Notes);
    return;
  }
  const QDate shown(year, month, 1);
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
    } else if (IsCurrentMonth()) {
      // A new month keeps last month's goal; the next save writes it under this month.
      query = std::make_unique<TDbQuery>(*table, sql, QVariantList{shown.addMonths(-1)});
      if (query->Next())
        Goal = qint32(query->Int(QStringLiteral("Goal")));
    }
    query.reset();
    Owner.SetNotesText(Notes);
  } catch (const EDatabaseError &) {
    query.reset();
    table.reset();
    Fail(TTableError::Read);
  }
}

void TMonthData::WriteShownMonth(TDbTable &table, const QDate &monthStart) {
  if (IsEmpty()) {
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

void TMonthData::Save() {
  if (Owner.Failed())
    return;
  Owner.ShowProgress(QStringLiteral("Saving Month data..."));
  int year = 0;
  int month = 0;
  if (!ShownMonth(year, month))
    return;
  // Opening is not guarded: a failure here is for the general error handling.
  auto table = OpenTable();
  try {
    TDbTransaction transaction(*table);
    WriteShownMonth(*table, QDate(year, month, 1));
    transaction.Commit();
  } catch (const EDatabaseError &) {
    table.reset();
    Fail(TTableError::Write);
  }
}

void TMonthData::LoadRollovers(int firstYear, int firstMonth, int lastYear, int lastMonth,
                               TRollovers &rollovers) {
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
