#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <typeinfo>

class QPushButton;
class QThread;
class QTimer;

// The program's own crash reporting: an exception that escapes an event handler, a call of
// std::terminate and a user-interface thread that stops answering are written to
// "bugreport.txt" in the data folder (kept below 100000 bytes), and the user chooses how to go
// on.

// What the user chose in the crash dialog.
enum class TCrashChoice { SendReport, ShowReport, Continue, Restart, Close };

// The text of a report: what happened, when, the program's version and the platform.
QString BuildBugReport(const QString &headline, const QString &details);
// Writes the report to bugreport.txt in `folder` (the data folder when empty), cut to fit below
// 100000 bytes. Returns the file's path, empty when it could not be written.
QString WriteBugReport(const QString &report, const QString &folder = QString());
inline constexpr qint64 MaxBugReportBytes = 100000;
// The mailto: link that sends a report to the maker.
QString BugReportMailLink(const QString &report);

// The dialog: "An error occurred in the application." with the five choices.
class Tfrm_CrashReport : public QDialog {
  Q_OBJECT
public:
  explicit Tfrm_CrashReport(const QString &report, QWidget *parent = nullptr);

  TCrashChoice Choice() const { return m_choice; }

  QPushButton *cmd_Send;
  QPushButton *cmd_Show;
  QPushButton *cmd_Continue;
  QPushButton *cmd_Restart;
  QPushButton *cmd_Close;

private:
  TCrashChoice m_choice = TCrashChoice::Continue;
};

// Reports an error that no part of the program handled, and carries out the user's choice.
// Returns the choice (Continue when the dialog was closed).
TCrashChoice ReportCrash(const QString &headline, const QString &details);
// Starts the program again with the same arguments and ends this copy at once.
[[noreturn]] void RestartProgram();
// Replaces what Restart and Close do (tests keep the test program running).
void SetCrashExitHandlers(std::function<void()> restart, std::function<void()> close);
// Runs before a restart or close chosen in the crash dialog, so what the person typed is stored
// before this copy ends (the main window saves the notes here). Empty: nothing to save.
void SetCrashSaveHandler(std::function<void()> save);

// Delivers an event through `deliver`; an exception escaping it is reported (ReportCrash) and the
// event counts as not handled, so the program goes on.
bool DeliverGuarded(QObject *receiver, QEvent *event, const std::function<bool()> &deliver);
// A type's name as the source spells it ("std::runtime_error"), for the report.
QString ReadableTypeName(const std::type_info &type);

// The application object of the program and of the GUI tests: it catches exceptions that
// escape event handlers, reports them, and goes on when the user continues.
class TApplication : public QApplication {
  Q_OBJECT
public:
  TApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

// Watches the user-interface thread: when it has not answered for `limitMs`, the freeze is
// written to the report file ("The application seems to be frozen."), once per freeze.
class TFreezeWatchdog {
public:
  explicit TFreezeWatchdog(int limitMs = 30000, int beatMs = 1000);
  ~TFreezeWatchdog();
  TFreezeWatchdog(const TFreezeWatchdog &) = delete;
  TFreezeWatchdog &operator=(const TFreezeWatchdog &) = delete;

  // How many freezes were reported so far.
  int FreezesReported() const { return m_reported.load(); }

private:
  std::unique_ptr<QTimer> m_beat;
  QThread *m_thread = nullptr;
  std::atomic<qint64> m_lastBeat;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_reported{0};
};

// Writes a report when std::terminate is called (an exception nobody caught outside events).
void InstallTerminateHandler();
