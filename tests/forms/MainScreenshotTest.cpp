// Pictures of the main window and the user management dialogs for looking at by eye. They are
// written only when TV_SCREENSHOT_DIR names a folder (run under a real display); otherwise the
// test is skipped.

#include "AppServices.h"
#include "Clock.h"
#include "CrashReporter.h"
#include "DeleteUser.h"
#include "HelpWindow.h"
#include "HtmlTree.h"
#include "MainTestFixture.h"
#include "NewUser.h"
#include "OpenUser.h"
#include "PasswordProtect.h"
#include "RenameUser.h"
#include "User.h"
#include "UserTree.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

void Save(QWidget *widget, const QString &folder, const QString &name) {
  // Pending layout and paint events, plus a short wait, let the widget settle before it is
  // grabbed.
  QApplication::processEvents();
  QTest::qWait(50);
  // The picture is written into the screenshot folder under the given file name.
  widget->grab().save(QDir(folder).filePath(name));
}

void GrabDialog(QDialog &dialog, const QString &folder, const QString &name) {
  // show() instead of exec() keeps the test running while the dialog is on screen.
  dialog.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  Save(&dialog, folder, name);
  dialog.hide();
}

// Ticks the row at index, not only the first; an index past the last row does nothing.
void TickFirst(THtmlTree *tree, int index = 0) {
  if (QTreeWidgetItem *node = tree->topLevelItem(index)) {
    tree->SetTicked(node, true);
    // SetTicked does not emit, so the signal is sent by hand for the dialog to react as it would
    // to a user's click.
    emit tree->checkBoxClicked(node);
  }
}

} // namespace

class MainScreenshots : public TMainFixture {};

TEST_F(MainScreenshots, MainWindowAndDialogs) {
  const QString folder = qEnvironmentVariable("TV_SCREENSHOT_DIR");
  // With no folder there is nowhere to write, so the test is skipped rather than failed.
  if (folder.isEmpty())
    GTEST_SKIP() << "set TV_SCREENSHOT_DIR to write the pictures";
  QDir().mkpath(folder);
  // A fixed locale and clock make dates and numbers in the pictures the same on every run.
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedStates));
  TClockOverride clock(QDateTime(QDate(2011, 3, 15), QTime(10, 0)));
  // Counting January 1970 as month 0, this is 46 * 12 + 11 = 563, December five years after the
  // clock's year.
  Config.MaxMonthIndex = (2011 + 5 - 1970) * 12 + 11;

  Tfrm_Main &main = StartMain();
  // Opening and closing each user once leaves all three users in the list that is refreshed below.
  for (const char *name : {"Ann Smith", "Bob Jones", "Carla Diaz"}) {
    ASSERT_TRUE(main.OpenUserWindow(QString::fromLatin1(name)));
    ASSERT_TRUE(main.CloseUserWindow(QString::fromLatin1(name)));
  }
  main.RefreshUserList();
  main.setMinimumSize(800, 600);
  main.setGeometry(main.screen()->availableGeometry());
  ASSERT_TRUE(main.OpenUserWindow(QStringLiteral("Bob Jones")));
  // There may be no current sub window, so its geometry is only set when one exists.
  if (auto *sub = Named<QMdiArea>(&main, "mdi_Area")->currentSubWindow())
    sub->setGeometry(30, 20, 900, 560);
  Save(&main, folder, QStringLiteral("main-wallpaper.png"));
  Config.ShowWallpaper = false;
  // Config changes take effect only after Apply; each setting is put back after its picture.
  Config.Apply();
  Save(&main, folder, QStringLiteral("main-plain.png"));
  Config.ShowWallpaper = true;
  Config.SmallUserIcons = true;
  Config.Apply();
  Save(&main, folder, QStringLiteral("main-small-icons.png"));
  Config.SmallUserIcons = false;
  Config.Apply();

  // A maximized user: its buttons move into the menu bar; the Window menu lists the users.
  ASSERT_TRUE(main.OpenUserWindow(QStringLiteral("Ann Smith")));
  Named<QMdiArea>(&main, "mdi_Area")->currentSubWindow()->showMaximized();
  Save(&main, folder, QStringLiteral("main-maximized.png"));
  // The Window menu pops up near the top left of the main window and must be exposed before it is
  // grabbed.
  Named<QMenu>(&main, "mnu_Win")->popup(main.mapToGlobal(QPoint(60, 20)));
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Named<QMenu>(&main, "mnu_Win")));
  Save(Named<QMenu>(&main, "mnu_Win"), folder, QStringLiteral("main-window-menu.png"));
  Named<QMenu>(&main, "mnu_Win")->close();
  Named<QMdiArea>(&main, "mdi_Area")->currentSubWindow()->showNormal();
  main.CloseUserWindow(QStringLiteral("Ann Smith"));

  {
    // Each dialog lives in its own block, so it is destroyed before the next one is built.
    Tfrm_NewUser dialog(&main);
    dialog.txt_Name->setText(QStringLiteral("Dana Lee"));
    GrabDialog(dialog, folder, QStringLiteral("dialog-new-user.png"));
  }
  {
    Tfrm_OpenUser dialog(&main);
    TickFirst(dialog.tree_Users, 0);
    TickFirst(dialog.tree_Users, 2);
    GrabDialog(dialog, folder, QStringLiteral("dialog-open-user.png"));
  }
  {
    Tfrm_RenameUser dialog(&main);
    TickFirst(dialog.tree_Users, 1);
    dialog.txt_NewName->setText(QStringLiteral("Robert Jones"));
    GrabDialog(dialog, folder, QStringLiteral("dialog-rename-user.png"));
  }
  {
    Tfrm_DeleteUser dialog(&main);
    // The label is made bold for the picture.
    QFont bold = dialog.lab_3->font();
    bold.setBold(true);
    dialog.lab_3->setFont(bold);
    TickFirst(dialog.tree_Users, 2);
    GrabDialog(dialog, folder, QStringLiteral("dialog-delete-user.png"));
  }
  {
    Tfrm_PasswordProtect dialog(&main);
    QFont bold = dialog.lab_3->font();
    bold.setBold(true);
    dialog.lab_3->setFont(bold);
    TickFirst(dialog.tree_Users, 0);
    dialog.txt_Password->setText(QStringLiteral("secret"));
    dialog.txt_Verify->setText(QStringLiteral("secret"));
    GrabDialog(dialog, folder, QStringLiteral("dialog-password-protect.png"));
  }
  {
    Tfrm_Password dialog(&main);
    dialog.SetUserName(QStringLiteral("Ann Smith"));
    dialog.txt_Password->setText(QStringLiteral("abc"));
    GrabDialog(dialog, folder, QStringLiteral("dialog-password.png"));
  }
  {
    // The crash dialog is built from a report assembled from a message and a detail line.
    Tfrm_CrashReport dialog(BuildBugReport(QStringLiteral("An error occurred in the application."),
                                           QStringLiteral("message      : example")),
                            &main);
    GrabDialog(dialog, folder, QStringLiteral("dialog-crash.png"));
  }
  {
    Tfrm_User *bob = FindUserWindow(QStringLiteral("Bob Jones"));
    // The notes page must be current and the edit actions refreshed before Find is triggered, so
    // the command works on the notes editor.
    ShowUserTab(bob, "tab_Notes");
    UpdateEditActions();
    UserNotes(bob)->setPlainText(QStringLiteral("Called on the Lees; left a brochure."));
    Command("act_Edit_Find")->trigger();
    ASSERT_NE(main.FindDialog(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.FindDialog()));
    Save(main.FindDialog(), folder, QStringLiteral("dialog-find.png"));
    main.FindDialog()->close();
  }
  {
    // ShowTopic returns the help window it opened; the test closes that window after grabbing it.
    THelpWindow *help = THelpWindow::ShowTopic(&main, 1006);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
    Save(help, folder, QStringLiteral("dialog-help.png"));
    help->close();
  }
}
