#pragma once

#include "StoreOwner.h"

#include <QString>

// What a user's session must ask of the person at the screen: the messages and progress texts of
// the record store, its Scan Database question, and the two questions of opening a user. The
// user window implements it; tests answer it with a recording fake.
class TSessionOwner {
public:
  virtual ~TSessionOwner() = default;

  // A table failure: the error icon, OK, caption "Tallyvane".
  virtual void ShowTableError(const QString &message) = 0;
  // A completed operation (the scan and compaction reports).
  virtual void ShowInformation(const QString &message) = 0;
  // A progress text in the status bar ("Loading Day data...").
  virtual void ShowProgress(const QString &text) = 0;
  // Shows the Scan Database dialog with the two boxes ticked as given.
  virtual TScanChoice AskScanDatabase(bool daysTicked, bool monthsTicked) = 0;

  // The user's data was written by a newer version (appVer); it stays closed.
  virtual void ShowNewerVersion(const QString &appVer) = 0;
  // Asks for the user's password against the stored digest; true when it was given.
  virtual bool AskPassword(const QString &userName, const QString &auth) = 0;
};
