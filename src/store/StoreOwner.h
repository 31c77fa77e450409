#pragma once

#include <QString>

class TDbConnection;

// What the Scan Database dialog gave back: whether it closed with OK, and its two ticks.
struct TScanChoice {
  bool Accepted = false;
  bool Days = false;
  bool Months = false;
};

// What the table wrappers need of the window that owns them. The user window implements it; tests
// use a recording fake. Every message, question and progress text of the record store goes
// through here, so the store never touches a widget.
class TStoreOwner {
public:
  virtual ~TStoreOwner() = default;

  // The user whose tables these are (the window's caption).
  virtual QString UserName() const = 0;
  // The window's connection: the data folder holding the table files.
  virtual TDbConnection &Connection() = 0;

  // Set once the window has met a database failure; from then on nothing loads or saves.
  virtual bool Failed() const = 0;
  // Sets Failed and lets the window go once the current event is handled.
  virtual void FailAndClose() = 0;

  // A table failure: the error icon, OK, caption "Tallyvane".
  virtual void ShowTableError(const QString &message) = 0;
  // A completed operation (the scan and compaction reports): the information icon.
  virtual void ShowInformation(const QString &message) = 0;
  // A progress text in the status bar ("Loading Day data...").
  virtual void ShowProgress(const QString &text) = 0;

  // Whether Ctrl or Alt was held down when the user was opened.
  virtual bool CtrlHeldAtOpening() const = 0;
  virtual bool AltHeldAtOpening() const = 0;
  // Shows the Scan Database dialog with the two boxes ticked as given.
  virtual TScanChoice AskScanDatabase(bool daysTicked, bool monthsTicked) = 0;
};
