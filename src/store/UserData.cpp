/*
 * Keeps the user's single row in memory and the upkeep of the user's tables. LoadRecord reads the
 * first row by rowid into the public fields, and Save updates that row or inserts one, stamped
 * with the running version and the current time. Load reads the row and, unless the owner reports
 * a failure, runs the duplicate scans that the stored Scan level says are due or that a Ctrl-held
 * opening asks for, then the compaction when Alt was held. Scans and compaction work on the
 * wrappers given to SetMaintenanceTables; an unset scan wrapper counts 0 removed records.
 */
#include "UserData.h"

#include "Clock.h"
#include "Version.h"

TUserData::TUserData(TStoreOwner &owner) : TBaseData(owner, UserTableDef()) {}

void TUserData::SetMaintenanceTables(TBaseData *days, TBaseData *months, TBaseData *studies) {
  m_days = days;
  m_months = months;
  m_studies = studies;
}

// The defaults stand for a table without a row: Scan at slBothScanned means no scan is due for it.
void TUserData::Clear() {
  Auth.clear();
  Scan = slBothScanned;
  AppVer.clear();
  LastRange = rkPastTwelveMonths;
}

void TUserData::Load() {
  LoadRecord();
  if (Owner.Failed())
    return;
  ScanDatabase();
  CompactDatabase();
}

void TUserData::LoadRecord() {
  if (!BeginLoad(QStringLiteral("Loading User data...")))
    return;
  Clear();
  ReadTable([&](TDbTable &table) {
    // Cleared again inside the read, so a table with no row leaves exactly the defaults.
    Clear();
    TDbQuery query(table, QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(table.QuotedName()));
    if (query.Next()) {
      Auth = query.Text(QStringLiteral("Auth"));
      Scan = static_cast<TScanLevel>(query.IntIn(QStringLiteral("Scan"), slNothingScanned, TLimits::Scan));
      AppVer = query.Text(QStringLiteral("AppVer"));
      LastRange = RangeKindFromStored(query.Int(QStringLiteral("LastRange")));
    }
  });
}

void TUserData::Save() {
  if (!BeginSave(QStringLiteral("Saving User data...")))
    return;
  WriteTable([&](TDbTable &table) {
    // The order matches ?1 to ?5 in both statements; the UPDATE appends the row id as ?6.
    const QVariantList values = {Auth, static_cast<int>(Scan), GetFileVersionText(),
                                 static_cast<int>(LastRange), Now()};
    // -1 marks "no row yet", which selects the INSERT branch.
    qint64 row = -1;
    {
      // The braces end this query before the UPDATE or INSERT runs on the same table.
      TDbQuery first(table,
                     QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(table.QuotedName()));
      if (first.Next())
        row = first.Int(0);
    }
    if (row >= 0) {
      table.Exec(
          QStringLiteral("UPDATE %1 SET \"Auth\" = ?1, \"Scan\" = ?2, \"AppVer\" = ?3, \"LastRange\" = ?4, "
                         "\"Modified\" = ?5 WHERE rowid = ?6")
              .arg(table.QuotedName()),
          values + QVariantList{row});
    } else {
      table.Exec(
          QStringLiteral("INSERT INTO %1 (\"Auth\", \"Scan\", \"AppVer\", \"LastRange\", \"Modified\") "
                         "VALUES (?1, ?2, ?3, ?4, ?5)")
              .arg(table.QuotedName()),
          values);
    }
  });
}

void TUserData::ScanDatabase() {
  TScanChoice choice;
  if (Owner.CtrlHeldAtOpening()) {
    // A declined dialog falls back to the default choice, so only due scans run.
    choice = Owner.AskScanDatabase(Scan < slDaysScanned, Scan < slBothScanned);
    if (!choice.Accepted)
      choice = TScanChoice();
  }
  QString report;
  // Example: stored Scan 1 skips the day scan unless asked, runs the month scan, then saves level
  // 2. Saving after each step keeps a reached level even if a later step stops.
  if (Scan < slDaysScanned || (choice.Accepted && choice.Days)) {
    const int removed = m_days ? m_days->RemoveDuplicates() : 0;
    report += QStringLiteral("\r\nDayData.ScanDb1: %1 records have been removed.").arg(removed);
    if (Scan < slDaysScanned) {
      Scan = slDaysScanned;
      Save();
    }
  }
  if (Scan < slBothScanned || (choice.Accepted && choice.Months)) {
    const int removed = m_months ? m_months->RemoveDuplicates() : 0;
    report += QStringLiteral("\r\nMonthData.ScanDb2: %1 records have been removed.").arg(removed);
    if (Scan < slBothScanned) {
      Scan = slBothScanned;
      Save();
    }
  }
  // Automatic scans run without a message; the report only answers the dialog.
  if (choice.Accepted)
    Owner.ShowInformation(QStringLiteral("Database scan is complete.\r\n") + report);
}

void TUserData::CompactDatabase() {
  if (!Owner.AltHeldAtOpening())
    return;
  // The user's own table first, then months, days and studies, one report line each.
  const std::pair<const char *, TBaseData *> tables[] = {
      {"User data", this}, {"Month data", m_months}, {"Day data", m_days}, {"Study data", m_studies}};
  QString report;
  for (const auto &[label, wrapper] : tables) {
    const bool ok = wrapper && wrapper->CompactTable();
    report += QStringLiteral("\r\n") + QLatin1String(label) + QStringLiteral(": ") +
              (ok ? QStringLiteral("Succeeded") : QStringLiteral("Failed"));
  }
  Owner.ShowInformation(QStringLiteral("Database compaction and re-index is complete.\r\n") + report);
}
