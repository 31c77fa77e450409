#pragma once

#include "Engine.h"
#include "StoreOwner.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// Writes `users` users with `years` years of plausible records each (ending with the current
// month) into a data folder, through the table wrappers themselves. Returns the user names, or
// an empty list, with the reason on stderr, when a table failed or the folder already holds one
// of the users.
QStringList GenerateData(const QString &folder, int users, int years, unsigned seed = 1);

// Stands in for the user window when records are written or read without one: table failures go
// to stderr.
class TBatchOwner : public TStoreOwner {
public:
  TBatchOwner(const QString &folder, const QString &user) : m_name(user), m_conn(folder) {}

  QString UserName() const override { return m_name; }
  TDbConnection &Connection() override { return m_conn; }
  bool Failed() const override { return m_failed; }
  void FailAndClose() override { m_failed = true; }
  void ShowTableError(const QString &message) override { QTextStream(stderr) << message << '\n'; }
  void ShowInformation(const QString &) override {}
  void ShowProgress(const QString &) override {}
  bool CtrlHeldAtOpening() const override { return false; }
  bool AltHeldAtOpening() const override { return false; }
  TScanChoice AskScanDatabase(bool, bool) override { return {}; }

private:
  QString m_name;
  TDbConnection m_conn;
  bool m_failed = false;
};
