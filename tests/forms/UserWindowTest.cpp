/*
 * Drives the user window end to end against real tables in a temporary folder: the fixture opens
 * Tfrm_User as the main window would, then tests work its tabs, toolbars, spins and panel links
 * and check both the widgets and the rows written. All message boxes, dialogs, beeps and key
 * states go through handlers the fixture installs. A test answers a dialog by setting onDialog,
 * usually through Answer, and reads back what was said from messages. Month spins count months
 * from January 1970 as 0, and the clock fixes today as 15 March 2011, so the shown month starts at
 * index 494. Table failures are made by a trigger that aborts inserts, or by TTableAway, which
 * puts a folder where a table file was.
 */
#include "Clock.h"
#include "ConfigClass.h"
#include "Day.h"
#include "DayData.h"
#include "Engine.h"
#include "General.h"
#include "GuiGeneral.h"
#include "HtmlPanel.h"
#include "HtmlTree.h"
#include "MessageBox.h"
#include "MonthData.h"
#include "MonthlyGoal.h"
// The prompt's unit shares its name with the common password routines, which come first on the
// test's include path.
#include "CalendarTab.h"
#include "ManageStudiesTab.h"
#include "NotesTab.h"
#include "Password.h"
#include "ScanDb.h"
#include "SelectMonth.h"
#include "SpinMonth.h"
#include "Study.h"
#include "StudyData.h"
#include "TestSupport.h"
#include "User.h"
#include "UserData.h"
#include "UserSession.h"
#include "UserToolbars.h"
#include "Version.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The exact question the partial-hour transfer asks, with its CRLF line breaks, compared whole
// against the recorded message.
const QString TransferQuestion = QStringLiteral(
    "Be sure you have recorded all of your time for the previous month before transferring the "
    "partial hour!\r\n\r\nAre you certain you want to transfer the partial hour right now?");

// A user window test: a temporary data folder, a fixed day (15 March 2011), English month names,
// and every message box, dialog and beep answered or recorded here.
class UserWindowTest : public ::testing::Test {
protected:
  // The locale and clock overrides are made when the fixture is constructed, before SetUp, so they
  // hold for the whole test, window creation included.
  UserWindowTest()
      : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)),
        m_clock(QDateTime(QDate(2011, 3, 15), QTime(10, 0))) {}

  void SetUp() override {
    // The global Config is copied so TearDown can restore it; changes a test makes, such as
    // ShowDeleted, do not reach the next test.
    m_savedConfig = Config;
    Config.DataFolder = m_folder.path();
    Config.ShowDeleted = false;
    // The last month the spins reach: (2011 + 5 - 1970) * 12 + 11 = 563, December 2016.
    Config.MaxMonthIndex = (2011 + 5 - 1970) * 12 + 11;
    // Every message is recorded. Questions get the test's current answer (Yes unless a test
    // changes it), and all other boxes report Ok.
    SetMessageBoxHandler([this](const TMessageRecord &m) {
      messages.append(m);
      return m.icon == QMessageBox::Question ? answer : QMessageBox::Ok;
    });
    // Each dialog run is counted, then handed to onDialog; with none set it is rejected.
    SetDialogHandler([this](QDialog &dialog) {
      ++dialogsShown;
      return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
    });
    SetBeepHandler([this] { ++beeps; });
  }

  void TearDown() override {
    // window is a QPointer, so if the window has already gone through a deferred delete this
    // deletes null and does nothing.
    delete window.data();
    SetMessageBoxHandler({});
    SetDialogHandler({});
    SetBeepHandler({});
    // The key state is reset so that a Ctrl or Alt held for one opening does not reach the next
    // test.
    SetKeyStateForTesting({});
    Config = m_savedConfig;
  }

  // Opens the user the way the main window does; the window stays alive only when it opened.
  bool Open(const QString &name = QStringLiteral("Ann")) {
    // Any earlier window goes first, so at most one user window is alive. A window that fails to
    // load, or loads but is marked failed, is deleted at once and window stays null.
    delete window.data();
    auto *w = new Tfrm_User(name);
    const bool opened = w->LoadUser();
    if (!opened || w->Failed()) {
      delete w;
      return false;
    }
    window = w;
    return true;
  }

  void Close() { delete window.data(); }

  // Each user's table file is named from the user and the kind, for example "Ann (Months)", and is
  // resolved through a connection on the data folder.
  QString TablePath(const QString &kind, const QString &name = QStringLiteral("Ann")) const {
    return TDbConnection(m_folder.path())
        .TableFilePath(name + QStringLiteral(" (") + kind + QLatin1Char(')'));
  }

  // Rows of a table, in the order of the SQL given after the table name.
  QList<QVariantMap> Rows(const QString &kind, const QString &tail = QString(),
                          const QVariantList &params = {}) {
    TDbTable table(TablePath(kind), kind);
    // tail is appended after the quoted table name, so it may hold WHERE and ORDER BY clauses,
    // with ?1-style parameters taken from params.
    TDbQuery query(table, QStringLiteral("SELECT * FROM ") + table.QuotedName() + tail, params);
    QList<QVariantMap> rows;
    while (query.Next()) {
      QVariantMap row;
      for (const QString &column : table.Columns())
        row.insert(column, query.Value(column));
      rows.append(row);
    }
    return rows;
  }

  // Month rows are keyed by the first day of the month; an empty map means there is no row for
  // that month.
  QVariantMap MonthRow(const QDate &first) {
    const auto rows = Rows(QStringLiteral("Months"), QStringLiteral(" WHERE Date = ?1"), {first});
    return rows.isEmpty() ? QVariantMap() : rows.first();
  }

  void ExecOn(const QString &kind, const QString &sqlTail, const QVariantList &params) {
    TDbTable table(TablePath(kind), kind);
    // %1 in sqlTail becomes the quoted table name, so the statement runs on the file that
    // TablePath finds.
    table.Exec(sqlTail.arg(table.QuotedName()), params);
  }

  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto &m : messages)
      texts.append(m.text);
    return texts;
  }

  // Records a day of the shown month through the session, as the day dialog does.
  void RecordDay(int day, int hours, int minutes, const QString &studies = QString()) {
    TDay d;
    d.Hours = hours;
    d.Minutes = minutes;
    d.Studies = studies;
    // Shown().Day(day) places the day in the month on screen, so callers jump to a month before
    // recording in it.
    Session().SaveDay(Shown().Day(day), d);
  }

  // The window's parts, found by their names as a person finds them by their look.
  template <class T = QWidget> T *Find(const char *name) const {
    // A missing widget is reported as a failure with its name, and the null is still returned to
    // the caller.
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  TUserSession &Session() const { return window->Session(); }
  TMonth Shown() const { return Session().Shown(); }
  TMonthToolbar *MonthBar() const { return Find<TMonthToolbar>("toolbar_Month"); }
  TRangeToolbar *RangeBar() const { return Find<TRangeToolbar>("toolbar_Range"); }
  TCalendarTab *CalendarTab() const { return Find<TCalendarTab>("tab_Calendar"); }
  TManageStudiesTab *ManageTab() const { return Find<TManageStudiesTab>("tab_ManageStudies"); }
  QTabWidget *Tabs() const { return Find<QTabWidget>("page_Control"); }
  QTextEdit *Notes() const { return Find<QTextEdit>("rich_Notes"); }
  TMonthSpin *Spin(const char *name = "spin_CalMonth") const { return Find<TMonthSpin>(name); }
  TCaptionPanel *Caption(const char *name = "pan_CalMonth") const { return Find<TCaptionPanel>(name); }
  THtmlPanel *Panel(const char *name) const { return Find<THtmlPanel>(name); }
  QAction *Action(const char *name) const { return Find<QAction>(name); }
  THtmlTree *ManageTree() const { return Find<THtmlTree>("tree_ManageStudies"); }
  // A month as the spins count them, from January 1970.
  static TMonth SpinMonth(int index) {
    TMonth month;
    IndexToMonth(index, month.Year, month.Month);
    return month;
  }

  // Answers the dialogs of one kind with `reply`; any other dialog is cancelled.
  template <class Dialog> void Answer(std::function<int(Dialog *)> reply) {
    // The reply runs only for a dialog of class Dialog; any other dialog shown, such as a nested
    // prompt, is rejected.
    onDialog = [reply](QDialog &shown) {
      auto *dialog = qobject_cast<Dialog *>(&shown);
      return dialog ? reply(dialog) : int(QDialog::Rejected);
    };
  }

  // QPointer becomes null by itself when the window is deleted, which is how tests observe a
  // deferred close.
  QPointer<Tfrm_User> window;
  QList<TMessageRecord> messages;
  // The answer given to question message boxes; tests set it before triggering a question.
  QMessageBox::StandardButton answer = QMessageBox::Yes;
  // Called for every dialog run; replaced per test, either through Answer or directly.
  std::function<int(QDialog &)> onDialog;
  int dialogsShown = 0;
  int beeps = 0;

private:
  TLocaleOverride m_locale;
  TClockOverride m_clock;
  TTempFolder m_folder;
  TConfig m_savedConfig;
};

TEST_F(UserWindowTest, NewUserOpensOnThisMonthWithNothingRecorded) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Ann"));
  EXPECT_EQ(window->UserName(), QStringLiteral("Ann"));
  EXPECT_TRUE(window->Unlocked());
  EXPECT_EQ(Shown().Year, 2011);
  EXPECT_EQ(Shown().Month, 3);
  EXPECT_EQ(Caption()->text(), QStringLiteral("March 2011"));
  // Spin tags are month indices from January 1970: (2011 - 1970) * 12 + 2 = 494 for March 2011.
  EXPECT_EQ(Spin()->Tag(), (2011 - 1970) * 12 + 2);
  EXPECT_FALSE(MonthBar()->isHidden());
  EXPECT_TRUE(RangeBar()->isHidden());
  EXPECT_FALSE(Tabs()->isHidden());
  EXPECT_EQ(Tabs()->count(), 7);
  EXPECT_TRUE(messages.isEmpty()) << MessageTexts().join(QLatin1Char('\n')).toStdString();

  // Loading again asks nothing and reads nothing.
  window->JumpToMonth(1);
  EXPECT_TRUE(window->LoadUser());
  EXPECT_EQ(Shown().Month, 4);
  window->JumpToMonth(0);

  // The popup handler sets the check marks and enablement. With no recorded days, the first and
  // last recorded items are disabled.
  MonthBar()->mnu_JumpPopup();
  EXPECT_TRUE(Action("act_Jump_This_Month")->isChecked());
  EXPECT_FALSE(Action("act_Jump_Next_Month")->isChecked());
  EXPECT_FALSE(Action("act_Jump_First_Recorded_Month")->isEnabled());
  EXPECT_FALSE(Action("act_Jump_Last_Recorded_Month")->isEnabled());

  // The range of the user record (past twelve months) is applied, and the opening stamps the row.
  EXPECT_EQ(Caption("pan_RangeMonth1")->text(), QStringLiteral("April 2010"));
  EXPECT_EQ(Caption("pan_RangeMonth2")->text(), QStringLiteral("March 2011"));
  // Opening writes the single User row, stamping the running version as AppVer, with LastRange 0.
  const auto users = Rows(QStringLiteral("User"));
  ASSERT_EQ(users.size(), 1);
  EXPECT_EQ(users[0].value(QStringLiteral("AppVer")).toString(), GetFileVersionText());
  EXPECT_EQ(users[0].value(QStringLiteral("LastRange")).toInt(), 0);
}

TEST_F(UserWindowTest, JumpMenuFollowsTheShownMonthAndTheRecordedSpan) {
  ASSERT_TRUE(Open());
  // JumpToMonth(2) shows February 2011, the month before today, so the day is recorded there.
  // JumpToMonth(1) then shows April, the next month.
  window->JumpToMonth(2);
  RecordDay(4, 1, 0);
  window->JumpToMonth(1);
  EXPECT_EQ(Shown().Month, 4);
  MonthBar()->mnu_JumpPopup();
  EXPECT_TRUE(Action("act_Jump_Next_Month")->isChecked());
  EXPECT_TRUE(Action("act_Jump_First_Recorded_Month")->isEnabled());

  Action("act_Jump_First_Recorded_Month")->trigger();
  EXPECT_EQ(Shown().Year, 2011);
  EXPECT_EQ(Shown().Month, 2);
  MonthBar()->mnu_JumpPopup();
  // February is both last month and the first recorded month: the earlier item wins.
  EXPECT_TRUE(Action("act_Jump_Last_Month")->isChecked());
  EXPECT_FALSE(Action("act_Jump_First_Recorded_Month")->isChecked());

  // June 2005 matches no jump item, so no item stays checked.
  MonthBar()->CalendarMonthChanged({2005, 6});
  MonthBar()->mnu_JumpPopup();
  for (QAction *action : Find<QActionGroup>("grp_Jump")->actions())
    EXPECT_FALSE(action->isChecked()) << action->objectName().toStdString();
}

TEST_F(UserWindowTest, SpinArrowsStopAtTheEndsWithABeep) {
  ASSERT_TRUE(Open());
  const struct {
    const char *what;
    int year, month;
    bool upArrow;
    int expectedTag;
    int expectedBeeps;
  } cases[] = {
      {"earlier from January 1970", 1970, 1, true, 0, 1},
      {"later from the last month", 2016, 12, false, Config.MaxMonthIndex, 1},
      {"earlier from February 1970", 1970, 2, true, 0, 0},
      {"later from November 2016", 2016, 11, false, Config.MaxMonthIndex, 0},
  };
  // Each case shows the given month, then clicks one arrow; the up arrow goes earlier. Only a
  // click past January 1970 (index 0) or past December 2016 (MaxMonthIndex) beeps and stays put;
  // the other cases move one month, onto 0 or MaxMonthIndex.
  for (const auto &c : cases) {
    MonthBar()->CalendarMonthChanged({c.year, c.month});
    beeps = 0;
    (c.upArrow ? Spin()->UpButton() : Spin()->DownButton())->click();
    EXPECT_EQ(beeps, c.expectedBeeps) << c.what;
    EXPECT_EQ(Spin()->Tag(), c.expectedTag) << c.what;
    // The shown month and the caption must follow the spin's tag, whether or not it moved.
    const TMonth month = SpinMonth(Spin()->Tag());
    EXPECT_EQ(Shown(), month) << c.what;
    EXPECT_EQ(Caption()->text(), MonthCaption(month.Year, month.Month)) << c.what;
  }
}

TEST_F(UserWindowTest, CalendarPanelTakesTheColourOfItsCaptions) {
  ASSERT_TRUE(Open());
  window->resize(820, 560);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  const QImage page = Tabs()->grab().toImage();
  // The margin around the grid and the month caption beside its centred text: one colour, so
  // the captions do not stand out as a band on the tab page.
  const QPoint margin = Find("pan_Calendar")->mapTo(Tabs(), QPoint(3, 3));
  const QPoint caption = Find("pan_Calendar")->mapTo(Tabs(), QPoint(12, 12));
  // Colours are compared by name, so only equality matters, not any particular colour.
  EXPECT_EQ(page.pixelColor(margin).name().toStdString(), page.pixelColor(caption).name().toStdString());
}

TEST_F(UserWindowTest, NotesStayWithTheirMonth) {
  ASSERT_TRUE(Open());
  Tabs()->setCurrentIndex(1);
  // The tab in the typed text goes into the notes as a character, as the expected text shows,
  // instead of moving focus.
  QTest::keyClicks(Notes(), QStringLiteral("Call Eva\tabout Tuesday"));
  // The down arrow moves a month later, to April. April has no notes, and coming back shows
  // March's again, so notes are kept per month.
  Spin()->DownButton()->click();
  EXPECT_EQ(Shown().Month, 4);
  EXPECT_TRUE(Notes()->toPlainText().isEmpty());
  Spin()->UpButton()->click();
  EXPECT_EQ(Notes()->toPlainText(), QStringLiteral("Call Eva\tabout Tuesday"));

  // Typed again and closed without changing month: the close saves them.
  Notes()->setPlainText(QStringLiteral("Second line"));
  Close();
  EXPECT_EQ(MonthRow(QDate(2011, 3, 1)).value(QStringLiteral("Notes")).toString(),
            QStringLiteral("Second line"));
  ASSERT_TRUE(Open());
  EXPECT_EQ(Notes()->toPlainText(), QStringLiteral("Second line"));
}

TEST_F(UserWindowTest, NotesHoldAtMostThirtyThousandCharacters) {
  ASSERT_TRUE(Open());
  // Text over the limit is cut to MaxNotesLength, both in the editor and in the session's month
  // data.
  Notes()->setPlainText(QString(TNotesTab::MaxNotesLength + 5, QLatin1Char('x')));
  EXPECT_EQ(Notes()->toPlainText().size(), TNotesTab::MaxNotesLength);
  EXPECT_EQ(Session().MonthData().Notes.size(), TNotesTab::MaxNotesLength);

  // Input in the middle of full notes keeps only what fits and never pushes out the notes' end.
  const auto notes = [](int middle) -> QString {
    return QStringLiteral("a") + QString(middle, QLatin1Char('x')) + QStringLiteral("Z");
  };
  // notes(full) is 'a' + (MaxNotesLength - 2) x's + 'Z', exactly MaxNotesLength characters;
  // notes(full - 1) leaves one place free and notes(full - 3) leaves three.
  const int full = TNotesTab::MaxNotesLength - 2;
  const struct {
    const char *what;
    QString before;
    const char *typed; // typed key by key
    const char *pasted;
    QString after;
    int beeps;
  } cases[] = {
      {"typed into full notes", notes(full), "QW", nullptr, notes(full), 2},
      {"pasted into notes one short of full", notes(full - 1), nullptr, "123",
       QStringLiteral("a1") + QString(full - 1, QLatin1Char('x')) + QStringLiteral("Z"), 1},
      {"pasted where it fits", notes(full - 3), nullptr, "123",
       QStringLiteral("a123") + QString(full - 3, QLatin1Char('x')) + QStringLiteral("Z"), 0},
  };
  // The cursor is put after the leading 'a' so that input lands in the middle. Each refused
  // character beeps once: two typed keys into full notes give two beeps, and a paste of three into
  // one free place keeps only '1' and beeps once.
  for (const auto &c : cases) {
    Notes()->setPlainText(c.before);
    QTextCursor cursor = Notes()->textCursor();
    cursor.setPosition(1);
    Notes()->setTextCursor(cursor);
    beeps = 0;
    if (c.typed)
      QTest::keyClicks(Notes(), QString::fromLatin1(c.typed));
    else
      Notes()->insertPlainText(QString::fromLatin1(c.pasted));
    EXPECT_EQ(Notes()->toPlainText().size(), c.after.size()) << c.what;
    EXPECT_TRUE(Notes()->toPlainText() == c.after) << c.what;
    EXPECT_TRUE(Session().MonthData().Notes == c.after) << c.what;
    EXPECT_EQ(beeps, c.beeps) << c.what;
  }
}

TEST_F(UserWindowTest, DataOfANewerVersionIsRefused) {
  ASSERT_TRUE(Open());
  Close();
  const struct {
    const char *stored;
    bool opens;
  } cases[] = {{"9999.0.0.0", false}, {"", true}, {"0.0.0.1", true}, {"current", true}};
  for (const auto &c : cases) {
    // "current" is replaced by the running version. A newer stored version refuses to open, while
    // empty, older and equal versions open and are restamped.
    const QString stored = QString::fromLatin1(c.stored) == QLatin1String("current")
                               ? GetFileVersionText()
                               : QString::fromLatin1(c.stored);
    // Modified is set to a known old value so the refused case can check that opening wrote
    // nothing.
    ExecOn(QStringLiteral("User"), QStringLiteral("UPDATE %1 SET AppVer = ?1, Modified = ?2"),
           {stored, QStringLiteral("2000-01-01 00:00:00")});
    messages.clear();
    const auto monthsBefore = Rows(QStringLiteral("Months"));
    EXPECT_EQ(Open(), c.opens) << c.stored;
    Close();
    const QVariantMap row = Rows(QStringLiteral("User")).value(0);
    if (c.opens) {
      EXPECT_TRUE(messages.isEmpty()) << c.stored;
      EXPECT_EQ(row.value(QStringLiteral("AppVer")).toString(), GetFileVersionText()) << c.stored;
    } else {
      ASSERT_EQ(messages.size(), 1);
      EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
      EXPECT_EQ(messages[0].text,
                QStringLiteral("Unable to open user. Upgrade to Tallyvane version %1 or later.").arg(stored));
      // Nothing was written.
      EXPECT_EQ(row.value(QStringLiteral("AppVer")).toString(), stored);
      EXPECT_EQ(row.value(QStringLiteral("Modified")).toString(), QStringLiteral("2000-01-01 00:00:00"));
      EXPECT_EQ(Rows(QStringLiteral("Months")), monthsBefore);
    }
  }
}

TEST_F(UserWindowTest, AProtectedUserOpensOnlyWithItsPassword) {
  ASSERT_TRUE(Open());
  Close();
  // The Auth column gets a hash of the password, which makes Open show the password prompt before
  // loading.
  ExecOn(QStringLiteral("User"), QStringLiteral("UPDATE %1 SET Auth = ?1, Modified = ?2"),
         {HashPassword(QStringLiteral("Secret")), QStringLiteral("2000-01-01 00:00:00")});
  const QString wrongText = QStringLiteral(
      "The password you entered is not correct. You must supply the correct password before proceeding.");

  const struct {
    const char *typed; // nullptr: the prompt is cancelled
    bool opens;
    bool warns;
  } cases[] = {{"secret", false, true}, {nullptr, false, false}, {"Secret", true, false}};
  for (const auto &c : cases) {
    QString prompt;
    // The prompt text is captured to check that it names the user.
    Answer<Tfrm_Password>([&](Tfrm_Password *password) {
      prompt = password->lab_1->text();
      if (!c.typed)
        return int(QDialog::Rejected);
      password->txt_Password->setText(QString::fromLatin1(c.typed));
      return int(QDialog::Accepted);
    });
    messages.clear();
    EXPECT_EQ(Open(), c.opens) << (c.typed ? c.typed : "cancelled");
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Ann"))) << prompt.toStdString();
    EXPECT_EQ(MessageTexts(), c.warns ? QStringList{wrongText} : QStringList());
    // A refused opening leaves Modified at the old value, so nothing was written.
    if (!c.opens) {
      EXPECT_EQ(Rows(QStringLiteral("User")).value(0).value(QStringLiteral("Modified")).toString(),
                QStringLiteral("2000-01-01 00:00:00"));
    }
  }
}

TEST_F(UserWindowTest, PartialHourMovesIntoThisMonthThroughItsLink) {
  ASSERT_TRUE(Open());
  window->JumpToMonth(2);
  // February gets 40:50 and 0:45, 41:35 in all, so 0:35 is the partial hour offered to March.
  RecordDay(3, 40, 50);
  RecordDay(4, 0, 45);
  window->JumpToMonth(0);
  EXPECT_FALSE(Panel("pan_Calendar2")->isHidden());
  EXPECT_TRUE(
      Panel("pan_Calendar2")->Html().contains(QStringLiteral("0:35 could be transferred to this month.")));
  EXPECT_TRUE(Panel("pan_Calendar2")->Html().contains(QStringLiteral("href=\"transfer\"")));

  // Answered No: nothing moves.
  answer = QMessageBox::No;
  CalendarTab()->pan_Calendar2AnchorClick(QStringLiteral("transfer"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, QMessageBox::Question);
  EXPECT_EQ(messages[0].text, TransferQuestion);
  EXPECT_EQ(messages[0].defaultButton, QMessageBox::No);
  // Answering No writes no February month row at all.
  EXPECT_TRUE(MonthRow(QDate(2011, 2, 1)).isEmpty());

  answer = QMessageBox::Yes;
  CalendarTab()->pan_Calendar2AnchorClick(QStringLiteral("transfer"));
  // Answering Yes stores the 35 minutes as -35 on February and +35 on March, and the session's
  // March data agrees.
  EXPECT_EQ(MonthRow(QDate(2011, 2, 1)).value(QStringLiteral("Rollover")).toInt(), -35);
  EXPECT_EQ(MonthRow(QDate(2011, 3, 1)).value(QStringLiteral("Rollover")).toInt(), 35);
  EXPECT_EQ(Session().MonthData().Rollover, 35);
  const QString panel = Panel("pan_Calendar2")->Html();
  EXPECT_TRUE(panel.contains(QStringLiteral("0:35 transferred to this month."))) << panel.toStdString();
  EXPECT_FALSE(panel.contains(QStringLiteral("could be transferred"))) << panel.toStdString();
  EXPECT_TRUE(Panel("pan_Calendar1")->Html().contains(QStringLiteral("0:35")))
      << Panel("pan_Calendar1")->Html().toStdString();

  // Seen from February, the panel now reports the move out, and its total drops from 41:35 to
  // 41:00.
  window->JumpToMonth(2);
  EXPECT_TRUE(Panel("pan_Calendar2")->Html().contains(QStringLiteral("0:35 transferred to next month.")));
  EXPECT_TRUE(Panel("pan_Calendar1")->Html().contains(QStringLiteral("41:00")))
      << Panel("pan_Calendar1")->Html().toStdString();
}

TEST_F(UserWindowTest, GoalIsSetAndRemovedFromItsPanel) {
  ASSERT_TRUE(Open());
  // 52:30 recorded against a goal of 70 leaves 17:30 to go, as the panel says below.
  RecordDay(2, 52, 30);
  int shownGoal = -1;
  int newGoal = 70;
  Answer<Tfrm_Goal>([&](Tfrm_Goal *goal) {
    shownGoal = goal->spin_Hours->value();
    goal->spin_Hours->setValue(newGoal);
    return int(QDialog::Accepted);
  });
  CalendarTab()->pan_Calendar3AnchorClick(QStringLiteral("goal"));
  // The dialog opens on the month's current goal: 0 before any goal is set, and 70 the second
  // time.
  EXPECT_EQ(shownGoal, 0);
  EXPECT_EQ(MonthRow(QDate(2011, 3, 1)).value(QStringLiteral("Goal")).toInt(), 70);
  EXPECT_TRUE(Panel("pan_Calendar3")->Html().contains(QStringLiteral("Your goal is 70:00.")));
  EXPECT_TRUE(Panel("pan_Calendar3")->Html().contains(QStringLiteral("You need 17:30 to reach your goal.")));

  // Setting 0 removes the goal, and the panel falls back to the Set Goal link alone.
  newGoal = 0;
  CalendarTab()->pan_Calendar3AnchorClick(QStringLiteral("goal"));
  EXPECT_EQ(shownGoal, 70);
  EXPECT_EQ(Session().MonthData().Goal, 0);
  EXPECT_EQ(Panel("pan_Calendar3")->Html(),
            QStringLiteral("<b><u>Time Goal:</u></b><br><br><a href=\"goal\">Set Goal</a>"));
  // A cancelled dialog changes nothing.
  onDialog = [](QDialog &) { return int(QDialog::Rejected); };
  CalendarTab()->pan_Calendar3AnchorClick(QStringLiteral("goal"));
  EXPECT_EQ(Session().MonthData().Goal, 0);
}

TEST_F(UserWindowTest, MonthPickerOpensOnTheSpinMonthAndStoresTheChoice) {
  ASSERT_TRUE(Open());
  MonthBar()->CalendarMonthChanged({2010, 3});
  QString shownMonth, shownYear;
  Answer<Tfrm_SelectMonth>([&](Tfrm_SelectMonth *picker) {
    shownMonth = picker->cmb_Month->currentText();
    shownYear = picker->cmb_Year->currentText();
    // Month index 11 is December and year index 0 is 1970, giving spin tag 11.
    picker->cmb_Month->setCurrentIndex(11);
    picker->cmb_Year->setCurrentIndex(0);
    return int(QDialog::Accepted);
  });
  MonthBar()->pan_CalMonthClick();
  EXPECT_EQ(shownMonth, QStringLiteral("March"));
  EXPECT_EQ(shownYear, QStringLiteral("2010"));
  EXPECT_EQ(Spin()->Tag(), 11);
  EXPECT_EQ(Shown().Year, 1970);
  EXPECT_EQ(Shown().Month, 12);
  EXPECT_EQ(Caption()->text(), QStringLiteral("December 1970"));

  // Cancelling the picker leaves the spin where it was.
  onDialog = [](QDialog &) { return int(QDialog::Rejected); };
  MonthBar()->pan_CalMonthClick();
  EXPECT_EQ(Spin()->Tag(), 11);
}

TEST_F(UserWindowTest, ManageStudiesAddsExpandsCollapsesAndHides) {
  ASSERT_TRUE(Open());
  THtmlTree *tree = ManageTree();
  // A new user has only the New Study link as node 0; each study added becomes one more top-level
  // node.
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem *addNode = tree->topLevelItem(0);
  EXPECT_EQ(THtmlTree::NodeText(addNode), QStringLiteral("<a href=\"add\"><b>New Study...</b></a>"));

  QString caption;
  QString nameToType;
  Answer<Tfrm_Study>([&](Tfrm_Study *study) {
    caption = study->windowTitle();
    EXPECT_EQ(study->chk_Delete->isHidden(), study->Adding);
    study->txt_Name->setText(nameToType);
    study->cmd_OK->click();
    return study->result();
  });
  // The first name carries surrounding spaces, which are trimmed before it is stored, as the Name
  // check below shows.
  for (const char *name : {"  Eva Lund ", "Bo Ek"}) {
    nameToType = QString::fromLatin1(name);
    ManageTab()->tree_ManageStudiesAnchorClick(addNode, QStringLiteral("add"));
    EXPECT_EQ(caption, QStringLiteral("Add New Study"));
  }
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  ASSERT_EQ(Session().StudyData().Count, 2);
  EXPECT_EQ(Session().StudyData().Studies[1].Name, QStringLiteral("Eva Lund"));
  const int evaId = Session().StudyData().Studies[1].ID;
  EXPECT_GT(evaId, 0);
  EXPECT_EQ(Rows(QStringLiteral("Studies")).size(), 2);

  // Adding a taken name is refused and nothing is added.
  nameToType = QStringLiteral("Bo Ek");
  ManageTab()->tree_ManageStudiesAnchorClick(addNode, QStringLiteral("add"));
  EXPECT_EQ(Session().StudyData().Count, 2);
  // The refusal is the only message so far.
  EXPECT_EQ(messages.size(), 1);

  // Eva studied on two days; the list of the fresh tree shows them newest first.
  RecordDay(3, 1, 0, QString::number(evaId) + QLatin1Char('|'));
  RecordDay(9, 1, 0, QString::number(evaId) + QLatin1Char('|'));
  ManageTab()->FillManageTree();
  QTreeWidgetItem *eva = tree->topLevelItem(1);
  QTreeWidgetItem *bo = tree->topLevelItem(2);
  ASSERT_TRUE(StripTags(THtmlTree::NodeText(eva)) == QStringLiteral("Eva Lund"));
  // A collapsed study holds one empty placeholder child. Expanding fills in its days, newest
  // first, and collapsing puts the placeholder back.
  ASSERT_EQ(eva->childCount(), 1);
  tree->expandItem(eva);
  ASSERT_EQ(eva->childCount(), 2);
  EXPECT_EQ(THtmlTree::NodeText(eva->child(0)), QLocale().toString(QDate(2011, 3, 9), QLocale::LongFormat));
  EXPECT_EQ(THtmlTree::NodeText(eva->child(1)), QLocale().toString(QDate(2011, 3, 3), QLocale::LongFormat));
  tree->collapseItem(eva);
  ASSERT_EQ(eva->childCount(), 1);
  EXPECT_TRUE(THtmlTree::NodeText(eva->child(0)).isEmpty());
  // A day saved refills the tree, as the day dialog's OK does.
  RecordDay(9, 0, 0);
  eva = tree->topLevelItem(1);
  bo = tree->topLevelItem(2);
  ASSERT_TRUE(StripTags(THtmlTree::NodeText(eva)) == QStringLiteral("Eva Lund"));
  tree->expandItem(eva);
  EXPECT_EQ(eva->childCount(), 1);
  tree->expandItem(bo);
  // Bo has no recorded days, so expanding leaves him no children.
  EXPECT_EQ(bo->childCount(), 0);

  // Hidden while hidden studies are not listed: the node goes.
  Answer<Tfrm_Study>([&](Tfrm_Study *study) {
    caption = study->windowTitle();
    EXPECT_EQ(study->txt_Name->text(), QStringLiteral("Bo Ek"));
    study->txt_Name->setText(QStringLiteral("Bo Eklund"));
    study->chk_Delete->setChecked(true);
    study->cmd_OK->click();
    return study->result();
  });
  // The edit link opens the dialog on the existing study. Renaming and ticking Delete marks the
  // row Deleted rather than removing it.
  ManageTab()->tree_ManageStudiesAnchorClick(bo, QStringLiteral("edit"));
  EXPECT_EQ(caption, QStringLiteral("Change Study Details"));
  EXPECT_EQ(tree->topLevelItemCount(), 2);
  const auto rows =
      Rows(QStringLiteral("Studies"), QStringLiteral(" WHERE Name = ?1"), {QStringLiteral("Bo Eklund")});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0].value(QStringLiteral("Deleted")).toBool());

  // Listed again, grey, while hidden studies are shown.
  Config.ShowDeleted = true;
  ManageTab()->FillManageTree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
}

TEST_F(UserWindowTest, ANewStudyThatCannotBeWrittenIsDroppedAndClosesTheWindow) {
  ASSERT_TRUE(Open());
  THtmlTree *tree = ManageTree();
  // The table opens, but refuses every new row, as a full disk would.
  ExecOn(QStringLiteral("Studies"),
         QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'full'); END"),
         {});
  Answer<Tfrm_Study>([](Tfrm_Study *study) {
    study->txt_Name->setText(QStringLiteral("Eva Lund"));
    study->cmd_OK->click();
    return study->result();
  });
  ManageTab()->tree_ManageStudiesAnchorClick(tree->topLevelItem(0), QStringLiteral("add"));
  // Only the study dialog ran. The failed write is reported once, the study is kept neither in
  // memory nor in the tree, and the window is marked failed.
  EXPECT_EQ(dialogsShown, 1);
  EXPECT_EQ(Session().StudyData().Count, 0);
  EXPECT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_TRUE(window->Failed());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Unable to write to the table")))
      << messages[0].text.toStdString();
}

TEST_F(UserWindowTest, CtrlAtOpeningAsksWhichScansToRun) {
  ASSERT_TRUE(Open());
  Close();
  // Holding Ctrl at opening makes LoadUser offer the scan dialog.
  SetKeyStateForTesting([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
  bool okAtFirst = true;
  Answer<Tfrm_ScanDb>([&](Tfrm_ScanDb *scan) {
    okAtFirst = scan->cmd_OK->isEnabled();
    scan->show();
    // Space on the second scan row ticks it, which enables OK; OK starts disabled. Going by the
    // report, that row is MonthData.ScanDb2.
    scan->tree_Scan->setCurrentItem(scan->tree_Scan->topLevelItem(1));
    QTest::keyClick(scan->tree_Scan, Qt::Key_Space);
    scan->hide();
    return scan->cmd_OK->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  ASSERT_TRUE(Open());
  EXPECT_FALSE(okAtFirst);
  EXPECT_EQ(dialogsShown, 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, QMessageBox::Information);
  EXPECT_EQ(
      messages[0].text,
      QStringLiteral("Database scan is complete.\r\n\r\nMonthData.ScanDb2: 0 records have been removed."));

  // Cancelled: no report.
  Close();
  messages.clear();
  // A rejected scan dialog still lets the user open, with no report.
  onDialog = [](QDialog &) { return int(QDialog::Rejected); };
  ASSERT_TRUE(Open());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(UserWindowTest, AltAtOpeningCompactsTheTables) {
  ASSERT_TRUE(Open());
  Close();
  // Holding Alt at opening compacts all four tables without any dialog and reports each one.
  SetKeyStateForTesting([] { return Qt::KeyboardModifiers(Qt::AltModifier); });
  ASSERT_TRUE(Open());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, QMessageBox::Information);
  EXPECT_EQ(messages[0].text,
            QStringLiteral("Database compaction and re-index is complete.\r\n\r\nUser data: "
                           "Succeeded\r\nMonth data: Succeeded\r\nDay data: Succeeded\r\nStudy "
                           "data: Succeeded"));
  EXPECT_EQ(dialogsShown, 0);
}

TEST_F(UserWindowTest, ChangingTabSwapsTheToolbars) {
  ASSERT_TRUE(Open());
  const struct {
    int page;
    bool rangeBar;
    bool displayEnabled;
  } cases[] = {{5, true, true}, {6, true, false}, {4, false, false}, {0, false, false}, {5, true, true}};
  for (const auto &c : cases) {
    Tabs()->setCurrentIndex(c.page);
    EXPECT_EQ(RangeBar()->isHidden(), !c.rangeBar) << c.page;
    EXPECT_EQ(MonthBar()->isHidden(), c.rangeBar) << c.page;
    if (c.rangeBar) {
      EXPECT_EQ(Find<QMenu>("mnu_Display")->isEnabled(), c.displayEnabled) << c.page;
      EXPECT_EQ(Find<QMenu>("mnu_Group")->isEnabled(), c.displayEnabled) << c.page;
      EXPECT_TRUE(Find<QMenu>("mnu_Range")->isEnabled()) << c.page;
    }
  }
}

TEST_F(UserWindowTest, RangeEndsNeverPassEachOtherAndSpanAtMost240Months) {
  ASSERT_TRUE(Open());
  const struct {
    const char *what;
    int from, to;   // month indices before the move
    bool movedFrom; // which end was moved
    int expectedFrom, expectedTo, expectedBeeps;
  } cases[] = {
      {"From one month after To", 101, 100, true, 100, 100, 1},
      {"To one month before From", 100, 99, false, 100, 100, 1},
      {"To 250 months after From", 100, 350, false, 111, 350, 0},
      {"From 250 months before To", 100, 350, true, 100, 339, 0},
      {"exactly 240 months", 100, 339, false, 100, 339, 0},
  };
  // An end moved past the other is pushed back onto it, with a beep. A span over 240 months pulls
  // the other end along without a beep: with From at 100 and To moved to 350, From moves to 111,
  // since 350 - 111 + 1 = 240. With To at 350 and From moved to 100, To moves to 339.
  for (const auto &c : cases) {
    // The end that stays where it is, with the other on the same month.
    const int kept = c.movedFrom ? c.to : c.from;
    // Moving First to month 0 before setting Last means Last never lands before First, whatever
    // the previous case left; both ends then sit on kept.
    Session().SetRangeFirst(SpinMonth(0));
    Session().SetRangeLast(SpinMonth(kept));
    Session().SetRangeFirst(SpinMonth(kept));
    beeps = 0;
    if (c.movedFrom)
      RangeBar()->RangeFromChanged(SpinMonth(c.from));
    else
      RangeBar()->RangeToChanged(SpinMonth(c.to));
    EXPECT_EQ(Spin("spin_RangeMonth1")->Tag(), c.expectedFrom) << c.what;
    EXPECT_EQ(Spin("spin_RangeMonth2")->Tag(), c.expectedTo) << c.what;
    EXPECT_EQ(beeps, c.expectedBeeps) << c.what;
    // The caption of the To end follows its spin.
    const TMonth last = SpinMonth(Spin("spin_RangeMonth2")->Tag());
    EXPECT_EQ(Caption("pan_RangeMonth2")->text(), MonthCaption(last.Year, last.Month)) << c.what;
    EXPECT_EQ(Session().Range(), (TMonthRange{SpinMonth(c.expectedFrom), SpinMonth(c.expectedTo)})) << c.what;
  }
}

TEST_F(UserWindowTest, AClickedDayIsEditedSavedAndShown) {
  ASSERT_TRUE(Open());
  window->resize(820, 560);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  QString caption;
  Answer<Tfrm_Day>([&](Tfrm_Day *day) {
    caption = day->windowTitle();
    day->spin_Magazines->setValue(3);
    return int(QDialog::Accepted);
  });
  TCalendarDay *cell = CalendarTab()->Calendar().CellOfDay(12);
  ASSERT_NE(cell, nullptr);
  // EditDay runs the day dialog for the cell, as a click would. On accept the day is saved, its
  // row written, and the summary panel and the cell's tooltip refreshed.
  CalendarTab()->EditDay(cell);
  EXPECT_TRUE(caption.endsWith(QStringLiteral(" (Ann)"))) << caption.toStdString();
  // DayData().Days is indexed here by day of the month.
  EXPECT_EQ(Session().DayData().Days[12].Magazines, 3);
  const auto rows = Rows(QStringLiteral("Days"), QStringLiteral(" WHERE Date = ?1"), {QDate(2011, 3, 12)});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(QStringLiteral("Magazines")).toInt(), 3);
  EXPECT_TRUE(Panel("pan_Calendar1")->Html().contains(QStringLiteral("3 Magazines")));
  // The cell shows the day as saved.
  EXPECT_EQ(cell->toolTip(), QStringLiteral("Magazines = 3"));
}

TEST_F(UserWindowTest, FailAndCloseReleasesTheWindowAfterTheEvent) {
  ASSERT_TRUE(Open());
  Notes()->setPlainText(QStringLiteral("never saved"));
  // FailAndClose marks the window failed and schedules its deletion instead of deleting it now.
  Session().FailAndClose();
  EXPECT_TRUE(window->Failed());
  ASSERT_FALSE(window.isNull()); // still there until the event loop runs
  // A failed window refuses to save notes, so the typed text never reaches the Months table.
  EXPECT_FALSE(window->saveNotes());
  QTest::qWait(0);
  // The wait runs queued events, and then the deferred delete is sent explicitly, so the window is
  // gone before the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(MonthRow(QDate(2011, 3, 1)).isEmpty());
}

// Moves a table file aside and leaves a folder in its place, which no table opens from.
class TTableAway {
public:
  explicit TTableAway(const QString &file) : m_file(file) {
    // The table file is renamed aside and a directory of the same name is made, so opening the
    // table at that path fails.
    EXPECT_TRUE(QFile::rename(m_file, m_file + QStringLiteral(".away")));
    EXPECT_TRUE(QDir().mkdir(m_file));
  }
  ~TTableAway() {
    // The destructor removes the directory and puts the file back, so later steps and TearDown see
    // the table again.
    QDir().rmdir(m_file);
    QFile::rename(m_file + QStringLiteral(".away"), m_file);
  }

private:
  QString m_file;
};

// A study save that fails while the day dialog is open fails the user; the window, and the
// calendar cell the dialog was opened from, stay until the dialog has returned.
TEST_F(UserWindowTest, AStudyFailingInsideTheDayDialogFreesNothingTheDialogUses) {
  ASSERT_TRUE(Open());
  ExecOn(QStringLiteral("Studies"),
         QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'full'); END"),
         {});
  TCalendarTab *tab = CalendarTab();
  // The cell is held as a QPointer so the test can tell whether it was deleted while the dialog
  // was still open.
  const QPointer<TCalendarDay> cell = tab->Calendar().CellOfDay(12);
  ASSERT_FALSE(cell.isNull());
  bool aliveInside = false;
  // The dialogs nest: the study dialog, opened from the day dialog's add link, hits the refusing
  // trigger. The day dialog then checks, before it returns, that neither the window nor the cell
  // was freed.
  onDialog = [&](QDialog &shown) {
    if (auto *study = qobject_cast<Tfrm_Study *>(&shown)) {
      study->txt_Name->setText(QStringLiteral("Eva Lund"));
      study->cmd_OK->click();
      return study->result();
    }
    auto *day = qobject_cast<Tfrm_Day *>(&shown);
    if (!day)
      return int(QDialog::Rejected);
    day->spin_Magazines->setValue(4);
    // The anchorClicked signal is emitted by hand, as a click on the day dialog's add link would
    // emit it.
    emit day->tree_Studies->anchorClicked(day->tree_Studies->topLevelItem(0), QStringLiteral("add"));
    // Whatever the failure queued runs now, inside the dialog.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    aliveInside = !window.isNull() && !cell.isNull() && cell->Day == 12;
    return int(QDialog::Accepted);
  };
  tab->EditDay(cell.data());
  EXPECT_TRUE(aliveInside);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->Failed());
  EXPECT_EQ(Session().StudyData().Count, 0);
  EXPECT_TRUE(Rows(QStringLiteral("Days")).isEmpty()) << "a failed user saves no day";
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Unable to write to the table")));
  // Once the day dialog has returned, the queued deletion runs and the window goes.
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull()) << "the window goes once the dialog has returned";
}

TEST_F(UserWindowTest, AGoalIsSetForTheMonthItsDialogWasOpenedFor) {
  ASSERT_TRUE(Open());
  Answer<Tfrm_Goal>([&](Tfrm_Goal *goal) {
    goal->spin_Hours->setValue(40);
    // A month change handled while the dialog is up, as a click queued during a stall is.
    MonthBar()->spin_CalMonthBottomClick();
    return int(QDialog::Accepted);
  });
  CalendarTab()->pan_Calendar3AnchorClick(QStringLiteral("goal"));
  EXPECT_EQ(Shown(), (TMonth{2011, 4}));
  // The goal of 40 lands on March, the month the dialog was opened for, and April gets no row.
  EXPECT_EQ(MonthRow(QDate(2011, 3, 1)).value(QStringLiteral("Goal")).toInt(), 40);
  EXPECT_TRUE(MonthRow(QDate(2011, 4, 1)).isEmpty());
  EXPECT_EQ(Session().MonthData().Goal, 0) << "April keeps its own goal";
  window->JumpToMonth(0);
  EXPECT_TRUE(Panel("pan_Calendar3")->Html().contains(QStringLiteral("Your goal is 40:00.")));
}

TEST_F(UserWindowTest, TheMonthSpinNeverRunsAheadOfTheCalendar) {
  ASSERT_TRUE(Open());
  {
    // The month being left cannot be stored, so the change fails.
    const TTableAway away(TablePath(QStringLiteral("Months")));
    Spin()->DownButton()->click();
    EXPECT_TRUE(window->Failed());
    // Leaving March needs its month row stored. With the table gone the change fails, one error is
    // shown, and March stays shown.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Shown(), (TMonth{2011, 3}));
    // The spin's tag still matches March, not April.
    EXPECT_EQ(SpinMonth(Spin()->Tag()), Shown());
    EXPECT_EQ(Caption()->text(), QStringLiteral("March 2011"));
    // Nothing moves any more, the spin included.
    Spin()->DownButton()->click();
    EXPECT_EQ(SpinMonth(Spin()->Tag()), Shown());
  }
}

TEST_F(UserWindowTest, TypedNotesAreStoredSoonAfterTypingStops) {
  ASSERT_TRUE(Open());
  Tabs()->setCurrentIndex(1);
  QTest::keyClicks(Notes(), QStringLiteral("Ring the Bergs"));
  // Right after typing nothing is stored yet. Notes are written after SaveDelayMs without typing,
  // and the extra 500 ms allows for timer delay.
  EXPECT_TRUE(MonthRow(QDate(2011, 3, 1)).value(QStringLiteral("Notes")).toString().isEmpty());
  QTest::qWait(TNotesTab::SaveDelayMs + 500);
  EXPECT_EQ(MonthRow(QDate(2011, 3, 1)).value(QStringLiteral("Notes")).toString(),
            QStringLiteral("Ring the Bergs"));

  // And at once when the main window asks (quitting, the session manager's commit).
  Notes()->setPlainText(QStringLiteral("Ring the Lees"));
  // saveNotes writes at once without waiting for the timer and returns true on success.
  EXPECT_TRUE(window->saveNotes());
  EXPECT_EQ(MonthRow(QDate(2011, 3, 1)).value(QStringLiteral("Notes")).toString(),
            QStringLiteral("Ring the Lees"));
}

TEST_F(UserWindowTest, SaveNotesReportsAFailure) {
  ASSERT_TRUE(Open());
  Notes()->setPlainText(QStringLiteral("Kept only in the window"));
  // With the Months table replaced by a folder, the write cannot open the table.
  const TTableAway away(TablePath(QStringLiteral("Months")));
  messages.clear();
  EXPECT_FALSE(window->saveNotes());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Unable to open the table")))
      << messages[0].text.toStdString();
  EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
}

TEST_F(UserWindowTest, NotesFailingAtCloseAreReported) {
  ASSERT_TRUE(Open());
  Notes()->setPlainText(QStringLiteral("Kept only in the window"));
  const TTableAway away(TablePath(QStringLiteral("Months")));
  messages.clear();
  // Closing saves the notes, so the failure is reported as a message during the close.
  window->close();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Unable to open the table")))
      << messages[0].text.toStdString();
}

TEST_F(UserWindowTest, StoredNotesLongerThanTheLimitAreNeverCutByViewing) {
  ASSERT_TRUE(Open());
  Close();
  // Notes longer than MaxNotesLength are written straight into the table, going round the editor's
  // limit.
  const QString longNotes = QString(TNotesTab::MaxNotesLength + 1234, QLatin1Char('n'));
  ExecOn(QStringLiteral("Months"),
         QStringLiteral("INSERT INTO %1 (Date, Rollover, Notes, Goal, Modified) VALUES (?1, 0, ?2, 0, ?3)"),
         {QDate(2011, 2, 1), longNotes, QStringLiteral("2011-02-01 00:00:00")});
  ASSERT_TRUE(Open());
  window->JumpToMonth(2);
  // Showing February puts all of its notes in the editor uncut, and leaving the month does not
  // store a shortened copy.
  EXPECT_EQ(Notes()->toPlainText().size(), longNotes.size());
  window->JumpToMonth(0);
  Close();
  EXPECT_EQ(MonthRow(QDate(2011, 2, 1)).value(QStringLiteral("Notes")).toString().size(), longNotes.size());
}

} // namespace
