// Notes typed into a user window reach the Months table however the program ends: quit, a
// session manager's commit request, the crash dialog's restart or close, and SIGTERM or SIGINT
// sent to a real running copy.

#include "CrashReporter.h"
#include "Engine.h"
#include "MainTestFixture.h"
#include "ShutdownSignals.h"
#include "User.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

const QString TypedText = QStringLiteral("Typed and not yet saved");

// The notes of every row of a user's Months table, read from the file itself.
QStringList StoredNotes(const QString &folder, const QString &user) {
  QStringList notes;
  TDbTable table(folder + QLatin1Char('/') + user + QStringLiteral(" (Months).adt"),
                 QStringLiteral("Months"));
  TDbQuery query(table, QStringLiteral("SELECT Notes FROM %1").arg(table.QuotedName()));
  while (query.Next())
    notes.append(query.Text(0));
  return notes;
}

// Types into the notes of an open user window, as the keyboard would.
void TypeNotes(Tfrm_User *user, const QString &text) {
  ASSERT_NE(user, nullptr);
  ShowUserTab(user, "tab_Notes");
  QTextEdit *notes = UserNotes(user);
  ASSERT_NE(notes, nullptr);
  QTest::keyClicks(notes, text);
  ASSERT_EQ(notes->toPlainText(), text);
}

void Say(const char *line) {
  std::fputs(line, stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

} // namespace

class TypedNotes : public TMainFixture {
protected:
  // The user open in the main window, with notes typed that are not stored yet.
  void OpenWithTypedNotes(const QString &name) {
    ASSERT_TRUE(Main().OpenUserWindow(name));
    TypeNotes(Main().FindUserWindow(name), TypedText);
    EXPECT_FALSE(StoredNotes(m_data.path(), name).contains(TypedText));
  }
};

TEST_F(TypedNotes, AreSavedOnQuitCommitRequestAndCrashDialogExit) {
  int restarts = 0, closes = 0;
  SetCrashExitHandlers([&restarts] { ++restarts; }, [&closes] { ++closes; });
  const auto crashChoice = [this](const char *button) {
    return [this, button] {
      AnswerDialog<Tfrm_CrashReport>([button](Tfrm_CrashReport &dialog) {
        dialog.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        return dialog.result();
      });
      ReportCrash(QStringLiteral("An error occurred in the application."), QString());
    };
  };
  const struct {
    const char *user;
    std::function<void()> end;
  } cases[] = {
      {"Commit", [this] { Main().CommitData(); }},
      {"Restart", crashChoice("cmd_Restart")},
      {"Close", crashChoice("cmd_Close")},
      {"Quit", [this] { Command("act_File_Exit")->trigger(); }}, // last: the main window closes
  };
  StartMain();
  for (const auto &c : cases) {
    const QString user = QString::fromLatin1(c.user);
    SCOPED_TRACE(c.user);
    OpenWithTypedNotes(user);
    ASSERT_TRUE(Messages.empty()) << MessageTexts().join(QLatin1Char(' ')).toStdString();
    c.end();
    EXPECT_TRUE(StoredNotes(m_data.path(), user).contains(TypedText));
    EXPECT_TRUE(Messages.empty());
  }
  SetCrashExitHandlers({}, {});
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(closes, 1);
}

TEST_F(TypedNotes, AFailedSaveOnQuitIsShown) {
  StartMain();
  OpenWithTypedNotes(QStringLiteral("Ann"));
  // The Months table is no database any more: the save cannot happen, and the person is told.
  ASSERT_TRUE(WriteTestFile(m_data.file(QStringLiteral("Ann (Months).adt")), QByteArray(4096, 'x')));
  Command("act_File_Exit")->trigger();
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(Messages[0].text.contains(QStringLiteral("Ann (Months)"))) << Messages[0].text.toStdString();
}

// The other side of the signal test: a copy of the program started by the test below runs until
// a signal ends it. Skipped when run on its own.
class SignalledProgram : public TypedNotes {};

TEST_F(SignalledProgram, RunsUntilASignalArrives) {
  const QString mode = qEnvironmentVariable("TV_SIGNAL_CHILD");
  if (mode.isEmpty())
    GTEST_SKIP() << "started by TypedNotes.AreSavedOnSigtermAndSigint";
  Config.DataFolder = qEnvironmentVariable("TV_SIGNAL_DATA");
  StartMain();
  ASSERT_TRUE(Main().OpenUserWindow(QStringLiteral("Ann")));
  Tfrm_User *ann = Main().FindUserWindow(QStringLiteral("Ann"));
  TypeNotes(ann, TypedText);
  TShutdownSignals shutdownSignals;
  ASSERT_TRUE(shutdownSignals.Installed());
  QObject::connect(&shutdownSignals, &TShutdownSignals::shutdownRequested, &Main(), &Tfrm_Main::ShutDown);
  if (mode == QLatin1String("dialog")) {
    // A modal dialog of the user window is open when the signal comes.
    QTimer::singleShot(0, ann, [ann] {
      QDialog dialog(ann);
      QTimer::singleShot(0, &dialog, [] { Say("READY"); });
      dialog.exec();
    });
  } else {
    QTimer::singleShot(0, [] { Say("READY"); });
  }
  QApplication::exec();
  Say("ENDED");
}

TEST_F(TypedNotes, AreSavedOnSigtermAndSigint) {
  struct TCase {
    int signal;
    const char *mode;
  };
  for (const TCase &c : {TCase{SIGTERM, "plain"}, TCase{SIGINT, "plain"}, TCase{SIGTERM, "dialog"}}) {
    SCOPED_TRACE(testing::Message() << "signal " << c.signal << ", " << c.mode);
    TTempFolder data;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TV_SIGNAL_CHILD"), QString::fromLatin1(c.mode));
    environment.insert(QStringLiteral("TV_SIGNAL_DATA"), data.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SignalledProgram.RunsUntilASignalArrives")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray output;
    QDeadlineTimer deadline(60000);
    while (!output.contains("READY") && !deadline.hasExpired() && program.state() == QProcess::Running) {
      program.waitForReadyRead(500);
      output += program.readAll();
    }
    ASSERT_TRUE(output.contains("READY")) << output.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
    ASSERT_TRUE(program.waitForFinished(60000));
    output += program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("ENDED")) << output.toStdString();
    EXPECT_TRUE(StoredNotes(data.path(), QStringLiteral("Ann")).contains(TypedText));
  }
}
