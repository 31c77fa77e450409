#pragma once

#include "ConfigClass.h"
#include "ProgramResources.h"
#include "StartOptions.h"

#include <QBrush>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QStringList>
#include <memory>

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QSettings;
class QToolBar;
class TEditCommands;
class TUserWindowManager;
class Tfrm_User;

// The program's frame window: menus, main toolbar, the user panel on the left, the user windows
// in the MDI area and a status bar with two panels.
class Tfrm_Main : public QMainWindow, public TWindowPlacement {
  Q_OBJECT
public:
  explicit Tfrm_Main(QWidget *parent = nullptr);
  ~Tfrm_Main() override;

  // The start-up: switches, settings, placement, showing the window, data and backups folders,
  // migration of legacy data and the user list. False when the program cannot go on (the data
  // folder cannot be made); the message has been shown then.
  bool StartUp(const TStartOptions &options);
  // Writes the settings and the window's placement to the settings store given at start-up.
  void SaveSettings();

  // Makes the window and every open user window reflect Config.
  void ApplySettings();

  // Stores what the person typed and has not been saved yet: the notes of every open user
  // window. False when a save failed (each failure has been shown).
  bool SaveTypedWork();
  // The session manager asks for everything to be saved (the session may end without a close).
  void CommitData();
  // An orderly end asked from outside (SIGTERM, SIGINT): the typed notes and the settings are
  // saved at once, then the program leaves every event loop; the user windows save their months
  // as they are freed with the main window.
  void ShutDown();

  // The user windows and the flows of the user commands.
  TUserWindowManager &UserWindowManager() { return *m_users; }
  Tfrm_User *FindUserWindow(const QString &name) const;
  QList<Tfrm_User *> UserWindows() const;
  Tfrm_User *ActiveUserWindow() const;
  bool OpenUserWindow(const QString &name);
  bool CloseUserWindow(const QString &name);
  void RefreshUserList();
  void UpdateEditActions();

  // The number of users of the last listing.
  int UserCount = 0;

  // TWindowPlacement
  bool IsMaximized() const override;
  void SetMaximized() override;
  QRect Bounds() const override;
  void SetBounds(const QRect &bounds) override;
  QRect MonitorBounds(const QRect &bounds) const override;

  // The wallpaper tile (null when the screen has too few colours for it).
  QPixmap Wallpaper() const { return m_wallpaper; }

  QMdiArea *mdi_Area;
  QToolBar *toolbar_Main;
  QFrame *outbar_1;
  QListWidget *outbar_Users;
  QLabel *stat_Panel1;
  QLabel *stat_Panel2;
  QMenu *mnu_File;
  QMenu *mnu_Edit;
  QMenu *mnu_Win;
  QMenu *mnu_Help;

  QAction *act_File_New;
  QAction *act_File_Open;
  QAction *act_File_Rename;
  QAction *act_File_Delete;
  QAction *act_File_Print;
  QAction *act_File_Export;
  QAction *act_File_Preferences;
  QAction *act_File_Password;
  QAction *act_File_BackUp;
  QAction *act_File_Restore;
  QAction *act_File_DeleteLegacy;
  QAction *act_File_Exit;
  QAction *act_Edit_Cut;
  QAction *act_Edit_Copy;
  QAction *act_Edit_Copy_Image;
  QAction *act_Edit_Paste;
  QAction *act_Edit_SelAll;
  QAction *act_Edit_Delete;
  QAction *act_Edit_Undo;
  QAction *act_Edit_Find;
  QAction *act_Edit_Insert_Date;
  QAction *act_Win_Cascade;
  QAction *act_Win_TileH;
  QAction *act_Win_TileV;
  QAction *act_Win_Close;
  QAction *act_Help_Contents;
  QAction *act_Help_CheckForUpdate;
  QAction *act_Help_WebFAQ;
  QAction *act_Help_Web;
  QAction *act_Help_About;
  // The toolbar's Open User button, shown exactly while the user panel is hidden.
  QAction *cmd_File_Open;

  // Prints what the active user window shows; nothing without one.
  void act_File_PrintExecute();

  void outbar_UsersExecuteItem(QListWidgetItem *item);

  // Enables the standard edit commands for the focused edit control.
  void UpdateStandardEditActions();

  // Brings the window of the running program to the front (a second copy asked for it).
  void RestoreInstance();

  // The notes find dialog while it is open.
  QDialog *FindDialog() const;

protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The printer of every print job: its choices carry from one job to the next.
  std::unique_ptr<QPrinter> m_printer;

  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreateUserPanel();
  void CreateStatusBar();
  void LoadImages();
  void UpdateWindowActions();
  Qt::Alignment ItemAlignment() const;
  void SetStatusText(const QString &text);
  void WriteSettings();

  QList<QIcon> m_toolbarImages;
  QIcon m_userIcon, m_newUserIcon, m_warnIcon;
  QPixmap m_wallpaper;
  QBrush m_plainBackground;
  QSettings *m_settings = nullptr;
  bool m_settingsSaved = false;
  bool m_snapping = false;
  TUserWindowManager *m_users = nullptr;
  TEditCommands *m_edit = nullptr;
};

// The main window of the run (nullptr before it is made and after it is gone).
extern Tfrm_Main *frm_Main;
