/*
 * Loads, saves and tidies the rows of the Days table, and tests what a day record holds.
 * TBaseDay's methods walk CountFields, so each count is cleared, summed and tested alike. TDayData
 * loads one month into the one-based Days array. SaveDay keeps that array in step with each row it
 * writes whose date falls in LoadedMonth. LoadDays and SaveDay do nothing when BeginLoad or
 * BeginSave refuses, and do their table work in ReadTable or WriteTable callbacks.
 */
#include "DayData.h"

#include "Clock.h"
#include "CountFields.h"
#include "General.h"
#include "MonthData.h"
#include "StoreTree.h"
#include "StudyData.h"
#include "Totals.h"

#include <QLocale>

namespace {

// What an empty or unreadable Date column reads as.
const QDate ZeroDate(1899, 12, 30);

// Rows without a readable date all map to ZeroDate, so RemoveDuplicateDates sees them as one
// repeated date.
QDate DateOrZero(const QDate &date) {
  return date.isValid() ? date : ZeroDate;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TBaseDay

void TBaseDay::Clear() {
  for (const TCountField &field : CountFields)
    this->*field.Member = 0;
  Studies.clear();
}

bool TBaseDay::IsEmpty() const {
  // The studies text counts toward the sum, so a day with only a study is not empty: Hours 0,
  // Minutes 0 and Studies "3|" give 2. The sum is qint64 so ten qint32 values cannot overflow it.
  qint64 sum = Studies.size();
  for (const TCountField &field : CountFields)
    sum += this->*field.Member;
  return sum == 0;
}

bool TBaseDay::HasTime() const {
  // Widened to qint64 before adding; Hours 0 with Minutes 45 gives true.
  return qint64(Hours) + Minutes > 0;
}

// For example, no time but Magazines 2 gives true.
bool TBaseDay::HasUntimedActivity() const {
  return !HasTime() && !IsEmpty();
}

// ---------------------------------------------------------------------------------------------
// TDayData

TDayData::TDayData(TStoreOwner &owner)
    : TBaseData(owner, DaysTableDef()), MonthTotals(std::make_unique<TTotals>(this)),
      RangeTotals(std::make_unique<TTotals>(this)), RangeTotalsToDate(std::make_unique<TTotals>(this)) {
  // Each day points back at this wrapper; SaveDay sets the pointer again after copying a record
  // over a day.
  for (TDay &day : Days)
    day.DayData = this;
}

TDayData::~TDayData() = default;

void TDayData::ClearDays() {
  for (TDay &day : Days)
    day.Clear();
}

void TDayData::LoadDays(const TMonth &month) {
  if (!BeginLoad(QStringLiteral("Loading Day data...")))
    return;
  // Cleared before the month is checked, so an invalid month leaves every day zero with
  // LoadedMonth set to that month.
  ClearDays();
  LoadedMonth = month;
  if (!month.IsValid())
    return;
  const QDate first = month.FirstDay();
  const QDate last = month.LastDay();

  ReadTable([&](TDbTable &table) {
    // Clearing again here means only the rows of this read fill Days.
    ClearDays();
    TDbQuery query(table,
                   QStringLiteral("SELECT * FROM ") + QuotedTableName() +
                       QStringLiteral(" WHERE Date BETWEEN ?1 AND ?2 ORDER BY Date ASC ;"),
                   QVariantList{first, last});
    // Assigned, not added: of two rows for one date the later one wins.
    while (query.Next()) {
      const QDate date = query.Date(QStringLiteral("Date"));
      // A row whose date cannot be read is skipped rather than failing the load.
      if (!date.isValid())
        continue;
      // The index gave a row of another month: its entries disagree with the rows.
      if (date < first || date > last)
        throw EDatabaseError(QStringLiteral("Index of %1 gives a row dated %2 for %3 to %4")
                                 .arg(TableFileName(), DateToDb(date), DateToDb(first), DateToDb(last)),
                             StaleIndexCode);
      // The date lies within the month, so day() stays within 1 to 31.
      TDay &day = Days[date.day()];
      for (const TCountField &field : CountFields)
        day.*field.Member = qint32(query.IntIn(field.ColumnName(), 0, field.DayLimit));
      day.Studies = query.Text(QStringLiteral("Studies"));
    }
  });
}

void TDayData::SaveDay(const QDate &date, const TBaseDay &record) {
  if (!BeginSave(QStringLiteral("Saving Day data...")))
    return;
  if (!date.isValid())
    return;
  // Only the loaded month's copy is kept in step; other dates go to the table alone.
  if (TMonth::Of(date) == LoadedMonth) {
    TDay &held = Days[date.day()];
    // When the record is itself this entry of Days, no copy is needed.
    if (&held != &record) {
      // Copying the base part also overwrites DayData with the record's pointer, which may be
      // null, so the next line sets it back.
      static_cast<TBaseDay &>(held) = record;
      held.DayData = this;
    }
  }

  WriteTable([&](TDbTable &table) {
    const TBaseDay &rec = record;
    // An empty record deletes the row; when the date has no row, nothing changes.
    if (rec.IsEmpty()) {
      table.Exec(QStringLiteral("DELETE FROM ") + QuotedTableName() + QStringLiteral(" WHERE Date = ?1 ;"),
                 {date});
    } else {
      // The date is ?1, the counts follow in the order of the table, then the studies and the stamp.
      QVariantList values{date};
      QStringList columns;
      for (const TCountField &field : CountFields) {
        values.append(rec.*field.Member);
        columns.append(field.ColumnName());
      }
      values << rec.Studies << Now();
      columns << QStringLiteral("Studies") << QStringLiteral("Modified");
      QStringList assignments;
      QStringList parameters;
      // Parameters start at ?2: the ten counts plus Studies and Modified give ?2 to ?13, matching
      // the thirteen values after the date's ?1.
      for (qsizetype i = 0; i < columns.size(); ++i) {
        parameters.append(QStringLiteral("?") + QString::number(i + 2));
        assignments.append(columns[i] + QStringLiteral(" = ") + parameters.last());
      }
      table.Exec(QStringLiteral("UPDATE ") + QuotedTableName() + QStringLiteral(" SET ") +
                     assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Date = ?1 ;"),
                 values);
      // No row was updated, so the date has none yet and one is inserted.
      if (table.Changes() == 0)
        table.Exec(QStringLiteral("INSERT INTO ") + QuotedTableName() + QStringLiteral(" (Date, ") +
                       columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?1, ") +
                       parameters.join(QStringLiteral(", ")) + QStringLiteral(") ;"),
                   values);
    }
  });
}

int RemoveDuplicateDates(TBaseData &data) {
  try {
    auto table = data.OpenTable();
    // Without Modified, rowid ASC keeps the earliest inserted row of each date.
    const bool hasModified = table->HasColumn(QStringLiteral("Modified"));
    // For each date the first row in this order survives: with Modified, the one written last.
    const QString order = hasModified ? QStringLiteral(" ORDER BY Date ASC, Modified DESC, rowid DESC ;")
                                      : QStringLiteral(" ORDER BY Date ASC, rowid ASC ;");
    // The keys are collected and the reading query closed before any delete runs.
    QList<qint64> doomed;
    {
      TDbQuery query(*table,
                     QStringLiteral("SELECT rowid AS RowKey, Date FROM ") + data.QuotedTableName() + order);
      // Because previous starts at ZeroDate, even the first undated row is marked for deletion.
      QDate previous = ZeroDate;
      while (query.Next()) {
        const QDate date = DateOrZero(query.Date(QStringLiteral("Date")));
        if (date == previous)
          doomed.append(query.Int(QStringLiteral("RowKey")));
        else
          previous = date;
      }
    }
    if (doomed.isEmpty())
      return 0;
    // One transaction, so either every marked row goes or none does.
    TDbTransaction transaction(*table);
    TDbQuery remove(*table, QStringLiteral("DELETE FROM ") + data.QuotedTableName() +
                                QStringLiteral(" WHERE rowid = ?1 ;"));
    for (qint64 key : doomed) {
      // The one prepared statement is reset and rebound for each key.
      remove.Reset();
      remove.Bind(1, key);
      remove.Exec();
    }
    transaction.Commit();
    return int(doomed.size());
  } catch (const EDatabaseError &) {
    // A failure inside the transaction leaves its destructor to roll back; the caller sees 0.
    return 0;
  }
}

int TDayData::RemoveDuplicates() {
  return RemoveDuplicateDates(*this);
}

std::optional<TMonthRange> TDayData::GetRecordedSpan() {
  std::optional<TMonthRange> span;
  ReadTable([&](TDbTable &table) {
    TDbQuery query(table, QStringLiteral("SELECT MIN(Date) AS First, MAX(Date) AS Last FROM ") +
                              QuotedTableName() + QStringLiteral(" WHERE Date <> '' ;"));
    if (query.Next()) {
      // An empty table gives no dates; a date that cannot be read names no month either.
      const QDate first = query.Date(QStringLiteral("First"));
      const QDate last = query.Date(QStringLiteral("Last"));
      // On an empty table, MIN and MAX give NULL, which reads as an invalid date.
      if (first.isValid() && last.isValid())
        span = TMonthRange{TMonth::Of(first), TMonth::Of(last)};
    }
  });
  return span;
}

bool StudiesTextHolds(const QString &studies, int id) {
  // For example, id 3 gives key "3|". The text "13|3|" holds it through "|3|", while "13|" does
  // not.
  const QString key = QString::number(id) + QLatin1Char('|');
  return studies.startsWith(key) || studies.contains(QLatin1Char('|') + key);
}

void TDayData::ListStudyDates(TStoreTree &tree, TTreeNode *node, const TStudyData &studies) {
  auto table = OpenTable();
  TDbQuery query(*table, QStringLiteral("SELECT Date, Studies FROM ") + QuotedTableName() +
                             QStringLiteral(" WHERE Studies <> '' ORDER BY Date DESC ;"));
  const int id = studies.FindByNode(tree, node).ID;

  TTreeUpdateHold hold(tree);
  const QLocale locale;
  while (query.Next()) {
    if (!StudiesTextHolds(query.Text(QStringLiteral("Studies")), id))
      continue;
    const QString text = locale.toString(query.Date(QStringLiteral("Date")), QLocale::LongFormat);
    // The first matching date fills the empty placeholder; once it has text, later dates are added
    // as new children.
    TTreeNode *first = tree.ChildCount(node) > 0 ? tree.Child(node, 0) : nullptr;
    if (first && tree.NodeText(first).isEmpty())
      tree.SetNodeText(first, text);
    else
      tree.AddNode(text, false, node);
  }
  // No date matched, so the placeholder is still empty and every child is removed.
  if (tree.ChildCount(node) > 0 && tree.NodeText(tree.Child(node, 0)).isEmpty())
    tree.DeleteChildren(node);
}
