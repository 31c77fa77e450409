#pragma once

#include "ConfigClass.h"

#include <QBrush>
#include <QDialog>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSettings;
class QTextEdit;
class QTimer;
class QToolBar;
class Tfrm_User;

// How the program was started: the command line (without the program itself), the settings
// store and the folder older versions kept their data in.
struct TStartOptions {
  QStringList arguments;
  QSettings *settings = nullptr;
  QString legacyFolder; // empty: the "Data" folder beside the executable
};

// The command-line switches NODEL and NOPASS, written with "-" or "/" in any case.
struct TSwitches {
  bool noDelete = false;
  bool noPassword = false;
};
TSwitches ParseSwitches(const QStringList &arguments);

// The first placement of the main window: 85 % of its monitor's work area each way (rounded
// half to even), centred on the work area's size. A size below the minimum takes the whole work
// area, and the minimum is lowered to it.
struct TStartPlacement {
  QRect bounds;
  QSize minimum;
};
TStartPlacement ComputeStartPlacement(const QSize &workArea, const QSize &minimum);

// Where a window at `frame` settles when an edge lies within `distance` pixels of an edge of
// `area`: that edge moves onto the area's edge.
QPoint SnapToEdges(const QRect &frame, const QRect &area, int distance);

// Registers "TallyvaneResources.rcc" (the blank report forms) from the first of the folders that
// holds it; false when none does, and the slips then have no background picture.
bool RegisterPictureLibrary(const QStringList &folders);
bool PictureLibraryLoaded();

// Maps the fonts the program's forms are designed in onto fonts the system has.
void RegisterFontSubstitutes();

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

  // Command handlers.
  void act_File_NewExecute();
  void act_File_OpenExecute();
  void act_File_RenameExecute();
  void act_File_DeleteExecute();
  void act_File_PasswordExecute();
  void act_Edit_Insert_DateExecute();
  void act_Edit_FindExecute();
  void act_Win_TileHExecute();
  void act_Win_TileVExecute();
  void outbar_UsersExecuteItem(QListWidgetItem *item);

  // Enables the standard edit commands for the focused edit control; it runs on focus changes,
  // clipboard changes and a light timer, as an idle update would.
  void UpdateStandardEditActions();

  // Brings the window of the running program to the front (a second copy asked for it).
  void RestoreInstance();

  // The notes find dialog while it is open.
  QDialog *FindDialog() const { return m_findDialog; }

protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreateUserPanel();
  void CreateStatusBar();
  void LoadImages();
  void UpdateWindowActions();
  void FillWindowMenu();
  QWidget *EditTarget() const;
  Qt::Alignment ItemAlignment() const;
  void SetStatusText(const QString &text);

  QList<QIcon> m_toolbarImages;
  QIcon m_userIcon, m_newUserIcon, m_warnIcon;
  QPixmap m_wallpaper;
  QBrush m_plainBackground;
  QSettings *m_settings = nullptr;
  bool m_settingsSaved = false;
  bool m_snapping = false;
  QTimer *m_editTimer = nullptr;
  QPointer<QDialog> m_findDialog;
  QList<QAction *> m_windowListActions;
};

// The main window of the run (nullptr before it is made and after it is gone).
extern Tfrm_Main *frm_Main;

// The icon of one of the program's pictures: "_ICO_PEOPLE", "_ICO_NEW", "_ICO_WARN", "_ICO_LOCK",
// or a toolbar image index 0 to 18.
QIcon ProgramIcon(const char *name);
QIcon ToolbarImage(int index);
// Registers the program's own pictures and help pages (kept in a static library).
void EnsureProgramResources();
