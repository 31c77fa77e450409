/*
 * Tests of the main window Tfrm_Main and of the free routines it starts with. Plain TEST cases
 * either build a window directly to check its fixed setup (caption, action texts, menu and toolbar
 * order, pictures) or call ParseSwitches, ComputeStartPlacement, SnapToEdges and
 * RegisterPictureLibrary on chosen inputs. TMainFixture cases go through StartMain against the
 * fixture's data, home and settings locations. They read the outcome from the user panel texts,
 * the recorded Messages and the settings reopened from disk. Config is a global shared by all
 * cases, and PicturesComeFromOurResources, which changes it outside the fixture, puts it back with
 * SetDefaults.
 */
#include "AppServices.h"
#include "GuiGeneral.h"
#include "HelpWindow.h"
#include "MainTestFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QToolBar>

// The 800 × 600 minimum checked here is the same size the placement cases below pass to
// ComputeStartPlacement as the smallest window.
TEST(MainWindow, HasTheProgramCaption) {
  Tfrm_Main window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tallyvane"));
  EXPECT_EQ(window.objectName(), QStringLiteral("frm_Main"));
  EXPECT_EQ(window.minimumSize(), QSize(800, 600));
}

TEST(MainWindow, ActionsCarryTheirCaptionsHintsAndShortcuts) {
  Tfrm_Main window;
  struct TCase {
    QAction *action;
    const char *caption;
    const char *tooltip;
    const char *statusTip;
    const char *shortcut;
  };
  // One row per action gives its menu caption with the & accelerator, tooltip, status-bar hint and
  // shortcut text; an empty shortcut string means the action has no key, as with Back Up, Tile
  // Vertically and the web site entry.
  const TCase cases[] = {
      {Named<QAction>(&window, "act_File_New"), "&New User...", "New User", "Add a new user", "Ctrl+N"},
      {Named<QAction>(&window, "act_File_Open"), "&Open User...", "Open", "Open a user", "Ctrl+O"},
      {Named<QAction>(&window, "act_File_Print"), "&Print...", "Print",
       "Print the currently displayed information", "Ctrl+P"},
      {Named<QAction>(&window, "act_File_BackUp"), "&Back Up...", "Back up data", "Back up data", ""},
      {Named<QAction>(&window, "act_File_Exit"), "E&xit", "Exit", "Close the program", "Alt+F4"},
      {Named<QAction>(&window, "act_Edit_Copy"), "&Copy", "Copy",
       "Copies the selection and puts it on the Clipboard", "Ctrl+C"},
      {Named<QAction>(&window, "act_Edit_Delete"), "&Delete", "Delete", "Erases the selection", "Del"},
      {Named<QAction>(&window, "act_Edit_Insert_Date"), "&Insert Date", "Insert Date",
       "Inserts the current date", "F5"},
      {Named<QAction>(&window, "act_Win_TileV"), "&Tile Vertically", "Tile Vertically", "Tile Vertically",
       ""},
      {Named<QAction>(&window, "act_Win_Close"), "C&lose", "Close", "Close the active user", "Ctrl+F4"},
      {Named<QAction>(&window, "act_Help_Contents"), "&Contents", "Help Contents",
       "Display the contents of the help file", "F1"},
      {Named<QAction>(&window, "act_Help_Web"), "Corvandel &Web Site", "Visit the Corvandel web site",
       "Visit the Corvandel web site", ""},
  };
  for (const TCase &c : cases) {
    // The caption labels every expectation in the row, so a failure names the action it belongs
    // to.
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.action->text(), QString::fromLatin1(c.caption));
    EXPECT_EQ(c.action->toolTip(), QString::fromLatin1(c.tooltip));
    EXPECT_EQ(c.action->statusTip(), QString::fromLatin1(c.statusTip));
    // QKeySequence::toString gives the portable text form, so keys such as "Del" and "Alt+F4"
    // compare exactly as written in the table.
    EXPECT_EQ(c.action->shortcut().toString(), QString::fromLatin1(c.shortcut));
  }
  // At start: Print, Find, Insert Date and the window commands wait for a user window; the
  // picture copy and Delete Legacy Data are hidden.
  for (QAction *action :
       {Named<QAction>(&window, "act_File_Print"), Named<QAction>(&window, "act_Edit_Find"),
        Named<QAction>(&window, "act_Edit_Insert_Date"), Named<QAction>(&window, "act_Win_Cascade"),
        Named<QAction>(&window, "act_Win_TileH"), Named<QAction>(&window, "act_Win_TileV"),
        Named<QAction>(&window, "act_Win_Close")})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_FALSE(Named<QAction>(&window, "act_Edit_Copy_Image")->isVisible());
  EXPECT_TRUE(Named<QAction>(&window, "act_Edit_Copy_Image")->shortcut().isEmpty());
  EXPECT_FALSE(Named<QAction>(&window, "act_File_DeleteLegacy")->isVisible());
}

TEST(MainWindow, MenusAndToolbarInTheirOrder) {
  Tfrm_Main window;
  // Turns a widget's action list into object names, with each separator written as "-", so a whole
  // menu or toolbar order can be compared as one space-joined string.
  auto names = [](const QList<QAction *> &actions) {
    QStringList result;
    for (QAction *action : actions)
      result.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return result;
  };
  // The File menu falls into four groups between separators, and the hidden Delete Legacy Data
  // still holds its place in the third group.
  EXPECT_EQ(names(Named<QMenu>(&window, "mnu_File")->actions()).join(QLatin1Char(' ')),
            QStringLiteral(
                "act_File_New act_File_Open act_File_Rename act_File_Delete - act_File_Print "
                "act_File_Export act_File_Preferences - act_File_Password act_File_BackUp act_File_Restore "
                "act_File_DeleteLegacy - act_File_Exit"));
  EXPECT_EQ(names(Named<QMenu>(&window, "mnu_Help")->actions()).join(QLatin1Char(' ')),
            QStringLiteral("act_Help_Contents - act_Help_CheckForUpdate act_Help_WebFAQ act_Help_Web - "
                           "act_Help_About"));
  // The toolbar's first button is cmd_File_Open, a separate command from the menu's act_File_Open;
  // the settings case further down shows it only while the user panel is hidden.
  EXPECT_EQ(
      names(Named<QToolBar>(&window, "toolbar_Main")->actions()).join(QLatin1Char(' ')),
      QStringLiteral("cmd_File_Open act_File_Print act_File_Preferences - act_Edit_Cut act_Edit_Copy "
                     "act_Edit_Copy_Image act_Edit_Paste act_Edit_SelAll act_Edit_Delete act_Edit_Undo - "
                     "act_Edit_Find act_Edit_Insert_Date - act_Win_Cascade act_Win_TileH act_Win_TileV "
                     "act_Win_Close - act_Help_Contents act_Help_About"));
}

TEST(MainWindow, SwitchesAreReadWithDashOrSlashInAnyCase) {
  struct TCase {
    QStringList arguments;
    bool noDelete;
    bool noPassword;
  };
  // Each row gives the arguments and the two switches expected from them. A switch takes one
  // leading - or / in any letter case: bare "NODEL" and double-dash "--nopass" set nothing, and a
  // file path among the arguments is passed over.
  const TCase cases[] = {
      {{}, false, false},
      {{QStringLiteral("-NODEL")}, true, false},
      {{QStringLiteral("/nopass")}, false, true},
      {{QStringLiteral("/NoDel"), QStringLiteral("-NoPass")}, true, true},
      {{QStringLiteral("NODEL"), QStringLiteral("--nopass"), QStringLiteral("C:/Old.tvz")}, false, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    const TSwitches switches = ParseSwitches(c.arguments);
    EXPECT_EQ(switches.noDelete, c.noDelete);
    EXPECT_EQ(switches.noPassword, c.noPassword);
  }
}

TEST(MainWindow, StartPlacementTakesMostOfTheWorkArea) {
  struct TCase {
    QSize workArea;
    QRect bounds;
    QSize minimum;
  };
  // Worked example for 1366 × 728: 85 % gives 1161.1 × 618.8, kept as 1161 × 619. The left offset
  // (1366 − 1161) / 2 = 102.5 and the top (728 − 619) / 2 = 54.5 both drop their half, to 102 and
  // 54. When the 85 % size falls under 800 × 600, as with 900 × 650 and 700 × 500, the bounds are
  // the whole work area and the expected minimum is the work area itself.
  const TCase cases[] = {
      {{1366, 728}, {102, 54, 1161, 619}, {800, 600}},
      {{900, 650}, {0, 0, 900, 650}, {900, 650}}, // 85 % would be below the minimum size
      {{1920, 1040}, {144, 78, 1632, 884}, {800, 600}},
      {{700, 500}, {0, 0, 700, 500}, {700, 500}},
      // 85 % of 1170 is 994.5: the half goes to the even neighbour.
      {{1170, 900}, {88, 67, 994, 765}, {800, 600}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.workArea.width());
    // For the 1170 × 900 row the height is exactly 765 and the top (900 − 765) / 2 = 67.5 drops to
    // 67 like the other offsets, while the width's 994.5 goes to the even 994, leaving (1170 −
    // 994) / 2 = 88 on the left.
    const TStartPlacement placement = ComputeStartPlacement(c.workArea, QSize(800, 600));
    EXPECT_EQ(placement.bounds, c.bounds);
    EXPECT_EQ(placement.minimum, c.minimum);
  }
}

// With a 10-pixel reach in a 1366 × 728 area, edges 6 and 8 pixels in snap to 0, 0. A right edge
// at 560 + 800 = 1360 is 6 short of 1366, so x moves to 566. A bottom at 125 + 600 = 725 is 3
// short of 728, so y moves to 128. The last window ends 28 pixels above the bottom and stays put.
TEST(MainWindow, SnapsOnlyNearTheEdges) {
  const QRect area(0, 0, 1366, 728);
  EXPECT_EQ(SnapToEdges(QRect(6, 8, 800, 600), area, 10), QPoint(0, 0));
  EXPECT_EQ(SnapToEdges(QRect(560, 100, 800, 600), area, 10), QPoint(566, 100));
  EXPECT_EQ(SnapToEdges(QRect(300, 125, 800, 600), area, 10), QPoint(300, 128));
  EXPECT_EQ(SnapToEdges(QRect(200, 100, 800, 600), area, 10), QPoint(200, 100));
}

// A folder holding nothing makes RegisterPictureLibrary return false; the case asks only that the
// call comes back with that result.
TEST(MainWindow, MissingPictureLibraryIsNoFailure) {
  TTempFolder empty;
  EXPECT_FALSE(RegisterPictureLibrary({empty.path()}));
}

TEST_F(TMainFixture, FirstStartWithAnEmptyDataFolder) {
  QDir(m_data.path()).removeRecursively(); // not there yet
  Tfrm_Main &main = StartMain();
  // StartMain has to create the data folder and also a backups folder, which lies under the
  // fixture's home path.
  EXPECT_TRUE(QDir(m_data.path()).exists());
  EXPECT_TRUE(QDir(GetBackupsFolder()).exists());
  EXPECT_TRUE(GetBackupsFolder().startsWith(m_home.path()));
  // With no user files the panel lists only its "New User..." entry, and the start raises no
  // message.
  EXPECT_EQ(PanelTexts(), QStringList{QStringLiteral("New User...")});
  EXPECT_EQ(main.UserCount, 0);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(main.isVisible());
  // Without switches Delete and Password are enabled; the switches case below turns both off.
  EXPECT_EQ(Command("act_File_Delete")->isEnabled(), true);
  EXPECT_EQ(Command("act_File_Password")->isEnabled(), true);
}

TEST_F(TMainFixture, DataFolderThatCannotBeMadeEndsTheStart) {
  // The data folder lies under two parents that do not exist, so StartUp returns false after a
  // single Critical message whose text begins "Unable to create the data folder.".
  Config.DataFolder = m_data.file(QStringLiteral("missing/parent/Tallyvane"));
  Tfrm_Main main;
  // The window is built and started by hand instead of through StartMain, with only the settings
  // pointer set in TStartOptions, so the failing StartUp result can be read directly.
  TStartOptions options;
  options.settings = &m_settings.settings();
  EXPECT_FALSE(main.StartUp(options));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(Messages[0].text.startsWith(QStringLiteral("Unable to create the data folder.")));
}

TEST_F(TMainFixture, SwitchesDisableDeleteAndPasswordForTheRun) {
  // A lower-case slash form and an upper-case dash form both count; Rename, which no switch
  // governs, stays enabled.
  StartMain({QStringLiteral("/nodel"), QStringLiteral("-NOPASS")});
  EXPECT_FALSE(Command("act_File_Delete")->isEnabled());
  EXPECT_FALSE(Command("act_File_Password")->isEnabled());
  EXPECT_TRUE(Command("act_File_Rename")->isEnabled());
}

TEST_F(TMainFixture, UsersFoundAtStartAreListedWithNewUserLast) {
  // A user is found by a "<name> (User).adt" file in the data folder, while "Stray (Days).adt"
  // stays off the list. Names sort without regard to case (ann, Bob, Zoe) and "New User..." comes
  // after them.
  for (const char *name : {"Zoe", "ann", "Bob"})
    WriteTestFile(DataFile(QString::fromLatin1(name) + QStringLiteral(" (User).adt")), "x");
  WriteTestFile(DataFile(QStringLiteral("Stray (Days).adt")), "x");
  Tfrm_Main &main = StartMain();
  EXPECT_EQ(PanelTexts(), (QStringList{QStringLiteral("ann"), QStringLiteral("Bob"), QStringLiteral("Zoe"),
                                       QStringLiteral("New User...")}));
  // The window's UserCount field and the fixture's UserCount() both report the three users.
  EXPECT_EQ(main.UserCount, 3);
  EXPECT_EQ(UserCount(), 3);
}

TEST_F(TMainFixture, MigratedDataIsAnnounced) {
  WriteTestFile(m_home.file(QStringLiteral("legacy/Old (User).adt")), "x");
  WriteTestFile(m_home.file(QStringLiteral("legacy/Old (Days).adt")), "x");
  Config.DataFolder.clear(); // migration only runs without an override
  // XDG_DATA_HOME points the platform data location at the fixture's data folder for this start
  // only, and it is unset straight after so later cases do not inherit it.
  qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
  StartMain();
  qunsetenv("XDG_DATA_HOME");
  // Exactly one Information message announces the move and names the legacy folder with the
  // platform's native separators; the migrated user "Old" then shows in the panel.
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].icon, QMessageBox::Information);
  EXPECT_TRUE(Messages[0].text.contains(QStringLiteral("Your data has automatically been migrated")));
  EXPECT_TRUE(Messages[0].text.contains(QDir::toNativeSeparators(m_home.file(QStringLiteral("legacy")))));
  EXPECT_TRUE(PanelTexts().contains(QStringLiteral("Old")));
}

TEST_F(TMainFixture, SettingsAreAppliedAtStartAndSavedAtExit) {
  // Stored as 0, the three options start off: the toolbar and user panel are hidden, and the MDI
  // area gets a plain solid background instead of the wallpaper texture.
  m_settings.settings().setValue(QStringLiteral("ShowToolbar"), 0);
  m_settings.settings().setValue(QStringLiteral("ShowUserPanel"), 0);
  m_settings.settings().setValue(QStringLiteral("ShowWallpaper"), 0);
  Tfrm_Main &main = StartMain();
  EXPECT_FALSE(Named<QToolBar>(&main, "toolbar_Main")->isVisibleTo(&main));
  EXPECT_FALSE(Named<QFrame>(&main, "outbar_1")->isVisibleTo(&main));
  EXPECT_TRUE(Command("cmd_File_Open")->isVisible()); // Open User moves onto the toolbar
  EXPECT_EQ(Named<QMdiArea>(&main, "mdi_Area")->background().style(), Qt::SolidPattern);

  // Setting Config and calling Apply changes a running window: the panel shows again, the
  // toolbar's Open User goes, the wallpaper returns as a texture brush and LargerFont sets the
  // window font to 9 points.
  Config.ShowUserPanel = true;
  Config.ShowWallpaper = true;
  Config.LargerFont = true;
  Config.Apply();
  EXPECT_TRUE(Named<QFrame>(&main, "outbar_1")->isVisibleTo(&main));
  EXPECT_FALSE(Command("cmd_File_Open")->isVisible());
  EXPECT_EQ(Named<QMdiArea>(&main, "mdi_Area")->background().style(), Qt::TexturePattern);
  EXPECT_EQ(main.font().pointSize(), 9);

  // Closing the window writes the settings; the reopened store holds the flags as 1 and a recorded
  // window width.
  main.close();
  auto stored = m_settings.reopen();
  EXPECT_EQ(stored->value(QStringLiteral("ShowUserPanel")).toInt(), 1);
  EXPECT_EQ(stored->value(QStringLiteral("LargerFont")).toInt(), 1);
  EXPECT_TRUE(stored->contains(QStringLiteral("WindowWidth")));
}

TEST_F(TMainFixture, HintsAndProgressGoToTheFirstPanel) {
  Tfrm_Main &main = StartMain();
  // A status tip sent as an event lands in the first panel, and ShowProgress writes its text there
  // too.
  QStatusTipEvent tip(QStringLiteral("Add a new user"));
  QCoreApplication::sendEvent(&main, &tip);
  EXPECT_EQ(Named<QLabel>(&main, "stat_Panel1")->text(), QStringLiteral("Add a new user"));
  ShowProgress(QStringLiteral("Loading Day data..."));
  EXPECT_EQ(Named<QLabel>(&main, "stat_Panel1")->text(), QStringLiteral("Loading Day data..."));
  // Once the event loop runs again the work is over and the progress text goes.
  QCoreApplication::processEvents();
  EXPECT_EQ(Named<QLabel>(&main, "stat_Panel1")->text(), QString());
  // After a resize, once events have run, the first panel takes the status bar's width less 300
  // pixels; a bar 1000 pixels wide would leave it 700.
  main.resize(1000, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(Named<QLabel>(&main, "stat_Panel1")->width(), main.statusBar()->width() - 300);
}

TEST_F(TMainFixture, RightClickInTheUserPanelOffersTheFileMenu) {
  Tfrm_Main &main = StartMain();
  // The signal is emitted directly, with no real mouse click, and the window answers by showing
  // the File menu, which is closed again at the end of the case.
  emit Named<QListWidget>(&main, "outbar_Users")->customContextMenuRequested(QPoint(10, 10));
  EXPECT_TRUE(Named<QMenu>(&main, "mnu_File")->isVisible());
  Named<QMenu>(&main, "mnu_File")->close();
}

// Focus is asked for both before and after the window is made active; when the platform still
// gives the edit box no focus the case is skipped rather than failed, since every command below
// acts on the focused box.
TEST_F(TMainFixture, StandardEditCommandsFollowTheFocusedEditBox) {
  Tfrm_Main &main = StartMain();
  auto *edit = new QLineEdit(&main);
  edit->setText(QStringLiteral("hello world"));
  edit->show();
  main.activateWindow();
  edit->setFocus();
  edit->setSelection(0, 5);
  QApplication::setActiveWindow(&main);
  edit->setFocus();
  QCoreApplication::processEvents();
  if (QApplication::focusWidget() != edit)
    GTEST_SKIP() << "the platform gives no focus";
  // Each run refreshes the edit actions first, since their enabled state follows the focused box
  // and its selection, then checks the action is enabled before triggering it.
  auto run = [&main](QAction *action) {
    main.UpdateStandardEditActions();
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    action->trigger();
  };
  // Trace: "hello" (0 to 5) is selected, so Cut leaves " world" and puts "hello" on the clipboard;
  // Select All then selects " world"; Delete empties the box, after which Cut and Select All go
  // disabled; Undo brings " world" back and Paste inserts the clipboard's "hello".
  run(Command("act_Edit_Cut"));
  EXPECT_EQ(edit->text(), QStringLiteral(" world"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
  run(Command("act_Edit_SelAll"));
  EXPECT_EQ(edit->selectedText(), QStringLiteral(" world"));
  run(Command("act_Edit_Delete"));
  EXPECT_TRUE(edit->text().isEmpty());
  main.UpdateStandardEditActions();
  EXPECT_FALSE(Command("act_Edit_Cut")->isEnabled());    // nothing selected
  EXPECT_FALSE(Command("act_Edit_SelAll")->isEnabled()); // nothing to select
  run(Command("act_Edit_Undo"));
  EXPECT_EQ(edit->text(), QStringLiteral(" world"));
  run(Command("act_Edit_Paste"));
  EXPECT_TRUE(edit->text().contains(QStringLiteral("hello")));

  // Without an edit control in focus the commands rest, so their keys reach other controls.
  edit->setReadOnly(true);
  // A read-only box with nothing selected leaves Paste and Delete disabled.
  edit->deselect();
  main.UpdateStandardEditActions();
  EXPECT_FALSE(Command("act_Edit_Paste")->isEnabled());
  EXPECT_FALSE(Command("act_Edit_Delete")->isEnabled());
}

TEST_F(TMainFixture, HelpOpensAtTheTopicOrTheContents) {
  Tfrm_Main &main = StartMain();
  struct TCase {
    int context;
    const char *page;
  };
  // Context numbers 1006, 1012 and 1015 open their own pages from the help resources, while 4242
  // falls back to the index page; each time the browser must show some text.
  for (const TCase &c : {TCase{1006, "qrc:/help/1006.html"}, TCase{1012, "qrc:/help/1012.html"},
                         TCase{1015, "qrc:/help/1015.html"}, TCase{4242, "qrc:/help/index.html"}}) {
    ShowHelpTopic(&main, c.context);
    ASSERT_NE(THelpWindow::Instance(), nullptr);
    EXPECT_EQ(THelpWindow::Instance()->CurrentPage(), QString::fromLatin1(c.page));
    EXPECT_FALSE(THelpWindow::Instance()->browser_Help->toPlainText().isEmpty());
  }
  // The Contents command opens the index page as well, and its text mentions Preferences.
  Command("act_Help_Contents")->trigger();
  EXPECT_EQ(THelpWindow::Instance()->CurrentPage(), QStringLiteral("qrc:/help/index.html"));
  EXPECT_TRUE(THelpWindow::Instance()->browser_Help->toPlainText().contains(QStringLiteral("Preferences")));
  THelpWindow::Instance()->close();
}

TEST(MainWindow, PicturesComeFromOurResources) {
  // Toolbar pictures 0 to 18 and each named program icon must load from the program's resources.
  for (int i = 0; i < 19; ++i)
    EXPECT_FALSE(ToolbarImage(i).isNull()) << i;
  for (const char *name : {"_ICO_PEOPLE", "_ICO_NEW", "_ICO_WARN", "_ICO_LOCK"})
    EXPECT_FALSE(ProgramIcon(name).isNull()) << name;
  Tfrm_Main window;
  // Config is changed here for a window built outside the fixture, so SetDefaults puts the global
  // back for the cases that follow.
  Config.ShowWallpaper = true;
  window.ApplySettings();
  EXPECT_FALSE(window.Wallpaper().isNull());
  Config.SetDefaults();
}

// The first window's geometry is written at close as WindowLeft, WindowTop, WindowWidth and
// WindowHeight and read back unchanged, with WindowMaximized stored as 0.
TEST_F(TMainFixture, PlacementComesBackAtTheNextStart) {
  QRect placed;
  {
    Tfrm_Main &first = StartMain();
    placed = first.geometry();
    first.close();
  }
  auto stored = m_settings.reopen();
  EXPECT_EQ(QRect(stored->value(QStringLiteral("WindowLeft")).toInt(),
                  stored->value(QStringLiteral("WindowTop")).toInt(),
                  stored->value(QStringLiteral("WindowWidth")).toInt(),
                  stored->value(QStringLiteral("WindowHeight")).toInt()),
            placed);
  EXPECT_EQ(stored->value(QStringLiteral("WindowMaximized")).toInt(), 0);
  {
    // The second start brings back that size; closing it maximized stores WindowMaximized as 1,
    // and the third start opens maximized.
    Tfrm_Main &second = StartMain();
    EXPECT_EQ(second.size(), placed.size()); // the same size again, never a frame larger
    second.showMaximized();
    second.close();
  }
  EXPECT_EQ(m_settings.reopen()->value(QStringLiteral("WindowMaximized")).toInt(), 1);
  EXPECT_TRUE(StartMain().isMaximized());
}

// PopupEditMenu takes a global point, so the window's local (40, 40) is mapped first; the Edit
// menu must then be showing, and it is closed afterwards.
TEST_F(TMainFixture, EditMenuPopsUpWhereAUserWindowAsksForIt) {
  Tfrm_Main &main = StartMain();
  PopupEditMenu(main.mapToGlobal(QPoint(40, 40)));
  auto *menu = Named<QMenu>(&main, "mnu_Edit");
  EXPECT_TRUE(menu->isVisible());
  menu->close();
}
