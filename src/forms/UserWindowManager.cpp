#include "UserWindowManager.h"

#include "ConfigClass.h"
#include "DeleteUser.h"
#include "Engine.h"
#include "Folders.h"
#include "MessageBox.h"
#include "NewUser.h"
#include "OpenUser.h"
#include "Password.h"
#include "PasswordProtect.h"
#include "RenameUser.h"
#include "User.h"
#include "UserTableSet.h"
#include "UserTree.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace {

void MakeBold(QLabel *label) {
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
}

// The password hash kept in a user's record, read without opening the user (no maintenance, no
// window). False when the record cannot be read; such a user cannot be opened either.
bool ReadPasswordHash(const QString &name, QString &hash) {
  try {
    TDbTable table(UserTablePath(name, QStringLiteral("User")), QStringLiteral("User"));
    if (!table.HasColumn(QStringLiteral("Auth")))
      return false;
    TDbQuery query(table,
                   QStringLiteral("SELECT Auth FROM %1 ORDER BY rowid LIMIT 1").arg(table.QuotedName()));
    hash = query.Next() ? query.Text(QStringLiteral("Auth")) : QString();
    return true;
  } catch (const EDatabaseError &) {
    return false;
  }
}

// The visible user windows that an arrangement moves, the front window first.
QList<QMdiSubWindow *> TileableWindows(QMdiArea *area) {
  QList<QMdiSubWindow *> windows;
  for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::StackingOrder)) {
    if (sub->isVisible() && !sub->isMinimized()) {
      if (sub->isMaximized())
        sub->showNormal();
      windows.append(sub);
    }
  }
  std::reverse(windows.begin(), windows.end());
  return windows;
}

// Shares the area among the visible user windows, front window first, in equal slices stacked
// along `direction`.
void TileWindows(QMdiArea *area, Qt::Orientation direction) {
  const QList<QMdiSubWindow *> windows = TileableWindows(area);
  if (windows.isEmpty())
    return;
  const QRect rect = area->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  const int length = direction == Qt::Vertical ? rect.height() : rect.width();
  for (int i = 0; i < n; ++i) {
    const int from = length * i / n;
    const int to = length * (i + 1) / n;
    if (direction == Qt::Vertical)
      windows[i]->setGeometry(0, from, rect.width(), to - from);
    else
      windows[i]->setGeometry(from, 0, to - from, rect.height());
  }
}

} // namespace

TUserWindowManager::TUserWindowManager(QMdiArea *area, QWidget *owner)
    : QObject(owner), m_area(area), m_owner(owner) {
  connect(m_area, &QMdiArea::subWindowActivated, this, [this] { emit userWindowsChanged(); });
}

TUserWindowManager::~TUserWindowManager() = default;

// ---------------------------------------------------------------------------------------------
// Finding

QMdiSubWindow *TUserWindowManager::FrameOf(const Tfrm_User *user) const {
  return user ? qobject_cast<QMdiSubWindow *>(user->parentWidget()) : nullptr;
}

QList<Tfrm_User *> TUserWindowManager::UserWindows() const {
  QList<Tfrm_User *> users;
  Tfrm_User *active = ActiveUserWindow();
  if (active)
    users.append(active);
  for (QMdiSubWindow *sub : m_area->subWindowList()) {
    auto *user = qobject_cast<Tfrm_User *>(sub->widget());
    if (user && user != active)
      users.append(user);
  }
  return users;
}

Tfrm_User *TUserWindowManager::ActiveUserWindow() const {
  if (QMdiSubWindow *sub = m_area->currentSubWindow())
    if (auto *user = qobject_cast<Tfrm_User *>(sub->widget()))
      return user;
  for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::StackingOrder)) {
    if (auto *user = qobject_cast<Tfrm_User *>(sub->widget()); user && sub->isVisible())
      return user;
  }
  return nullptr;
}

Tfrm_User *TUserWindowManager::FindUserWindow(const QString &name) const {
  for (QMdiSubWindow *sub : m_area->subWindowList()) {
    auto *user = qobject_cast<Tfrm_User *>(sub->widget());
    if (user && user->UserName() == name)
      return user;
  }
  return nullptr;
}

void TUserWindowManager::BringToFront(QMdiSubWindow *sub) {
  if (!sub)
    return;
  if (sub->isMinimized())
    sub->showNormal();
  m_area->setActiveSubWindow(sub);
  sub->raise();
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool TUserWindowManager::OpenUserWindow(const QString &name) {
  if (IsRemoteSession()) {
    ShowWarning(m_owner, tr("Unable to open user. Remote desktop and terminal services environments are "
                            "not supported."));
    return false;
  }
  if (UserFilesMissing(name)) {
    ShowWarning(
        m_owner,
        tr("Unable to open user; some data files are missing. There may be a problem with the "
           "database. Consider restoring a recent backup.\r\n\r\nContact the author for assistance."));
    return false;
  }
  if (Tfrm_User *open = FindUserWindow(name)) {
    BringToFront(FrameOf(open));
    return true;
  }

  auto *user = new Tfrm_User(name);
  user->setFont(m_owner->font());
  QMdiSubWindow *sub = m_area->addSubWindow(user);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(m_userIcon);
  sub->hide();
  sub->installEventFilter(this);
  QPointer<Tfrm_User> guard(user);
  QPointer<QMdiSubWindow> subGuard(sub); // a nested event loop in LoadUser may free the frame
  // A user window that closes itself takes its frame along.
  connect(user, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
  connect(sub, &QObject::destroyed, this,
          [this] { QTimer::singleShot(0, this, [this] { emit userWindowsChanged(); }); });
  const bool loaded = user->LoadUser();
  if (!guard || !loaded || guard->Failed() || !guard->Unlocked()) {
    if (guard)
      guard->setAttribute(Qt::WA_DeleteOnClose, false);
    delete subGuard.data(); // takes the user window with it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit userWindowsChanged();
    return false;
  }
  if (Config.MaximizeUsers)
    sub->showMaximized();
  else
    sub->show();
  m_area->setActiveSubWindow(sub);
  emit userWindowOpened(user);
  emit userWindowsChanged();
  return true;
}

bool TUserWindowManager::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Close) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(watched))
      if (auto *user = qobject_cast<Tfrm_User *>(sub->widget()))
        emit userWindowAboutToClose(user);
  }
  return QObject::eventFilter(watched, event);
}

bool TUserWindowManager::CloseUserWindow(const QString &name) {
  QPointer<Tfrm_User> user = FindUserWindow(name);
  if (!user)
    return false;
  QPointer<QMdiSubWindow> sub = FrameOf(user);
  // A window that agrees to close has only been scheduled for deletion; it saves its month in
  // its destructor. The caller is about to touch the user's files, so the frame goes now, and
  // the window with it, rather than whenever the event loop gets round to it.
  QPointer<QWidget> window = sub ? static_cast<QWidget *>(sub.data()) : user.data();
  if (window->close() && window)
    delete window.data();
  emit userWindowsChanged();
  return !user;
}

bool TUserWindowManager::SaveAllNotes() {
  bool saved = true;
  for (Tfrm_User *user : UserWindows()) {
    if (!user->saveNotes())
      saved = false;
  }
  return saved;
}

bool TUserWindowManager::CloseAll() {
  bool all = true;
  for (Tfrm_User *user : UserWindows())
    all = CloseUserWindow(user->UserName()) && all;
  return all && UserWindows().isEmpty();
}

void TUserWindowManager::ApplySettings() {
  for (Tfrm_User *user : UserWindows()) {
    if (user->Failed())
      continue;
    user->applySettings();
    if (QMdiSubWindow *sub = FrameOf(user)) {
      if (Config.MaximizeUsers)
        sub->showMaximized();
      else if (sub->isMaximized())
        sub->showNormal();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The Window menu

void TUserWindowManager::FillWindowMenu(QMenu *menu) {
  for (const QPointer<QAction> &action : std::as_const(m_windowListActions))
    delete action.data();
  m_windowListActions.clear();
  QMdiSubWindow *current = m_area->currentSubWindow();
  int number = 1;
  for (QMdiSubWindow *sub : m_area->subWindowList()) {
    if (!sub->widget())
      continue;
    const QString caption = sub->widget()->windowTitle();
    auto *action =
        new QAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(caption) : caption, menu);
    action->setCheckable(true);
    action->setChecked(sub == current);
    connect(action, &QAction::triggered, this,
            [this, sub = QPointer<QMdiSubWindow>(sub)] { BringToFront(sub); });
    menu->addAction(action);
    m_windowListActions.append(action);
    ++number;
  }
}

void TUserWindowManager::Cascade() {
  m_area->cascadeSubWindows();
}

void TUserWindowManager::TileHorizontally() {
  // One above the other, each the full width of the area.
  TileWindows(m_area, Qt::Vertical);
}

void TUserWindowManager::TileVertically() {
  // Side by side, each the full height of the area.
  TileWindows(m_area, Qt::Horizontal);
}

void TUserWindowManager::CloseActive() {
  m_area->closeActiveSubWindow();
}

// ---------------------------------------------------------------------------------------------
// The user commands

bool TUserWindowManager::AnyUser() {
  emit userListChanged();
  if (!GetUserNames().isEmpty())
    return true;
  ShowWarning(m_owner, tr("You must create a user before you can perform this operation."));
  return false;
}

bool TUserWindowManager::PasswordKnown(const QString &name) {
  if (Tfrm_User *open = FindUserWindow(name); open && open->Unlocked() && !open->Failed())
    return true;
  QString hash;
  if (!ReadPasswordHash(name, hash) || hash.isEmpty())
    return true;
  return AskForPassword(m_owner, name, hash);
}

void TUserWindowManager::NewUser() {
  Tfrm_NewUser dialog(m_owner);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  const QString name = dialog.txt_Name->text().trimmed();
  // The four tables are made as a set before the window opens them, so a crash on the way never
  // leaves a half-made user that blocks its own name.
  QString error;
  if (!CreateUserTableSet(GetDataFolder(), name, &error)) {
    ShowWarning(m_owner,
                tr("Unable to create the user \"%1\".").arg(name) + QStringLiteral("\r\n\r\n") + error);
    emit userListChanged();
    return;
  }
  OpenUserWindow(name);
  emit userListChanged();
}

void TUserWindowManager::OpenUsers() {
  if (!AnyUser())
    return;
  Tfrm_OpenUser dialog(m_owner);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  const QStringList names = TickedNames(dialog.tree_Users);
  for (const QString &name : names)
    OpenUserWindow(name);
}

void TUserWindowManager::RenameUser() {
  if (!AnyUser())
    return;
  Tfrm_RenameUser dialog(m_owner);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  const QString oldName = FirstTickedName(dialog.tree_Users);
  const QString newName = dialog.txt_NewName->text().trimmed();
  if (oldName.isEmpty() || newName.isEmpty() || !PasswordKnown(oldName))
    return;
  // The window's last save must happen before its files change names.
  const bool wasOpen = FindUserWindow(oldName) != nullptr;
  if (wasOpen && !CloseUserWindow(oldName))
    return;
  const TRenameUserResult result = RenameUserFiles(oldName, newName);
  emit userListChanged();
  if (result != TRenameUserResult::Renamed)
    ShowWarning(m_owner, RenameUserMessage(result, newName));
  // Opening a name that has no tables would make a new, empty user; when the files could not
  // be renamed, the user comes back under its old name instead.
  if (wasOpen)
    OpenUserWindow(UserExists(newName) ? newName : oldName);
}

void TUserWindowManager::DeleteUser() {
  if (!AnyUser())
    return;
  Tfrm_DeleteUser dialog(m_owner);
  MakeBold(dialog.lab_3);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  const QString name = FirstTickedName(dialog.tree_Users);
  if (name.isEmpty() || !PasswordKnown(name))
    return;
  if (ShowMessage(m_owner, QMessageBox::Warning,
                  tr("This is your final warning! Are you certain you wish to delete the following "
                     "user?\r\n\r\n") +
                      name,
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  // The window's last save must happen before the files go, or it would bring a table back.
  if (FindUserWindow(name) && !CloseUserWindow(name))
    return;
  const bool deleted = DeleteUserFiles(name);
  emit userListChanged();
  if (!deleted)
    ShowWarning(m_owner, tr("Unable to delete all of the user's data files. The deletion will be completed "
                            "when Tallyvane is next started."));
}

void TUserWindowManager::PasswordProtect() {
  if (!AnyUser())
    return;
  Tfrm_PasswordProtect dialog(m_owner);
  MakeBold(dialog.lab_3);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  const QString name = FirstTickedName(dialog.tree_Users);
  if (name.isEmpty() || !OpenUserWindow(name))
    return;
  Tfrm_User *user = FindUserWindow(name);
  if (!user)
    return;
  bool cleared = false;
  if (!SetUserPassword(*user, dialog.txt_Password->text(), &cleared))
    return;
  ShowInformation(m_owner,
                  cleared ? tr("The password has been cleared.") : tr("The password has been changed."));
}
