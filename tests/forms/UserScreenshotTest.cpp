// Pictures of the user window and its dialogs for looking at by eye. They are written only when
// TV_SCREENSHOT_DIR names a folder (run under a real display); otherwise the test is skipped.

#include "Clock.h"
#include "ConfigClass.h"
#include "DayData.h"
#include "HtmlTree.h"
#include "MainTestFixture.h"
#include "MessageBox.h"
#include "MonthData.h"
#include "MonthlyGoal.h"
#include "ScanDb.h"
#include "SelectMonth.h"
#include "Study.h"
#include "StudyData.h"
#include "TestSupport.h"
#include "User.h"
#include "UserSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

void Save(QWidget *widget, const QString &folder, const QString &name) {
  QApplication::processEvents();
  widget->grab().save(QDir(folder).filePath(name));
}

// Shows a dialog without running it, so it can be grabbed, then hides it again.
void GrabDialog(QDialog &dialog, const QString &folder, const QString &name) {
  dialog.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::qWait(50);
  Save(&dialog, folder, name);
  dialog.hide();
}

TEST(UserScreenshots, WindowTabsAndDialogs) {
  const QString folder = qEnvironmentVariable("TV_SCREENSHOT_DIR");
  if (folder.isEmpty())
    GTEST_SKIP() << "set TV_SCREENSHOT_DIR to write the pictures";
  QDir().mkpath(folder);

  // A fixed locale and day (15 March 2011) make month names, captions and the current month the
  // same on every run, so the pictures can be compared from one run to the next.
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedStates));
  TClockOverride clock(QDateTime(QDate(2011, 3, 15), QTime(10, 0)));
  TTempFolder data;
  // The global configuration is copied here and put back at the end. The data folder points at the
  // temporary folder, so the user's tables are made fresh.
  const TConfig saved = Config;
  Config.DataFolder = data.path();
  Config.ShowStudyReports = true;
  // Month index counted from January 1970 as 0: (2011 + 5 - 1970) * 12 + 11 = 563, which is
  // December 2016, the last month the spins reach.
  Config.MaxMonthIndex = (2011 + 5 - 1970) * 12 + 11;
  // Every message box is answered Yes and every dialog the window would run is rejected, so
  // nothing waits for a person.
  SetMessageBoxHandler([](const TMessageRecord &) { return QMessageBox::Yes; });
  SetDialogHandler([](QDialog &) { return int(QDialog::Rejected); });

  {
    Tfrm_User window(QStringLiteral("Ann"));
    // The window lives on the stack, so it must not delete itself when closed.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(window.LoadUser());

    // A little history: last month with a partial hour, this month with a goal, two studies.
    TUserSession &session = window.Session();
    // Three February days of 13:52 each add up to 41:36, leaving the 0:36 partial hour that the
    // calendar offers to transfer.
    for (int day : {3, 8, 15}) {
      TDay d;
      d.Hours = 13;
      d.Minutes = 52;
      d.Magazines = 4;
      session.SaveDay(QDate(2011, 2, day), d);
    }
    TStudyData &studies = session.StudyData();
    for (const char *name : {"Eva Lund", "Bo Eklund"}) {
      TStudy study;
      study.Name = QString::fromLatin1(name);
      session.AddStudy(study);
    }
    TDay today;
    today.Hours = 3;
    today.Minutes = 15;
    today.ReturnVisits = 2;
    // Studies[1] is the first study added, Eva Lund, as the window test also shows. A day's
    // Studies text lists study IDs, each followed by '|'.
    today.Studies = QString::number(studies.Studies[1].ID) + QLatin1Char('|');
    session.SaveDay(QDate(2011, 3, 10), today);
    session.SetGoal({2011, 3}, 50);
    window.findChild<QTextEdit *>(QStringLiteral("rich_Notes"))
        ->setPlainText(QStringLiteral("Call Eva about the Tuesday study.\nBring two magazines for Mr Berg."));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("page_Control"));
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("tree_ManageStudies"));

    window.resize(820, 560);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.SizeToolbarPanels();
    QTest::qWait(100);
    const struct {
      int page;
      const char *file;
    } pages[] = {{0, "user-calendar.png"},
                 {1, "user-notes.png"},
                 {4, "user-managestudies.png"},
                 {5, "user-rangetoolbar.png"}};
    // Top-level item 0 of the study tree is the New Study link, so items 1 and 2 are the two
    // studies. The first study is expanded on every page and the second only for the Manage
    // Studies picture.
    for (const auto &p : pages) {
      tabs->setCurrentIndex(p.page);
      if (p.page == 4)
        tree->expandItem(tree->topLevelItem(2));
      tree->expandItem(tree->topLevelItem(1));
      QTest::qWait(50);
      Save(&window, folder, QString::fromLatin1(p.file));
    }
    tabs->setCurrentIndex(0);

    // Dialogs are built on the stack with the window as parent and filled in by hand, then shown
    // rather than run, because the dialog handler would reject a run dialog at once.
    Tfrm_Study study(&window);
    study.setWindowTitle(QStringLiteral("Change Study Details"));
    study.txt_Name->setText(QStringLiteral("Eva Lund"));
    study.memo_Address->setPlainText(QStringLiteral("12 High Street\nNorthbridge"));
    study.memo_Memo->setPlainText(QStringLiteral("Prefers the mornings."));
    study.txt_TimeHeld->setText(QStringLiteral("Tuesday 10:00"));
    study.txt_Publication->setText(QStringLiteral("Study book, chapter 3"));
    GrabDialog(study, folder, QStringLiteral("study-change.png"));
    Tfrm_Study adding(&window);
    adding.setWindowTitle(QStringLiteral("Add New Study"));
    // The add picture hides the delete box, matching the add dialog, where chk_Delete is hidden
    // while Adding.
    adding.chk_Delete->hide();
    GrabDialog(adding, folder, QStringLiteral("study-add.png"));

    Tfrm_Goal goal(&window);
    goal.spin_Hours->setValue(50);
    GrabDialog(goal, folder, QStringLiteral("goal-set.png"));

    Tfrm_SelectMonth picker(&window);
    picker.SetMonth(2010, 3);
    GrabDialog(picker, folder, QStringLiteral("selectmonth-march.png"));

    Tfrm_ScanDb scan(&window);
    scan.AddScan(QStringLiteral("DayData.ScanDb1: Remove duplicate records."), false);
    scan.AddScan(QStringLiteral("MonthData.ScanDb2: Remove duplicate records."), true);
    GrabDialog(scan, folder, QStringLiteral("scandb-ctrl.png"));
  }

  // Handlers are cleared and the configuration restored only after the window's scope has ended,
  // so the window's destruction still sees the test settings.
  SetMessageBoxHandler({});
  SetDialogHandler({});
  Config = saved;
}

// The user window as it sits in the main window's MDI area.
class UserInMainScreenshot : public TMainFixture {};

TEST_F(UserInMainScreenshot, UserWindowInTheMainWindow) {
  const QString folder = qEnvironmentVariable("TV_SCREENSHOT_DIR");
  if (folder.isEmpty())
    GTEST_SKIP() << "set TV_SCREENSHOT_DIR to write the pictures";
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedStates));
  TClockOverride clock(QDateTime(QDate(2011, 3, 15), QTime(10, 0)));
  // The fixture starts the main window. Opening the user puts its window in the MDI area, and the
  // 200 ms wait lets it settle before the grab.
  Tfrm_Main &main = StartMain();
  main.resize(1100, 720);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  ASSERT_TRUE(main.OpenUserWindow(QStringLiteral("Ann")));
  QTest::qWait(200);
  Save(&main, folder, QStringLiteral("user-inmain.png"));
}

} // namespace
