#pragma once

#include "BaseData.h"
#include "General.h"

#include <QString>
#include <QtGlobal>

// How far the maintenance of a user's tables has come, by the numbers the User table stores: a
// level below one means that scan is still due.
enum TScanLevel : qint32 {
  slNothingScanned = 0,
  slDaysScanned = 1,
  slBothScanned = 2,
};

// The user record: password digest, maintenance level, the version that last wrote the data and
// the range kind last chosen; and the database maintenance that runs when a user is opened.
class TUserData : public TBaseData {
public:
  explicit TUserData(TStoreOwner &owner);

  QString Auth;                    // password digest; empty: no password
  TScanLevel Scan = slBothScanned; // maintenance level reached
  QString AppVer;                  // version of the program that last saved the row
  TRangeKind LastRange = rkPastTwelveMonths;

  // The other wrappers of the window, which the scans and the compaction work on. Not owned;
  // the window sets them after creating its wrappers. A wrapper left unset counts as failed.
  void SetMaintenanceTables(TBaseData *days, TBaseData *months, TBaseData *studies);

  void Clear();
  // Reads the row, then runs the scans that are due or asked for and the compaction if asked.
  void Load();
  // Reads the row only: what must be checked (the version, the password) before anything is
  // written. The scans and the compaction are for the caller to run after.
  void LoadRecord();
  // Writes the row, stamped with the running program's version and the current time.
  void Save();
  void ScanDatabase();
  void CompactDatabase();

private:
  TBaseData *m_days = nullptr;
  TBaseData *m_months = nullptr;
  TBaseData *m_studies = nullptr;
};
