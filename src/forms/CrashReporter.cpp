/*
 * Handles failures that the rest of the program did not catch, building each report text with
 * BuildBugReport and saving it with WriteBugReport. Exceptions escaping event delivery pass
 * through TApplication::notify and DeliverGuarded to ReportCrash, which also shows the dialog and
 * carries out the user's choice. The terminate handler and the freeze watchdog only write the
 * file: the first then aborts, and the second runs off the user-interface thread. A Restart or
 * Close first runs the registered save handler. Replaceable handlers live in function-local
 * statics and are empty until set.
 */
#include "CrashReporter.h"

#include "Clock.h"
#include "Folders.h"
#include "Log.h"
#include "Maker.h"
#include "MessageBox.h"
#include "Version.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define TV_HAS_CXXABI 1
#endif
#include <typeinfo>

namespace {

// A function-local static exists from its first use, whatever order other statics start in.
std::function<void()> &RestartHandler() {
  static std::function<void()> handler;
  return handler;
}
std::function<void()> &CloseHandler() {
  static std::function<void()> handler;
  return handler;
}
std::function<void()> &SaveHandler() {
  static std::function<void()> handler;
  return handler;
}

// The work typed so far is stored before the program ends; a failure there must not keep the
// person's choice from being carried out.
void SaveBeforeExit() {
  // With no save handler registered there is nothing to store.
  if (!SaveHandler())
    return;
  // Swallows any exception so the chosen restart or close still happens.
  try {
    SaveHandler()();
  } catch (...) {
  }
}

qint64 MonotonicMs() {
  static QElapsedTimer timer;
  // The comma expression starts the timer once, as the language initializes a local static once
  // even across threads; the user-interface thread (the beat) and the watchdog thread both read
  // it.
  static const bool started = (timer.start(), true);
  (void)started;
  return timer.elapsed();
}

bool &Reporting() {
  // Set only while ReportCrash is building a report and showing its dialog.
  static bool reporting = false;
  return reporting;
}

} // namespace

QString BuildBugReport(const QString &headline, const QString &details) {
  QString report;
  // The report uses CRLF line ends throughout.
  report += QStringLiteral("Tallyvane - Bug Report\r\n");
  report += QStringLiteral("======================\r\n\r\n");
  report += headline + QStringLiteral("\r\n\r\n");
  report += QStringLiteral("date/time    : ") + Now().toString(Qt::ISODate) + QStringLiteral("\r\n");
  report += QStringLiteral("version      : ") + GetFileVersionText() + QStringLiteral("\r\n");
  report +=
      QStringLiteral("executable   : ") + QCoreApplication::applicationFilePath() + QStringLiteral("\r\n");
  report += QStringLiteral("system       : ") + QSysInfo::prettyProductName() + QStringLiteral(" (") +
            QSysInfo::currentCpuArchitecture() + QStringLiteral(")\r\n");
  report += QStringLiteral("Qt           : ") + QString::fromLatin1(qVersion()) + QStringLiteral("\r\n\r\n");
  if (!details.isEmpty()) {
    QString body = details;
    // First turns CRLF into LF, then every LF into CRLF, so mixed input "a\r\nb\nc" becomes
    // "a\r\nb\r\nc" without doubled CRs.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    report += body + QStringLiteral("\r\n");
  }
  // What the program logged before the failure (the store's engine messages among it).
  const QStringList log = RecentLogLines();
  if (!log.isEmpty())
    report +=
        QStringLiteral("\r\nrecent log:\r\n") + log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  return report;
}

QString WriteBugReport(const QString &report, const QString &folder) {
  // An empty folder means the data folder; if that is empty too, nothing is written and the path
  // is empty.
  const QString dir = folder.isEmpty() ? GetDataFolder() : folder;
  if (dir.isEmpty())
    return {};
  QDir().mkpath(dir);
  const QString path = QDir(dir).filePath(QStringLiteral("bugreport.txt"));
  QByteArray bytes = report.toUtf8();
  // A report of 150000 bytes is cut to MaxBugReportBytes - 1 - tail bytes and the tail is added,
  // so the file holds at most 99999 bytes.
  if (bytes.size() >= MaxBugReportBytes) {
    const QByteArray tail = QByteArrayLiteral("\r\n[report cut short]\r\n");
    bytes.truncate(MaxBugReportBytes - 1 - tail.size());
    // Do not leave half a UTF-8 sequence at the cut.
    while (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0xC0) == 0x80)
      bytes.chop(1);
    if (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0x80))
      bytes.chop(1);
    bytes += tail;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return {};
  // A short write also returns empty, though part of the file may be on disk.
  if (file.write(bytes) != bytes.size())
    return {};
  return path;
}

QString BugReportMailLink(const QString &report) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(QString::fromLatin1(tv::maker::Email));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Tallyvane - Bug Report"));
  // Mail programs take only so much in a link; the whole report is in bugreport.txt.
  query.addQueryItem(QStringLiteral("body"), report.left(1500));
  url.setQuery(query);
  // Full encoding turns the report's spaces and line breaks into percent escapes inside the link.
  return url.toString(QUrl::FullyEncoded);
}

Tfrm_CrashReport::Tfrm_CrashReport(const QString &report, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_CrashReport"));
  setWindowTitle(QStringLiteral("Tallyvane"));
  // The title bar shows only a title and a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  top->addWidget(icon, 0, Qt::AlignTop);
  auto *text = new QLabel(tr("An error occurred in the application."), this);
  text->setObjectName(QStringLiteral("lab_Message"));
  top->addWidget(text, 1);
  layout->addLayout(top);
  auto *details = new QTextEdit(this);
  details->setObjectName(QStringLiteral("rich_Report"));
  details->setReadOnly(true);
  details->setPlainText(report);
  details->setLineWrapMode(QTextEdit::NoWrap);
  details->setVisible(false);
  details->setMinimumSize(480, 220);
  layout->addWidget(details);
  auto *buttons = new QHBoxLayout;
  cmd_Send = new QPushButton(tr("send bug report"), this);
  cmd_Show = new QPushButton(tr("show bug report"), this);
  cmd_Continue = new QPushButton(tr("continue application"), this);
  cmd_Restart = new QPushButton(tr("restart application"), this);
  cmd_Close = new QPushButton(tr("close application"), this);
  cmd_Send->setObjectName(QStringLiteral("cmd_Send"));
  cmd_Show->setObjectName(QStringLiteral("cmd_Show"));
  cmd_Continue->setObjectName(QStringLiteral("cmd_Continue"));
  cmd_Restart->setObjectName(QStringLiteral("cmd_Restart"));
  cmd_Close->setObjectName(QStringLiteral("cmd_Close"));
  for (QPushButton *button : {cmd_Send, cmd_Show, cmd_Continue, cmd_Restart, cmd_Close}) {
    // With auto-default off on every button, Enter presses only Continue, the default.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  cmd_Continue->setDefault(true);
  layout->addLayout(buttons);
  // Every choice except Show stores itself and accepts. Closing the window rejects, so ReportCrash
  // keeps Continue.
  auto choose = [this](TCrashChoice choice) {
    m_choice = choice;
    accept();
  };
  connect(cmd_Send, &QPushButton::clicked, this, [choose] { choose(TCrashChoice::SendReport); });
  connect(cmd_Continue, &QPushButton::clicked, this, [choose] { choose(TCrashChoice::Continue); });
  connect(cmd_Restart, &QPushButton::clicked, this, [choose] { choose(TCrashChoice::Restart); });
  connect(cmd_Close, &QPushButton::clicked, this, [choose] { choose(TCrashChoice::Close); });
  // Showing the report keeps the dialog open, so the user can still choose how to go on.
  connect(cmd_Show, &QPushButton::clicked, this, [this, details] {
    // Show stores ShowReport without accepting; a later button replaces the choice, and closing
    // the window still counts as Continue.
    m_choice = TCrashChoice::ShowReport;
    details->setVisible(!details->isVisible());
    adjustSize();
  });
}

TCrashChoice ReportCrash(const QString &headline, const QString &details) {
  // ExecDialog runs an event loop whose events pass through notify again, so without this guard an
  // error there would open a second dialog.
  if (Reporting())
    return TCrashChoice::Continue; // an error while the dialog is up is in the same report
  Reporting() = true;
  const QString report = BuildBugReport(headline, details);
  // Written before the dialog, so the file exists even if the program dies while the dialog is up;
  // a failed write is not reported.
  WriteBugReport(report);
  TCrashChoice choice = TCrashChoice::Continue;
  {
    // The block ends the dialog before its choice is carried out.
    Tfrm_CrashReport dialog(report, QApplication::activeWindow());
    if (ExecDialog(dialog) == QDialog::Accepted)
      choice = dialog.Choice();
  }
  // Cleared before acting on the choice, so later errors are reported again.
  Reporting() = false;
  switch (choice) {
  case TCrashChoice::SendReport:
    QDesktopServices::openUrl(QUrl(BugReportMailLink(report)));
    break;
  case TCrashChoice::Restart:
    SaveBeforeExit();
    if (RestartHandler())
      RestartHandler()();
    else
      RestartProgram();
    break;
  case TCrashChoice::Close:
    SaveBeforeExit();
    if (CloseHandler())
      CloseHandler()();
    else
      std::_Exit(1);
    break;
  case TCrashChoice::ShowReport:
  case TCrashChoice::Continue:
    break;
  }
  return choice;
}

void RestartProgram() {
  QStringList arguments = QCoreApplication::arguments();
  // Drops the program path, leaving only the arguments the user passed.
  if (!arguments.isEmpty())
    arguments.removeFirst();
  // This copy ends with code 1 whether or not the new one started.
  QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
  std::_Exit(1);
}

void SetCrashExitHandlers(std::function<void()> restart, std::function<void()> close) {
  RestartHandler() = std::move(restart);
  CloseHandler() = std::move(close);
}

void SetCrashSaveHandler(std::function<void()> save) {
  SaveHandler() = std::move(save);
}

QString ReadableTypeName(const std::type_info &type) {
#ifdef TV_HAS_CXXABI
  // The compiler's own name ("St13runtime_error") spelled as in the source ("std::runtime_error").
  int status = 0;
  // The demangler allocates its result with malloc, so std::free releases it; a nonzero status
  // falls back to the raw name.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  if (status == 0 && name)
    return QString::fromLatin1(name.get());
#endif
  return QString::fromLatin1(type.name());
}

namespace {
// The type of the exception being handled, for a catch-all that has no object to ask.
QString CurrentExceptionTypeName() {
#ifdef TV_HAS_CXXABI
  // A null type means no exception is being handled.
  if (const std::type_info *type = abi::__cxa_current_exception_type())
    return ReadableTypeName(*type);
#endif
  return QStringLiteral("unknown");
}
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool DeliverGuarded(QObject *receiver, QEvent *event, const std::function<bool()> &deliver) {
  try {
    return deliver();
  } catch (const std::exception &error) {
    // Describes the receiver by class and object name, for example "QPushButton cmd_OK".
    const QString where = receiver ? QString::fromLatin1(receiver->metaObject()->className()) +
                                         QStringLiteral(" ") + receiver->objectName()
                                   : QString();
    ReportCrash(QObject::tr("An error occurred in the application."),
                QStringLiteral("exception    : ") + ReadableTypeName(typeid(error)) +
                    QStringLiteral("\r\nmessage      : ") + QString::fromLocal8Bit(error.what()) +
                    QStringLiteral("\r\nevent        : ") + QString::number(event ? int(event->type()) : 0) +
                    QStringLiteral("\r\nreceiver     : ") + where);
  } catch (...) {
    ReportCrash(QObject::tr("An error occurred in the application."),
                QStringLiteral("exception    : ") + CurrentExceptionTypeName());
  }
  // Reached only after an exception, so the event counts as not handled.
  return false;
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  return DeliverGuarded(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

TFreezeWatchdog::TFreezeWatchdog(int limitMs, int beatMs) : m_beat(std::make_unique<QTimer>()) {
  // Starting from now keeps the watchdog from seeing a freeze before the first beat.
  m_lastBeat = MonotonicMs();
  // The timer belongs to the thread that built the watchdog, and this lambda runs there, so beats
  // stop whenever that thread's event loop stalls.
  QObject::connect(m_beat.get(), &QTimer::timeout, [this] { m_lastBeat = MonotonicMs(); });
  m_beat->start(beatMs);
  // With the defaults, 30000 and 1000, the check runs every 1000 ms; with a limit of 20 and a beat
  // of 5 it runs every 10 ms, the floor.
  const int checkMs = std::max(10, std::min(beatMs, limitMs / 4));
  m_thread = QThread::create([this, limitMs, checkMs] {
    bool frozen = false;
    while (!m_stop.load()) {
      QThread::msleep(static_cast<unsigned long>(checkMs));
      const qint64 silent = MonotonicMs() - m_lastBeat.load();
      // One report per stretch of silence: frozen stays set until beats resume.
      if (silent >= limitMs && !frozen) {
        frozen = true;
        ++m_reported;
        // Only the file is written; a dialog would need the stalled thread.
        WriteBugReport(
            BuildBugReport(QStringLiteral("The application seems to be frozen."),
                           QStringLiteral("The user interface has not answered for %1 ms.").arg(silent)));
      } else if (silent < limitMs) {
        frozen = false;
      }
    }
  });
  m_thread->start();
}

TFreezeWatchdog::~TFreezeWatchdog() {
  m_stop = true;
  // The thread sees the flag within one check interval.
  m_thread->wait();
  delete m_thread;
}

void InstallTerminateHandler() {
  std::set_terminate([] {
    QString what = QStringLiteral("unknown");
    // With no active exception the report says "unknown".
    if (std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception &error) {
        what = ReadableTypeName(typeid(error)) + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
      } catch (...) {
        what = CurrentExceptionTypeName();
      }
    }
    WriteBugReport(BuildBugReport(QStringLiteral("An error occurred in the application."),
                                  QStringLiteral("terminate    : ") + what));
    // After writing the report, std::abort ends the process.
    std::abort();
  });
}
