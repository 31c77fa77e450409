#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;
class Tfrm_User;

// Owns the user windows of the main window's MDI area: opening, finding and closing them, the
// Window menu's list and arrangements, and the flows of the user commands (New, Open, Rename,
// Delete, Password Protect). It talks to a user window only through the window's public
// questions and commands, never through its children.
class TUserWindowManager : public QObject {
  Q_OBJECT
public:
  // `owner` is the main window: the owner of the dialogs and messages of the flows.
  TUserWindowManager(QMdiArea *area, QWidget *owner);
  ~TUserWindowManager() override;

  // The icon of a user window's frame.
  void SetUserIcon(const QIcon &icon) { m_userIcon = icon; }

  // The open user window whose caption equals the name exactly (the first in the window list).
  Tfrm_User *FindUserWindow(const QString &name) const;
  // The open user windows, the active one first.
  QList<Tfrm_User *> UserWindows() const;
  Tfrm_User *ActiveUserWindow() const;

  // Opens a user in its window (or brings an open one to the front). True when it is open and in
  // front afterwards. A user without tables gets them made by the first load.
  bool OpenUserWindow(const QString &name);
  // Closes the user's window, which saves its month as it goes, and returns once the window is
  // gone. True when a window of that user was open and is gone now.
  bool CloseUserWindow(const QString &name);
  // Stores the typed notes of every open user window; false when any of them failed (each
  // failure has been shown).
  bool SaveAllNotes();
  // Closes every user window; false when one stayed open.
  bool CloseAll();

  // Makes every open user window reflect Config.
  void ApplySettings();

  // The Window menu's list of open user windows, after its fixed commands.
  void FillWindowMenu(QMenu *menu);
  void Cascade();
  void TileHorizontally();
  void TileVertically();
  void CloseActive();

  // The user commands.
  void NewUser();
  void OpenUsers();
  void RenameUser();
  void DeleteUser();
  void PasswordProtect();

signals:
  void userWindowOpened(Tfrm_User *user);
  // A user window is about to be closed by the program (it has not saved yet).
  void userWindowAboutToClose(Tfrm_User *user);
  // A window opened or closed, or another one became active.
  void userWindowsChanged();
  // Users were made, renamed or deleted: the user list is due again.
  void userListChanged();

protected:
  // Tells of every close of a user window's frame, by the program or by the person.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QMdiSubWindow *FrameOf(const Tfrm_User *user) const;
  void BringToFront(QMdiSubWindow *sub);
  // Lists the users again; without any, says so and returns false.
  bool AnyUser();
  // A protected user's password must be known before its files are renamed or deleted: an open,
  // unlocked window of it counts, otherwise the person is asked. True when it may go ahead.
  bool PasswordKnown(const QString &name);

  QMdiArea *m_area;
  QWidget *m_owner;
  QIcon m_userIcon;
  QList<QPointer<QAction>> m_windowListActions;
};
