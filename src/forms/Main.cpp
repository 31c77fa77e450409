#include "Main.h"

#include "AppServices.h"
#include "CrashReporter.h"
#include "EditCommands.h"
#include "Folders.h"
#include "GuiGeneral.h"
#include "HelpWindow.h"
#include "MessageBox.h"
#include "User.h"
#include "UserWindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

Tfrm_Main *frm_Main = nullptr;

// ---------------------------------------------------------------------------------------------
// The window

Tfrm_Main::Tfrm_Main(QWidget *parent) : QMainWindow(parent) {
  frm_Main = this;
  EnsureProgramResources();
  RegisterFontSubstitutes();
  setObjectName(QStringLiteral("frm_Main"));
  setWindowTitle(QStringLiteral("Tallyvane"));
  setWindowIcon(ProgramIcon("_ICO_APP"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setMinimumSize(800, 600);
  resize(800, 600);

  LoadImages();
  CreateActions();
  CreateMenus();
  CreateToolbar();

  auto *central = new QWidget(this);
  auto *layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateUserPanel();
  layout->addWidget(outbar_1);
  mdi_Area = new QMdiArea(central);
  mdi_Area->setObjectName(QStringLiteral("mdi_Area"));
  mdi_Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_Area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_plainBackground = mdi_Area->background();
  layout->addWidget(mdi_Area, 1);
  setCentralWidget(central);
  CreateStatusBar();

  m_users = new TUserWindowManager(mdi_Area, this);
  m_users->SetUserIcon(m_userIcon);
  m_edit =
      new TEditCommands({act_Edit_Cut, act_Edit_Copy, act_Edit_Copy_Image, act_Edit_Paste, act_Edit_SelAll,
                         act_Edit_Delete, act_Edit_Undo, act_Edit_Find, act_Edit_Insert_Date},
                        this);
  connect(m_users, &TUserWindowManager::userWindowsChanged, this, [this] {
    UpdateWindowActions();
    UpdateEditActions();
  });
  connect(m_users, &TUserWindowManager::userListChanged, this, &Tfrm_Main::RefreshUserList);
  connect(mnu_Win, &QMenu::aboutToShow, m_users, [this] { m_users->FillWindowMenu(mnu_Win); });

  connect(cmd_File_Open, &QAction::triggered, act_File_Open, &QAction::trigger);
  connect(act_File_New, &QAction::triggered, m_users, &TUserWindowManager::NewUser);
  connect(act_File_Open, &QAction::triggered, m_users, &TUserWindowManager::OpenUsers);
  connect(act_File_Rename, &QAction::triggered, m_users, &TUserWindowManager::RenameUser);
  connect(act_File_Delete, &QAction::triggered, m_users, &TUserWindowManager::DeleteUser);
  connect(act_File_Password, &QAction::triggered, m_users, &TUserWindowManager::PasswordProtect);
  connect(act_File_DeleteLegacy, &QAction::triggered, this, [this] {
    if (ShowMessage(this, QMessageBox::Warning, tr("Are you certain you wish to delete legacy data files?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
      DeleteLegacyData();
  });
  connect(act_File_Print, &QAction::triggered, this, &Tfrm_Main::act_File_PrintExecute);
  connect(act_File_Export, &QAction::triggered, this, [this] {
    if (Tfrm_User *user = ActiveUserWindow())
      user->exportCurrentTab();
  });
  connect(act_Edit_Copy_Image, &QAction::triggered, this, [this] {
    if (Tfrm_User *user = ActiveUserWindow())
      user->copyImage();
  });
  connect(act_File_Exit, &QAction::triggered, this, &QWidget::close);
  connect(act_Edit_Insert_Date, &QAction::triggered, this,
          [this] { m_edit->InsertDate(ActiveUserWindow()); });
  connect(act_Edit_Find, &QAction::triggered, this, [this] { m_edit->OpenFind(ActiveUserWindow()); });
  connect(act_Win_Cascade, &QAction::triggered, m_users, &TUserWindowManager::Cascade);
  connect(act_Win_TileH, &QAction::triggered, m_users, &TUserWindowManager::TileHorizontally);
  connect(act_Win_TileV, &QAction::triggered, m_users, &TUserWindowManager::TileVertically);
  connect(act_Win_Close, &QAction::triggered, m_users, &TUserWindowManager::CloseActive);
  connect(act_Help_Contents, &QAction::triggered, this, [this] { ShowHelpContents(this); });

  // The session may end without closing the program; what was typed is saved when it asks.
  connect(
      qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { CommitData(); },
      Qt::DirectConnection);
  // A crash dialog's restart or close ends this copy at once; the notes are saved first.
  SetCrashSaveHandler([this] { SaveTypedWork(); });

  SetProgressSink([this](const QString &text) { SetStatusText(text); });
  Config.SetApplyHandler([this] { ApplySettings(); });
  UpdateWindowActions();
  UpdateEditActions();
}

void Tfrm_Main::act_File_PrintExecute() {
  Tfrm_User *user = ActiveUserWindow();
  if (!user)
    return;
  if (!m_printer)
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  user->printCurrentTab(*m_printer);
}

Tfrm_Main::~Tfrm_Main() {
  // From here on this is no longer a whole main window: signals that arrive while Qt tears
  // down the children (focus moves, the last sub-window deactivating) must not reach it.
  delete m_edit;
  m_edit = nullptr;
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(m_users, nullptr, this, nullptr);
  // User windows save their month as they go; let them do it while the frame still stands.
  for (QMdiSubWindow *sub : mdi_Area->subWindowList())
    delete sub;
  SaveSettings();
  // The program-wide hooks are this window's unless a newer main window took them over.
  if (frm_Main == this) {
    SetCrashSaveHandler({});
    SetProgressSink({});
    Config.SetApplyHandler({});
    frm_Main = nullptr;
  }
}

void Tfrm_Main::LoadImages() {
  for (int i = 0; i < 19; ++i)
    m_toolbarImages.append(ToolbarImage(i));
  m_userIcon = ProgramIcon("_ICO_PEOPLE");
  m_newUserIcon = ProgramIcon("_ICO_NEW");
  m_warnIcon = ProgramIcon("_ICO_WARN");
}

void Tfrm_Main::SetStatusText(const QString &text) {
  stat_Panel1->setText(text);
  stat_Panel1->repaint();
  // The work that shows a progress text runs on this thread; once the event loop gets control
  // back it is done, and a text such as "Loading Day data..." would only mislead.
  QTimer::singleShot(0, this, [this, text] {
    if (stat_Panel1->text() == text)
      stat_Panel1->clear();
  });
}

bool Tfrm_Main::event(QEvent *event) {
  if (event->type() == QEvent::StatusTip) {
    // The long part of a hint goes into the first panel, not over the whole bar.
    stat_Panel1->setText(static_cast<QStatusTipEvent *>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void Tfrm_Main::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  stat_Panel1->setFixedWidth(std::max(0, statusBar()->width() - 300));
}

void Tfrm_Main::moveEvent(QMoveEvent *event) {
  QMainWindow::moveEvent(event);
  if (m_snapping || !isVisible() || isMaximized() || isFullScreen())
    return;
  QScreen *screen = this->screen();
  if (!screen)
    return;
  const QPoint snapped = SnapToEdges(frameGeometry(), screen->availableGeometry(), 10);
  if (snapped != frameGeometry().topLeft()) {
    m_snapping = true;
    move(snapped);
    m_snapping = false;
  }
}

bool Tfrm_Main::eventFilter(QObject *watched, QEvent *event) {
  if (watched == outbar_Users && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && outbar_Users->currentItem()) {
      outbar_UsersExecuteItem(outbar_Users->currentItem());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

bool Tfrm_Main::StartUp(const TStartOptions &options) {
  m_settings = options.settings;
  setWindowTitle(QStringLiteral("Tallyvane"));

  QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const TStartPlacement placement =
        ComputeStartPlacement(screen->availableGeometry().size(), minimumSize());
    setMinimumSize(placement.minimum);
    move(placement.bounds.topLeft());
    resize(placement.bounds.size());
    if (screen->depth() <= 8)
      m_wallpaper = QPixmap();
  }

  const TSwitches switches = ParseSwitches(options.arguments);
  if (switches.noDelete)
    act_File_Delete->setEnabled(false);
  if (switches.noPassword)
    act_File_Password->setEnabled(false);

  if (m_settings)
    Config.Load(*m_settings, this);
  Config.Apply();

  show();

  if (!CreateDataFolder()) {
    ShowMessage(this, QMessageBox::Critical,
                tr("Unable to create the data folder. You must have read/write access to the Tallyvane data "
                   "folder.\r\n\r\nTallyvane will now close."));
    return false;
  }
  CreateBackupsFolder();
  // A rename or delete that a crash cut short is settled before anyone sees the users.
  RecoverInterruptedRename();

  const QString legacy = options.legacyFolder.isEmpty() ? GetLegacyFolder() : options.legacyFolder;
  if (MigrateLegacyData(legacy)) {
    ShowInformation(
        this, tr("This version of Tallyvane now stores data in a different location for better "
                 "compatibility with modern versions of Windows.\r\n\r\n") +
                  tr("Your data has automatically been migrated from the old location:\r\n\r\n   "
                     "%1\r\n\r\nto the new location:\r\n\r\n   %2")
                      .arg(QDir::toNativeSeparators(legacy), QDir::toNativeSeparators(GetDataFolder())));
  }
  RefreshUserList();
  return true;
}

void Tfrm_Main::SaveSettings() {
  if (m_settingsSaved)
    return;
  m_settingsSaved = true;
  WriteSettings();
}

void Tfrm_Main::WriteSettings() {
  if (!m_settings)
    return;
  Config.Save(*m_settings, this);
  m_settings->sync();
}

bool Tfrm_Main::SaveTypedWork() {
  return m_users->SaveAllNotes();
}

void Tfrm_Main::CommitData() {
  SaveTypedWork();
  WriteSettings();
}

void Tfrm_Main::ShutDown() {
  SaveTypedWork();
  SaveSettings();
  // Without a dialog in the way this is the ordinary close. A modal dialog may belong to a user
  // window, which must not be freed under it: then every event loop is left first, and the
  // windows go (saving their months) when the main window is freed after the last loop.
  if (!QApplication::activeModalWidget())
    close();
  QCoreApplication::exit(0);
}

void Tfrm_Main::closeEvent(QCloseEvent *event) {
  // The notes are saved first, so a failure can still be told; then each user window saves its
  // month as it closes, and one that refuses keeps the program running.
  SaveTypedWork();
  if (!m_users->CloseAll()) {
    event->ignore();
    return;
  }
  SaveSettings();
  if (THelpWindow *help = THelpWindow::Instance())
    help->close();
  m_edit->CloseFind();
  QMainWindow::closeEvent(event);
}

bool Tfrm_Main::IsMaximized() const {
  return isMaximized();
}

void Tfrm_Main::SetMaximized() {
  setWindowState(windowState() | Qt::WindowMaximized);
}

QRect Tfrm_Main::Bounds() const {
  // The client rectangle: the frame is unknown before the window is first shown, so the
  // placement is kept without it and comes back the same size at every start. A maximized
  // window remembers where it stood before, so it comes back there when restored.
  if (isMaximized() && !normalGeometry().isEmpty())
    return normalGeometry();
  return geometry();
}

void Tfrm_Main::SetBounds(const QRect &bounds) {
  setGeometry(bounds);
}

QRect Tfrm_Main::MonitorBounds(const QRect &bounds) const {
  QScreen *nearest = nullptr;
  qint64 best = -1;
  for (QScreen *screen : QGuiApplication::screens()) {
    const QRect overlap = screen->geometry().intersected(bounds);
    const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
    if (area > best) {
      best = area;
      nearest = screen;
    }
  }
  if (best <= 0) {
    if (QScreen *at = QGuiApplication::screenAt(bounds.center()))
      nearest = at;
  }
  if (!nearest)
    nearest = QGuiApplication::primaryScreen();
  return nearest ? nearest->geometry() : bounds;
}

void Tfrm_Main::RestoreInstance() {
  // The request is addressed to the frame captioned "Tallyvane" alone. A maximized user window
  // adds its name to that caption, and the running copy then stays as it is.
  if (windowTitle() != QLatin1String("Tallyvane"))
    return;
  if (isMinimized())
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  QCoreApplication::processEvents();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Settings

void Tfrm_Main::ApplySettings() {
  if (m_wallpaper.isNull() && (!screen() || screen()->depth() > 8))
    m_wallpaper = RenderSvg(QStringLiteral(":/images/background.svg"), QSize(128, 128));
  mdi_Area->setBackground(Config.ShowWallpaper && !m_wallpaper.isNull() ? QBrush(m_wallpaper)
                                                                        : m_plainBackground);
  toolbar_Main->setVisible(Config.ShowToolbar);
  outbar_1->setVisible(Config.ShowUserPanel);
  cmd_File_Open->setVisible(!Config.ShowUserPanel);
  if (Config.ShowUserPanel) {
    if (Config.SmallUserIcons) {
      outbar_Users->setViewMode(QListView::ListMode);
      outbar_Users->setIconSize(QSize(16, 16));
      outbar_Users->setGridSize(QSize());
      outbar_Users->setSpacing(2);
    } else {
      outbar_Users->setViewMode(QListView::IconMode);
      outbar_Users->setIconSize(QSize(32, 32));
      outbar_Users->setGridSize(QSize(outbar_1->width() - 8, 64));
      outbar_Users->setSpacing(0);
    }
    outbar_Users->setFlow(QListView::TopToBottom);
    outbar_Users->setWrapping(false);
    outbar_Users->setMovement(QListView::Static);
    for (int i = 0; i < outbar_Users->count(); ++i)
      outbar_Users->item(i)->setTextAlignment(ItemAlignment());
  }
  const int size = Config.LargerFont ? 9 : 8;
  if (font().pointSize() != size) {
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    outbar_Users->setFont(f);
  }
  m_users->ApplySettings();
}

// ---------------------------------------------------------------------------------------------
// User windows and the user panel

Tfrm_User *Tfrm_Main::FindUserWindow(const QString &name) const {
  return m_users->FindUserWindow(name);
}

QList<Tfrm_User *> Tfrm_Main::UserWindows() const {
  return m_users->UserWindows();
}

Tfrm_User *Tfrm_Main::ActiveUserWindow() const {
  return m_users->ActiveUserWindow();
}

bool Tfrm_Main::OpenUserWindow(const QString &name) {
  return m_users->OpenUserWindow(name);
}

bool Tfrm_Main::CloseUserWindow(const QString &name) {
  return m_users->CloseUserWindow(name);
}

Qt::Alignment Tfrm_Main::ItemAlignment() const {
  // Large icons carry their names centred below them; small ones beside them.
  return outbar_Users->viewMode() == QListView::IconMode ? Qt::AlignHCenter | Qt::AlignTop
                                                         : Qt::AlignLeft | Qt::AlignVCenter;
}

void Tfrm_Main::RefreshUserList() {
  outbar_Users->clear();
  const QColor background = outbar_Users->palette().color(QPalette::Base);
  QPalette palette = outbar_Users->palette();
  palette.setColor(QPalette::Text, background == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white));
  outbar_Users->setPalette(palette);
  const QStringList names = GetUserNames();
  UserCount = static_cast<int>(names.size());
  for (const QString &name : names) {
    auto *item = new QListWidgetItem(m_userIcon, name, outbar_Users);
    item->setToolTip(name);
    item->setTextAlignment(ItemAlignment());
  }
  auto *item = new QListWidgetItem(m_newUserIcon, tr("New User..."), outbar_Users);
  item->setData(Qt::UserRole, true);
  item->setTextAlignment(ItemAlignment());
}

void Tfrm_Main::outbar_UsersExecuteItem(QListWidgetItem *item) {
  if (!item)
    return;
  if (item->data(Qt::UserRole).toBool())
    act_File_New->trigger();
  else
    m_users->OpenUserWindow(item->text());
}

// ---------------------------------------------------------------------------------------------
// Commands that follow the user windows

void Tfrm_Main::UpdateWindowActions() {
  const bool any = !mdi_Area->subWindowList().isEmpty();
  for (QAction *action : {act_Win_Cascade, act_Win_TileH, act_Win_TileV, act_Win_Close})
    action->setEnabled(any);
  act_File_Print->setEnabled(!UserWindows().isEmpty());
  act_File_Export->setEnabled(!UserWindows().isEmpty());
}

void Tfrm_Main::UpdateEditActions() {
  if (!m_edit) // the window is being freed
    return;
  toolbar_Main->setUpdatesEnabled(false);
  m_edit->FollowUserWindow(ActiveUserWindow());
  toolbar_Main->setUpdatesEnabled(true);
}

void Tfrm_Main::UpdateStandardEditActions() {
  if (m_edit)
    m_edit->UpdateStandardActions();
}

QDialog *Tfrm_Main::FindDialog() const {
  return m_edit ? m_edit->FindDialog() : nullptr;
}
