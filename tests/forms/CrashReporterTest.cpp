/*
 * Exercises the crash reporter: a handler's exception caught by the event guard, the report dialog
 * and its buttons, and the report file with its size limit. It also covers the mail link, the
 * restart and close choices, the freeze watchdog and the log lines carried in a report. The
 * fixture points the data folder at a temporary folder, where the report file is written. It also
 * installs a dialog handler that records each dialog's object name, message and button texts, then
 * presses Continue, so no dialog waits for a person. TearDown removes the handler and restores the
 * configuration.
 */
#include "CrashReporter.h"

#include "ConfigClass.h"
#include "Log.h"
#include "MessageBox.h"
#include "TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

// A widget whose handler fails the way an unforeseen fault would.
class TFaultyWidget : public QObject {
public:
  int handled = 0;

protected:
  // Counts each user event before throwing, so a test can tell the handler ran before the fault.
  bool event(QEvent *event) override {
    if (event->type() == QEvent::User) {
      ++handled;
      throw std::runtime_error("table cursor lost");
    }
    return QObject::event(event);
  }
};

class CrashReporter : public ::testing::Test {
protected:
  void SetUp() override {
    m_saved = Config;
    Config.DataFolder = m_data.path();
    // Any dialog other than the report is rejected; for the report the handler returns the result
    // Continue left on it.
    SetDialogHandler([this](QDialog &dialog) {
      Seen.append(dialog.objectName());
      auto *report = dynamic_cast<Tfrm_CrashReport *>(&dialog);
      if (!report)
        return int(QDialog::Rejected);
      Texts.append(report->findChild<QWidget *>(QStringLiteral("lab_Message"))->property("text").toString());
      Buttons.clear();
      for (QPushButton *button : report->findChildren<QPushButton *>())
        Buttons.append(button->text());
      report->cmd_Continue->click();
      return report->result();
    });
  }
  void TearDown() override {
    SetDialogHandler({});
    Config = m_saved;
  }
  QString ReportPath() const { return m_data.file(QStringLiteral("bugreport.txt")); }

  TTempFolder m_data;
  QStringList Seen;
  QStringList Texts;
  QStringList Buttons;

private:
  TConfig m_saved;
};

} // namespace

TEST_F(CrashReporter, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn) {
  TFaultyWidget faulty;
  QEvent event(QEvent::User);
  // The application object of the program and the tests runs every event through this guard.
  EXPECT_FALSE(DeliverGuarded(&faulty, &event, [&] { return QApplication::sendEvent(&faulty, &event); }));
  EXPECT_EQ(faulty.handled, 1);
  EXPECT_EQ(Seen, QStringList{QStringLiteral("frm_CrashReport")});
  EXPECT_EQ(Texts, QStringList{QStringLiteral("An error occurred in the application.")});
  EXPECT_EQ(Buttons,
            (QStringList{QStringLiteral("send bug report"), QStringLiteral("show bug report"),
                         QStringLiteral("continue application"), QStringLiteral("restart application"),
                         QStringLiteral("close application")}));
  const QByteArray report = ReadTestFile(ReportPath());
  EXPECT_TRUE(report.contains("An error occurred in the application."));
  EXPECT_TRUE(report.contains("table cursor lost"));
  EXPECT_TRUE(report.contains("\r\n"));

  // The program goes on: the next event is handled as usual.
  QEvent again(QEvent::User);
  EXPECT_FALSE(DeliverGuarded(&faulty, &again, [&] { return QApplication::sendEvent(&faulty, &again); }));
  EXPECT_EQ(faulty.handled, 2);
  // A 1 ms timer firing within two seconds shows the event loop still runs after the report.
  QTimer timer;
  bool fired = false;
  QObject::connect(&timer, &QTimer::timeout, [&fired] { fired = true; });
  timer.start(1);
  EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 2000));
}

namespace tv_test {
// An exception of the program's own, in a namespace, not derived from std::exception.
struct TTableLost {};
} // namespace tv_test

TEST_F(CrashReporter, TheReportNamesTheExceptionsTypeAsTheSourceSpellsIt) {
  QObject receiver;
  // Each case pairs a fault with the report line it must produce. Standard exceptions appear by
  // their qualified name, the test's own type with its namespace, and a thrown int as int. The
  // first two include CRLF, so nothing may follow the name on that line.
  const std::pair<std::function<void()>, const char *> cases[] = {
      {[] { throw std::runtime_error("table cursor lost"); }, "exception    : std::runtime_error\r\n"},
      {[] { throw std::out_of_range("day 32"); }, "exception    : std::out_of_range\r\n"},
      {[] { throw tv_test::TTableLost(); }, "exception    : tv_test::TTableLost"},
      {[] { throw 42; }, "exception    : int"},
  };
  for (const auto &[fault, line] : cases) {
    SCOPED_TRACE(line);
    // The report is removed before each case, so the check reads only this case's report.
    QFile::remove(ReportPath());
    QEvent event(QEvent::User);
    EXPECT_FALSE(DeliverGuarded(&receiver, &event, [&fault] {
      fault();
      return true;
    }));
    const QByteArray report = ReadTestFile(ReportPath());
    EXPECT_TRUE(report.contains(line)) << report.constData();
  }
}

TEST_F(CrashReporter, ReportFileStaysBelowItsLimit) {
  // 300000 characters of detail exceed the limit. The written file must end below
  // MaxBugReportBytes yet within 100 bytes of it, so the cut keeps nearly all it may.
  const QString huge(300000, QLatin1Char('x'));
  const QString path =
      WriteBugReport(BuildBugReport(QStringLiteral("An error occurred in the application."), huge));
  ASSERT_EQ(path, ReportPath());
  EXPECT_LT(QFile(path).size(), MaxBugReportBytes);
  EXPECT_GT(QFile(path).size(), MaxBugReportBytes - 100);
}

TEST_F(CrashReporter, MailLinkGoesToTheMakerWithTheSubject) {
  const QUrl url(BugReportMailLink(QStringLiteral("report text")));
  EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
  EXPECT_TRUE(url.path().contains(QLatin1Char('@')));
  // The subject is compared fully decoded, so percent-encoding in the link does not matter.
  EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            QStringLiteral("Tallyvane - Bug Report"));
}

TEST_F(CrashReporter, ChoicesToRestartOrCloseAreCarriedOut) {
  int restarts = 0, closes = 0;
  // The handlers only count calls. Each report presses a different button in turn, so Restart and
  // Close must each run once and Continue neither.
  SetCrashExitHandlers([&restarts] { ++restarts; }, [&closes] { ++closes; });
  for (const char *button : {"cmd_Restart", "cmd_Close", "cmd_Continue"}) {
    SetDialogHandler([button](QDialog &dialog) {
      dialog.findChild<QPushButton *>(QString::fromLatin1(button))->click();
      return dialog.result();
    });
    ReportCrash(QStringLiteral("An error occurred in the application."), QString());
  }
  SetCrashExitHandlers({}, {});
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(closes, 1);
}

TEST_F(CrashReporter, AFrozenInterfaceIsWrittenToTheReport) {
  // While this thread serves events (qWait) no freeze is reported. Blocking it for 450 ms yields
  // exactly one report naming the freeze, and once events flow again no second report follows.
  TFreezeWatchdog watchdog(200, 20);
  QTest::qWait(100);
  EXPECT_EQ(watchdog.FreezesReported(), 0);
  QThread::msleep(450); // the interface thread does not answer
  EXPECT_EQ(watchdog.FreezesReported(), 1);
  EXPECT_TRUE(ReadTestFile(ReportPath()).contains("The application seems to be frozen."));
  QTest::qWait(100); // answering again ends the freeze; nothing more is reported
  EXPECT_EQ(watchdog.FreezesReported(), 1);
}

TEST(CrashReport, CarriesTheLatestLogLines) {
  // The recorder keeps log lines, so BuildBugReport can append them after a "recent log:" header.
  // The warning must appear after that header, prefixed by its category name.
  InstallLogRecorder();
  qCWarning(lcStore) << "Days: database disk image is malformed";
  const QString report = BuildBugReport(QStringLiteral("An error occurred in the application."), QString());
  const qsizetype log = report.indexOf(QStringLiteral("recent log:\r\n"));
  ASSERT_GE(log, 0) << report.toStdString();
  EXPECT_GT(report.indexOf(QStringLiteral("tallyvane.store: Days: database disk image is malformed"), log),
            log)
      << report.toStdString();
}
