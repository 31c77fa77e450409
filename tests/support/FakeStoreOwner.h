#pragma once

// A stand-in for the user window that owns the table wrappers: it records every message, progress
// text and failure in order, and answers the Scan Database dialog from a scripted choice.

#include "Engine.h"
#include "StoreOwner.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TFakeStoreOwner : public TStoreOwner {
public:
  explicit TFakeStoreOwner(const QString &dataFolder, const QString &userName = QStringLiteral("Ann"))
      : Name(userName), Conn(dataFolder) {}

  QString UserName() const override { return Name; }
  TDbConnection &Connection() override { return Conn; }
  bool Failed() const override { return IsFailed; }
  void FailAndClose() override {
    IsFailed = true;
    ++FailCount;
    Log << QStringLiteral("FailAndClose");
  }
  void ShowTableError(const QString &message) override {
    Errors << message;
    Log << QStringLiteral("error: ") + message;
  }
  void ShowInformation(const QString &message) override {
    Infos << message;
    Log << QStringLiteral("info: ") + message;
  }
  void ShowProgress(const QString &text) override {
    Progress << text;
    Log << QStringLiteral("progress: ") + text;
  }
  bool CtrlHeldAtOpening() const override { return CtrlHeld; }
  bool AltHeldAtOpening() const override { return AltHeld; }
  TScanChoice AskScanDatabase(bool daysTicked, bool monthsTicked) override {
    ScanAsked.push_back({daysTicked, monthsTicked});
    Log << QStringLiteral("ask scan: %1 %2").arg(int(daysTicked)).arg(int(monthsTicked));
    if (ScanAnswer)
      return ScanAnswer(daysTicked, monthsTicked);
    return TScanChoice{true, daysTicked, monthsTicked};
  }

  // Forgets what was recorded, keeping the settings.
  void ClearRecords() {
    Errors.clear();
    Infos.clear();
    Progress.clear();
    Log.clear();
    ScanAsked.clear();
  }

  // Settings the tests change.
  QString Name;
  TDbConnection Conn;
  bool IsFailed = false;
  bool CtrlHeld = false;
  bool AltHeld = false;
  // The dialog's answer; unset: OK with the boxes as they came.
  std::function<TScanChoice(bool daysTicked, bool monthsTicked)> ScanAnswer;

  // What happened, in order.
  int FailCount = 0;
  QStringList Errors;
  QStringList Infos;
  QStringList Progress;
  QStringList Log;
  struct TScanAsk {
    bool Days;
    bool Months;
  };
  std::vector<TScanAsk> ScanAsked;
};
