#include "Main.h"

#include "AppServices.h"
#include "Clock.h"
#include "DeleteUser.h"
#include "Folders.h"
#include "GuiGeneral.h"
#include "HelpWindow.h"
#include "MessageBox.h"
#include "NewUser.h"
#include "OpenUser.h"
#include "PasswordProtect.h"
#include "RenameUser.h"
#include "User.h"
#include "UserTree.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <type_traits>

Tfrm_Main *frm_Main = nullptr;

// The resources are linked from a static library, which drops their registration unless it
// is asked for by name.
static void InitProgramResources() {
  Q_INIT_RESOURCE(resources);
}

void EnsureProgramResources() {
  static const bool done = (InitProgramResources(), true);
  (void)done;
}

namespace {

bool &PictureLibraryFlag() {
  static bool loaded = false;
  return loaded;
}

// The short part of a hint goes to the tooltip, the long part to the status bar; a hint without
// a bar serves as both.
void SetHint(QAction *action, const QString &hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  action->setToolTip(bar < 0 ? hint : hint.left(bar));
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QPixmap RenderSvg(const QString &path, const QSize &size) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid())
    return {};
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

// The standard edit commands act on whichever of these has the focus.
bool IsEditControl(QWidget *widget) {
  return qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) ||
         qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget);
}

QLineEdit *LineEditOf(QWidget *widget) {
  if (auto *line = qobject_cast<QLineEdit *>(widget))
    return line;
  if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
    return spin->findChild<QLineEdit *>();
  return nullptr;
}

// A user window comes to the front of the area, out of its icon if it was minimized.
void BringToFront(QMdiArea *area, QMdiSubWindow *sub) {
  if (sub->isMinimized())
    sub->showNormal();
  area->setActiveSubWindow(sub);
  sub->raise();
}

// Runs `op` on an edit control of whichever kind it is (a spin box through its line edit);
// nothing happens for any other widget.
template <class TOp> void WithEditControl(QWidget *widget, TOp op) {
  if (QLineEdit *line = LineEditOf(widget))
    op(line);
  else if (auto *text = qobject_cast<QTextEdit *>(widget))
    op(text);
  else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
    op(plain);
}

// The small find dialog of the notes editor: the editor searches its own text and beeps when
// the text is not there.
class TFindDialog : public QDialog {
public:
  TFindDialog(Tfrm_User *user, QWidget *owner) : QDialog(owner), m_user(user) {
    setObjectName(QStringLiteral("dlg_Find"));
    setWindowTitle(QObject::tr("Find"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QObject::tr("Fi&nd what:"), this);
    txt_Find = new QLineEdit(this);
    txt_Find->setObjectName(QStringLiteral("txt_Find"));
    label->setBuddy(txt_Find);
    row->addWidget(label);
    row->addWidget(txt_Find);
    left->addLayout(row);
    chk_MatchCase = new QCheckBox(QObject::tr("Match &case"), this);
    chk_MatchCase->setObjectName(QStringLiteral("chk_MatchCase"));
    chk_WholeWord = new QCheckBox(QObject::tr("Match &whole word only"), this);
    chk_WholeWord->setObjectName(QStringLiteral("chk_WholeWord"));
    chk_Up = new QCheckBox(QObject::tr("Search &up"), this);
    chk_Up->setObjectName(QStringLiteral("chk_Up"));
    left->addWidget(chk_WholeWord);
    left->addWidget(chk_MatchCase);
    left->addWidget(chk_Up);
    layout->addLayout(left);
    auto *buttons = new QVBoxLayout;
    cmd_FindNext = new QPushButton(QObject::tr("&Find Next"), this);
    cmd_FindNext->setObjectName(QStringLiteral("cmd_FindNext"));
    cmd_FindNext->setDefault(true);
    auto *cancel = new QPushButton(QObject::tr("Cancel"), this);
    buttons->addWidget(cmd_FindNext);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cmd_FindNext, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    const QString selected = user->selectedNotesText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
      txt_Find->setText(selected);
  }

  bool FindNext() {
    if (!m_user || txt_Find->text().isEmpty())
      return false;
    QTextDocument::FindFlags flags;
    if (chk_MatchCase->isChecked())
      flags |= QTextDocument::FindCaseSensitively;
    if (chk_WholeWord->isChecked())
      flags |= QTextDocument::FindWholeWords;
    if (chk_Up->isChecked())
      flags |= QTextDocument::FindBackward;
    if (m_user->findInNotes(txt_Find->text(), flags))
      return true;
    Beep();
    return false;
  }

  QLineEdit *txt_Find;
  QCheckBox *chk_MatchCase;
  QCheckBox *chk_WholeWord;
  QCheckBox *chk_Up;
  QPushButton *cmd_FindNext;

private:
  QPointer<Tfrm_User> m_user;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Helpers of the start-up

TSwitches ParseSwitches(const QStringList &arguments) {
  TSwitches switches;
  for (const QString &argument : arguments) {
    if (argument.size() < 2 || (argument[0] != QLatin1Char('-') && argument[0] != QLatin1Char('/')))
      continue;
    const QString name = argument.mid(1).toUpper();
    if (name == QLatin1String("NODEL"))
      switches.noDelete = true;
    else if (name == QLatin1String("NOPASS"))
      switches.noPassword = true;
  }
  return switches;
}

TStartPlacement ComputeStartPlacement(const QSize &workArea, const QSize &minimum) {
  // nearbyint rounds a half to the even neighbour in the default rounding mode.
  int height = static_cast<int>(std::nearbyint(workArea.height() * 0.85));
  int width = static_cast<int>(std::nearbyint(workArea.width() * 0.85));
  QSize lowered = minimum;
  if (height < minimum.height()) {
    height = workArea.height();
    lowered.setHeight(workArea.height());
  }
  if (width < minimum.width()) {
    width = workArea.width();
    lowered.setWidth(workArea.width());
  }
  const int top = (workArea.height() - height) / 2;
  const int left = (workArea.width() - width) / 2;
  return {QRect(left, top, width, height), lowered};
}

QPoint SnapToEdges(const QRect &frame, const QRect &area, int distance) {
  QPoint pos = frame.topLeft();
  if (std::abs(frame.left() - area.left()) <= distance)
    pos.setX(area.left());
  else if (std::abs(frame.right() - area.right()) <= distance)
    pos.setX(area.right() - frame.width() + 1);
  if (std::abs(frame.top() - area.top()) <= distance)
    pos.setY(area.top());
  else if (std::abs(frame.bottom() - area.bottom()) <= distance)
    pos.setY(area.bottom() - frame.height() + 1);
  return pos;
}

bool RegisterPictureLibrary(const QStringList &folders) {
  for (const QString &folder : folders) {
    const QString path = QDir(folder).filePath(QStringLiteral("TallyvaneResources.rcc"));
    if (QFile::exists(path) && QResource::registerResource(path)) {
      PictureLibraryFlag() = true;
      return true;
    }
  }
  return false;
}

bool PictureLibraryLoaded() {
  return PictureLibraryFlag();
}

void RegisterFontSubstitutes() {
  static bool done = false;
  if (done)
    return;
  done = true;
  const QStringList sans = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Noto Sans"), QStringLiteral("Arial")};
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
  QFont::insertSubstitutions(QStringLiteral("Verdana"), sans);
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
  // The check mark of the slips is drawn as U+2714, which DejaVu Sans has.
  QFont::insertSubstitutions(QStringLiteral("Wingdings"), {QStringLiteral("DejaVu Sans")});
}

QIcon ProgramIcon(const char *name) {
  EnsureProgramResources();
  const QString key = QString::fromLatin1(name);
  QString file;
  if (key == QLatin1String("_ICO_PEOPLE"))
    file = QStringLiteral("people");
  else if (key == QLatin1String("_ICO_NEW"))
    file = QStringLiteral("new");
  else if (key == QLatin1String("_ICO_WARN"))
    file = QStringLiteral("warn");
  else if (key == QLatin1String("_ICO_LOCK"))
    file = QStringLiteral("lock");
  else if (key == QLatin1String("_ICO_APP"))
    file = QStringLiteral("app");
  const QString path = QStringLiteral(":/images/%1.svg").arg(file);
  if (file.isEmpty() || !QFile::exists(path))
    return {};
  QIcon icon;
  for (int size : {16, 32, 48})
    icon.addPixmap(RenderSvg(path, QSize(size, size)));
  return icon;
}

QIcon ToolbarImage(int index) {
  EnsureProgramResources();
  // The desktop theme's picture where it has one, our own drawing otherwise.
  static const char *const themeNames[19] = {
      "document-print", "preferences-system", "edit-cut",      "edit-copy", "edit-paste", "edit-select-all",
      "edit-delete",    "edit-undo",          nullptr,         nullptr,     nullptr,      "window-close",
      "help-contents",  "help-about",         "document-save", nullptr,     nullptr,      "edit-find",
      "document-open"};
  const QString path = QStringLiteral(":/images/toolbar_%1.svg").arg(index, 2, 10, QLatin1Char('0'));
  QIcon fallback;
  if (QFile::exists(path)) {
    fallback.addPixmap(RenderSvg(path, QSize(16, 16)));
    fallback.addPixmap(RenderSvg(path, QSize(32, 32)));
  }
  if (index >= 0 && index < 19 && themeNames[index])
    return QIcon::fromTheme(QString::fromLatin1(themeNames[index]), fallback);
  return fallback;
}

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

  connect(mdi_Area, &QMdiArea::subWindowActivated, this, [this] {
    UpdateWindowActions();
    UpdateEditActions();
  });
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateStandardEditActions(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateStandardEditActions(); });
  // Selections and undo steps change without a signal we could follow everywhere; a light
  // timer keeps the edit commands current, as an idle update would.
  m_editTimer = new QTimer(this);
  m_editTimer->setInterval(250);
  connect(m_editTimer, &QTimer::timeout, this, [this] { UpdateStandardEditActions(); });
  m_editTimer->start();

  SetProgressSink([this](const QString &text) { SetStatusText(text); });
  Config.SetApplyHandler([this] { ApplySettings(); });
  UpdateWindowActions();
  UpdateEditActions();
  UpdateStandardEditActions();
}

Tfrm_Main::~Tfrm_Main() {
  // From here on this is no longer a whole main window: signals that arrive while Qt tears
  // down the children (focus moves, the last sub-window deactivating) must not reach it.
  m_editTimer->stop();
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  disconnect(mdi_Area, nullptr, this, nullptr);
  // User windows save their month as they go; let them do it while the frame still stands.
  for (QMdiSubWindow *sub : mdi_Area->subWindowList())
    delete sub;
  SaveSettings();
  SetProgressSink({});
  Config.SetApplyHandler({});
  if (frm_Main == this)
    frm_Main = nullptr;
}

void Tfrm_Main::LoadImages() {
  for (int i = 0; i < 19; ++i)
    m_toolbarImages.append(ToolbarImage(i));
  m_userIcon = ProgramIcon("_ICO_PEOPLE");
  m_newUserIcon = ProgramIcon("_ICO_NEW");
  m_warnIcon = ProgramIcon("_ICO_WARN");
}

void Tfrm_Main::CreateActions() {
  struct TActionDef {
    QAction **target;
    const char *name;
    const char *caption;
    const char *hint;
    int image;
    QKeySequence shortcut;
  };
  const TActionDef defs[] = {
      {&act_File_New, "act_File_New", "&New User...", "New User|Add a new user", -1,
       QKeySequence(Qt::CTRL | Qt::Key_N)},
      {&act_File_Open, "act_File_Open", "&Open User...", "Open|Open a user", 18,
       QKeySequence(Qt::CTRL | Qt::Key_O)},
      {&act_File_Rename, "act_File_Rename", "&Rename User...", "Rename User|Rename a user", -1, {}},
      {&act_File_Delete, "act_File_Delete", "&Delete User...", "Delete User|Delete a user", -1, {}},
      {&act_File_Print, "act_File_Print", "&Print...", "Print|Print the currently displayed information", 0,
       QKeySequence(Qt::CTRL | Qt::Key_P)},
      {&act_File_Preferences,
       "act_File_Preferences",
       "Pre&ferences...",
       "Preferences|Change program settings",
       1,
       {}},
      {&act_File_Password,
       "act_File_Password",
       "Pa&ssword Protect...",
       "Password|Password protect a user",
       15,
       {}},
      {&act_File_BackUp, "act_File_BackUp", "&Back Up...", "Back up data", 14, {}},
      {&act_File_Restore, "act_File_Restore", "R&estore...", "Restore data", 14, {}},
      {&act_File_DeleteLegacy,
       "act_File_DeleteLegacy",
       "Delete Legacy Data",
       "Delete legacy data files",
       -1,
       {}},
      {&act_File_Exit, "act_File_Exit", "E&xit", "Exit|Close the program", -1,
       QKeySequence(Qt::ALT | Qt::Key_F4)},
      {&act_Edit_Cut, "act_Edit_Cut", "Cu&t", "Cut|Cuts the selection and puts it on the Clipboard", 2,
       QKeySequence(Qt::CTRL | Qt::Key_X)},
      {&act_Edit_Copy, "act_Edit_Copy", "&Copy", "Copy|Copies the selection and puts it on the Clipboard", 3,
       QKeySequence(Qt::CTRL | Qt::Key_C)},
      {&act_Edit_Copy_Image, "act_Edit_Copy_Image", "&Copy",
       "Copy|Copies the selection and puts it on the Clipboard", 3, QKeySequence(Qt::CTRL | Qt::Key_C)},
      {&act_Edit_Paste, "act_Edit_Paste", "&Paste", "Paste|Inserts Clipboard contents", 4,
       QKeySequence(Qt::CTRL | Qt::Key_V)},
      {&act_Edit_SelAll, "act_Edit_SelAll", "Select &All", "Select All|Selects the entire document", 5,
       QKeySequence(Qt::CTRL | Qt::Key_A)},
      {&act_Edit_Delete, "act_Edit_Delete", "&Delete", "Delete|Erases the selection", 6,
       QKeySequence(Qt::Key_Delete)},
      {&act_Edit_Undo, "act_Edit_Undo", "&Undo", "Undo|Reverts the last action", 7,
       QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {&act_Edit_Find, "act_Edit_Find", "&Find", "Find|Searches for text", 17,
       QKeySequence(Qt::CTRL | Qt::Key_F)},
      {&act_Edit_Insert_Date, "act_Edit_Insert_Date", "&Insert Date", "Insert Date|Inserts the current date",
       16, QKeySequence(Qt::Key_F5)},
      {&act_Win_Cascade, "act_Win_Cascade", "&Cascade", "Cascade", 8, {}},
      {&act_Win_TileH, "act_Win_TileH", "Tile &Horizontally", "Tile Horizontally", 9, {}},
      {&act_Win_TileV, "act_Win_TileV", "&Tile Vertically", "Tile Vertically", 10, {}},
      {&act_Win_Close, "act_Win_Close", "C&lose", "Close|Close the active user", 11,
       QKeySequence(Qt::CTRL | Qt::Key_F4)},
      {&act_Help_Contents, "act_Help_Contents", "&Contents",
       "Help Contents|Display the contents of the help file", 12, QKeySequence(Qt::Key_F1)},
      {&act_Help_CheckForUpdate,
       "act_Help_CheckForUpdate",
       "Check for &Updated Version...",
       "Check for Update|See if a newer version is available",
       -1,
       {}},
      {&act_Help_WebFAQ,
       "act_Help_WebFAQ",
       "&Frequently Asked Questions",
       "Common questions and answers about Tallyvane",
       -1,
       {}},
      {&act_Help_Web, "act_Help_Web", "Corvandel &Web Site", "Visit the Corvandel web site", -1, {}},
      {&act_Help_About, "act_Help_About", "&About...", "About|Display the About screen", 13, {}},
  };
  for (const TActionDef &def : defs) {
    auto *action = new QAction(tr(def.caption), this);
    action->setObjectName(QString::fromLatin1(def.name));
    SetHint(action, QString::fromLatin1(def.hint));
    if (def.image >= 0)
      action->setIcon(m_toolbarImages.value(def.image));
    if (!def.shortcut.isEmpty())
      action->setShortcut(def.shortcut);
    *def.target = action;
  }
  act_File_Print->setEnabled(false);
  act_File_DeleteLegacy->setVisible(false);
  act_Edit_Copy_Image->setVisible(false);
  act_Edit_Copy_Image->setShortcut({});
  act_Edit_Find->setEnabled(false);
  act_Edit_Insert_Date->setEnabled(false);

  cmd_File_Open = new QAction(act_File_Open->icon(), act_File_Open->text(), this);
  cmd_File_Open->setObjectName(QStringLiteral("cmd_File_Open"));
  cmd_File_Open->setToolTip(act_File_Open->toolTip());
  cmd_File_Open->setStatusTip(act_File_Open->statusTip());
  cmd_File_Open->setVisible(false);
  connect(cmd_File_Open, &QAction::triggered, act_File_Open, &QAction::trigger);

  connect(act_File_New, &QAction::triggered, this, [this] { act_File_NewExecute(); });
  connect(act_File_Open, &QAction::triggered, this, [this] { act_File_OpenExecute(); });
  connect(act_File_Rename, &QAction::triggered, this, [this] { act_File_RenameExecute(); });
  connect(act_File_Delete, &QAction::triggered, this, [this] { act_File_DeleteExecute(); });
  connect(act_File_Password, &QAction::triggered, this, [this] { act_File_PasswordExecute(); });
  connect(act_File_DeleteLegacy, &QAction::triggered, this, [this] {
    if (ShowMessage(this, QMessageBox::Warning, tr("Are you certain you wish to delete legacy data files?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
      DeleteLegacyData();
  });
  connect(act_File_Exit, &QAction::triggered, this, &QWidget::close);
  connect(act_Edit_Insert_Date, &QAction::triggered, this, [this] { act_Edit_Insert_DateExecute(); });
  connect(act_Edit_Find, &QAction::triggered, this, [this] { act_Edit_FindExecute(); });
  connect(act_Win_Cascade, &QAction::triggered, this, [this] { mdi_Area->cascadeSubWindows(); });
  connect(act_Win_TileH, &QAction::triggered, this, [this] { act_Win_TileHExecute(); });
  connect(act_Win_TileV, &QAction::triggered, this, [this] { act_Win_TileVExecute(); });
  connect(act_Win_Close, &QAction::triggered, this, [this] { mdi_Area->closeActiveSubWindow(); });
  connect(act_Help_Contents, &QAction::triggered, this, [this] { ShowHelpContents(this); });

  // The standard edit commands work on the focused edit control.
  const auto onEditTarget = [this](auto op) { return [this, op] { WithEditControl(EditTarget(), op); }; };
  connect(act_Edit_Cut, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->cut(); }));
  connect(act_Edit_Copy, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->copy(); }));
  connect(act_Edit_Paste, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->paste(); }));
  connect(act_Edit_SelAll, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->selectAll(); }));
  connect(act_Edit_Delete, &QAction::triggered, this, onEditTarget([](auto *edit) {
            if constexpr (std::is_same_v<decltype(edit), QLineEdit *>)
              edit->del();
            else
              edit->textCursor().removeSelectedText();
          }));
  connect(act_Edit_Undo, &QAction::triggered, this, onEditTarget([](auto *edit) { edit->undo(); }));

  for (QAction *action : findChildren<QAction *>())
    addAction(action); // shortcuts work wherever the focus is in the window
}

void Tfrm_Main::CreateMenus() {
  QMenuBar *bar = menuBar();
  bar->setObjectName(QStringLiteral("toolbar_Menu"));
  mnu_File = bar->addMenu(tr("&File"));
  mnu_File->setObjectName(QStringLiteral("mnu_File"));
  mnu_File->addActions({act_File_New, act_File_Open, act_File_Rename, act_File_Delete});
  mnu_File->addSeparator();
  mnu_File->addActions({act_File_Print, act_File_Preferences});
  mnu_File->addSeparator();
  mnu_File->addActions({act_File_Password, act_File_BackUp, act_File_Restore, act_File_DeleteLegacy});
  mnu_File->addSeparator();
  mnu_File->addAction(act_File_Exit);

  mnu_Edit = bar->addMenu(tr("&Edit"));
  mnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
  mnu_Edit->addActions({act_Edit_Cut, act_Edit_Copy, act_Edit_Copy_Image, act_Edit_Paste, act_Edit_SelAll,
                        act_Edit_Delete, act_Edit_Undo});
  mnu_Edit->addSeparator();
  mnu_Edit->addActions({act_Edit_Find, act_Edit_Insert_Date});

  mnu_Win = bar->addMenu(tr("&Window"));
  mnu_Win->setObjectName(QStringLiteral("mnu_Win"));
  mnu_Win->addActions({act_Win_Cascade, act_Win_TileH, act_Win_TileV, act_Win_Close});
  mnu_Win->addSeparator();
  connect(mnu_Win, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });

  mnu_Help = bar->addMenu(tr("&Help"));
  mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
  mnu_Help->addAction(act_Help_Contents);
  mnu_Help->addSeparator();
  mnu_Help->addActions({act_Help_CheckForUpdate, act_Help_WebFAQ, act_Help_Web});
  mnu_Help->addSeparator();
  mnu_Help->addAction(act_Help_About);
  for (QMenu *menu : {mnu_File, mnu_Edit, mnu_Win, mnu_Help})
    menu->setToolTipsVisible(false);
}

void Tfrm_Main::CreateToolbar() {
  toolbar_Main = new QToolBar(tr("Main Toolbar"), this);
  toolbar_Main->setObjectName(QStringLiteral("toolbar_Main"));
  toolbar_Main->setMovable(false);
  toolbar_Main->setFloatable(false);
  toolbar_Main->setIconSize(QSize(16, 16));
  toolbar_Main->toggleViewAction()->setEnabled(false);
  toolbar_Main->addActions({cmd_File_Open, act_File_Print, act_File_Preferences});
  toolbar_Main->addSeparator();
  toolbar_Main->addActions({act_Edit_Cut, act_Edit_Copy, act_Edit_Copy_Image, act_Edit_Paste, act_Edit_SelAll,
                            act_Edit_Delete, act_Edit_Undo});
  toolbar_Main->addSeparator();
  toolbar_Main->addActions({act_Edit_Find, act_Edit_Insert_Date});
  toolbar_Main->addSeparator();
  toolbar_Main->addActions({act_Win_Cascade, act_Win_TileH, act_Win_TileV, act_Win_Close});
  toolbar_Main->addSeparator();
  toolbar_Main->addActions({act_Help_Contents, act_Help_About});
  addToolBar(Qt::TopToolBarArea, toolbar_Main);
  for (QToolButton *button : toolbar_Main->findChildren<QToolButton *>())
    button->setToolTipDuration(30000);
}

void Tfrm_Main::CreateUserPanel() {
  outbar_1 = new QFrame(this);
  outbar_1->setObjectName(QStringLiteral("outbar_1"));
  outbar_1->setFixedWidth(113);
  outbar_1->setFrameShape(QFrame::StyledPanel);
  outbar_1->setFrameShadow(QFrame::Sunken);
  auto *layout = new QVBoxLayout(outbar_1);
  layout->setContentsMargins(0, 0, 0, 0);
  outbar_Users = new QListWidget(outbar_1);
  outbar_Users->setObjectName(QStringLiteral("outbar_Users"));
  outbar_Users->setFrameShape(QFrame::NoFrame);
  outbar_Users->setMovement(QListView::Static);
  outbar_Users->setFlow(QListView::TopToBottom);
  outbar_Users->setWrapping(false);
  outbar_Users->setResizeMode(QListView::Adjust);
  outbar_Users->setWordWrap(true);
  outbar_Users->setEditTriggers(QAbstractItemView::NoEditTriggers);
  outbar_Users->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outbar_Users->setContextMenuPolicy(Qt::CustomContextMenu);
  outbar_Users->setToolTipDuration(30000);
  // The panel wears the colour of the application workspace.
  QPalette palette = outbar_Users->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Dark));
  outbar_Users->setPalette(palette);
  layout->addWidget(outbar_Users);
  connect(outbar_Users, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    // Let the click finish before a dialog or a window takes over.
    QTimer::singleShot(0, this, [this, text = item->text(), isNew = item->data(Qt::UserRole).toBool()] {
      for (int i = 0; i < outbar_Users->count(); ++i) {
        QListWidgetItem *candidate = outbar_Users->item(i);
        if (candidate->text() == text && candidate->data(Qt::UserRole).toBool() == isNew) {
          outbar_UsersExecuteItem(candidate);
          return;
        }
      }
    });
  });
  connect(outbar_Users, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { mnu_File->popup(outbar_Users->viewport()->mapToGlobal(pos)); });
  outbar_Users->installEventFilter(this);
  // The users are listed by the start-up, once the data folder is known.
  auto *item = new QListWidgetItem(m_newUserIcon, tr("New User..."), outbar_Users);
  item->setData(Qt::UserRole, true);
}

void Tfrm_Main::CreateStatusBar() {
  QStatusBar *bar = statusBar();
  bar->setObjectName(QStringLiteral("stat_Bar"));
  bar->setSizeGripEnabled(true);
  stat_Panel1 = new QLabel(bar);
  stat_Panel1->setObjectName(QStringLiteral("stat_Panel1"));
  stat_Panel1->setFixedWidth(500);
  stat_Panel2 = new QLabel(bar);
  stat_Panel2->setObjectName(QStringLiteral("stat_Panel2"));
  stat_Panel2->setMinimumWidth(0);
  for (QLabel *panel : {stat_Panel1, stat_Panel2}) {
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
  }
  bar->addWidget(stat_Panel1);
  bar->addWidget(stat_Panel2, 1); // the rest of the bar, nominally 300 pixels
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
  if (!m_settings || m_settingsSaved)
    return;
  m_settingsSaved = true;
  Config.Save(*m_settings, this);
  m_settings->sync();
}

void Tfrm_Main::closeEvent(QCloseEvent *event) {
  // Each user window saves its month as it closes; one that refuses keeps the program running.
  mdi_Area->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (!UserWindows().isEmpty()) {
    event->ignore();
    return;
  }
  SaveSettings();
  if (THelpWindow *help = THelpWindow::Instance())
    help->close();
  if (m_findDialog)
    m_findDialog->close();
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
  if (m_wallpaper.isNull() && (!screen() || screen()->depth() > 8)) {
    const QPixmap tile = RenderSvg(QStringLiteral(":/images/background.svg"), QSize(128, 128));
    m_wallpaper = tile;
  }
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
  const bool fontChanged = font().pointSize() != size;
  if (fontChanged) {
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    outbar_Users->setFont(f);
  }
  for (Tfrm_User *user : UserWindows()) {
    if (user->Failed())
      continue;
    user->applySettings();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(user->parentWidget())) {
      if (Config.MaximizeUsers)
        sub->showMaximized();
      else if (sub->isMaximized())
        sub->showNormal();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// User windows

QList<Tfrm_User *> Tfrm_Main::UserWindows() const {
  QList<Tfrm_User *> users;
  Tfrm_User *active = ActiveUserWindow();
  if (active)
    users.append(active);
  for (QMdiSubWindow *sub : mdi_Area->subWindowList()) {
    auto *user = qobject_cast<Tfrm_User *>(sub->widget());
    if (user && user != active)
      users.append(user);
  }
  return users;
}

Tfrm_User *Tfrm_Main::ActiveUserWindow() const {
  if (QMdiSubWindow *sub = mdi_Area->currentSubWindow())
    if (auto *user = qobject_cast<Tfrm_User *>(sub->widget()))
      return user;
  for (QMdiSubWindow *sub : mdi_Area->subWindowList(QMdiArea::StackingOrder)) {
    if (auto *user = qobject_cast<Tfrm_User *>(sub->widget()); user && sub->isVisible())
      return user;
  }
  return nullptr;
}

Tfrm_User *Tfrm_Main::FindUserWindow(const QString &name) const {
  for (QMdiSubWindow *sub : mdi_Area->subWindowList()) {
    auto *user = qobject_cast<Tfrm_User *>(sub->widget());
    if (user && user->windowTitle() == name)
      return user;
  }
  return nullptr;
}

bool Tfrm_Main::OpenUserWindow(const QString &name) {
  if (IsRemoteSession()) {
    ShowWarning(
        this,
        tr("Unable to open user. Remote desktop and terminal services environments are not supported."));
    return false;
  }
  if (UserFilesMissing(name)) {
    ShowWarning(
        this, tr("Unable to open user; some data files are missing. There may be a problem with the "
                 "database. Consider restoring a recent backup.\r\n\r\nContact the author for assistance."));
    return false;
  }
  if (Tfrm_User *open = FindUserWindow(name)) {
    auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget());
    if (sub)
      BringToFront(mdi_Area, sub);
    return true;
  }

  auto *user = new Tfrm_User(name);
  user->setFont(font());
  QMdiSubWindow *sub = mdi_Area->addSubWindow(user);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(m_userIcon);
  sub->hide();
  QPointer<Tfrm_User> guard(user);
  QPointer<QMdiSubWindow> subGuard(sub); // a nested event loop in LoadUser may free the frame
  // A user window that closes itself takes its frame along.
  connect(user, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
  connect(sub, &QObject::destroyed, this, [this] {
    QTimer::singleShot(0, this, [this] {
      UpdateWindowActions();
      UpdateEditActions();
    });
  });
  const bool loaded = user->LoadUser();
  if (!guard || !loaded || guard->Failed() || !guard->Unlocked()) {
    if (guard)
      guard->setAttribute(Qt::WA_DeleteOnClose, false);
    delete subGuard.data(); // takes the user window with it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UpdateWindowActions();
    return false;
  }
  act_File_Print->setEnabled(true);
  if (Config.MaximizeUsers)
    sub->showMaximized();
  else
    sub->show();
  mdi_Area->setActiveSubWindow(sub);
  UpdateWindowActions();
  UpdateEditActions();
  return true;
}

bool Tfrm_Main::CloseUserWindow(const QString &name) {
  QPointer<Tfrm_User> user = FindUserWindow(name);
  if (!user)
    return false;
  if (auto *sub = qobject_cast<QMdiSubWindow *>(user->parentWidget()))
    sub->close();
  else
    user->close();
  // The window saves its month as it is freed; wait until it is really gone (not merely off the
  // window list) before the caller touches the user's files. Deferred deletions are run here,
  // since this wait may itself sit inside an event handler.
  for (int round = 0; user && round < 300; ++round) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (user)
      QThread::msleep(100);
  }
  UpdateWindowActions();
  UpdateEditActions();
  return true;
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
    OpenUserWindow(item->text());
}

// ---------------------------------------------------------------------------------------------
// User commands

namespace {
// The commands that pick a user from the folder need one: without any they say so and stop.
bool AnyUser(Tfrm_Main &main) {
  main.RefreshUserList();
  if (main.UserCount > 0)
    return true;
  ShowWarning(&main, Tfrm_Main::tr("You must create a user before you can perform this operation."));
  return false;
}

void MakeBold(QLabel *label) {
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
}
} // namespace

void Tfrm_Main::act_File_NewExecute() {
  Tfrm_NewUser dialog(this);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  OpenUserWindow(dialog.txt_Name->text().trimmed());
  RefreshUserList();
}

void Tfrm_Main::act_File_OpenExecute() {
  if (!AnyUser(*this))
    return;
  Tfrm_OpenUser dialog(this);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  const QStringList names = TickedNames(dialog.tree_Users);
  for (const QString &name : names)
    OpenUserWindow(name);
}

void Tfrm_Main::act_File_RenameExecute() {
  if (!AnyUser(*this))
    return;
  Tfrm_RenameUser dialog(this);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  const QString oldName = FirstTickedName(dialog.tree_Users);
  const QString newName = dialog.txt_NewName->text().trimmed();
  if (oldName.isEmpty() || newName.isEmpty())
    return;
  const bool wasOpen = CloseUserWindow(oldName);
  RenameUserFiles(oldName, newName);
  RefreshUserList();
  // Opening a name that has no tables would make a new, empty user; when the files could not
  // be renamed, the user comes back under its old name instead.
  if (wasOpen)
    OpenUserWindow(UserExists(newName) ? newName : oldName);
}

void Tfrm_Main::act_File_DeleteExecute() {
  if (!AnyUser(*this))
    return;
  Tfrm_DeleteUser dialog(this);
  MakeBold(dialog.lab_3);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  const QString name = FirstTickedName(dialog.tree_Users);
  if (name.isEmpty())
    return;
  if (ShowMessage(
          this, QMessageBox::Warning,
          tr("This is your final warning! Are you certain you wish to delete the following user?\r\n\r\n") +
              name,
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  CloseUserWindow(name);
  DeleteUserFiles(name);
  RefreshUserList();
}

void Tfrm_Main::act_File_PasswordExecute() {
  if (!AnyUser(*this))
    return;
  Tfrm_PasswordProtect dialog(this);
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
  ShowInformation(this,
                  cleared ? tr("The password has been cleared.") : tr("The password has been changed."));
}

// ---------------------------------------------------------------------------------------------
// Edit and Window commands

QWidget *Tfrm_Main::EditTarget() const {
  QWidget *focus = QApplication::focusWidget();
  // A spin box's inner line edit counts as the spin box.
  if (focus && !IsEditControl(focus) && focus->parentWidget() && IsEditControl(focus->parentWidget()))
    focus = focus->parentWidget();
  return IsEditControl(focus) ? focus : nullptr;
}

void Tfrm_Main::UpdateStandardEditActions() {
  QWidget *w = EditTarget();
  bool hasSelection = false, readOnly = true, hasText = false, canUndo = false;
  WithEditControl(w, [&](auto *edit) {
    readOnly = edit->isReadOnly();
    if constexpr (std::is_same_v<decltype(edit), QLineEdit *>) {
      hasSelection = edit->hasSelectedText();
      hasText = !edit->text().isEmpty();
      canUndo = edit->isUndoAvailable() && !readOnly;
    } else {
      hasSelection = edit->textCursor().hasSelection();
      hasText = !edit->document()->isEmpty();
      canUndo = edit->document()->isUndoAvailable() && !readOnly;
    }
  });
  const QMimeData *mime = QApplication::clipboard()->mimeData();
  const bool clipboardText = mime && mime->hasText();
  act_Edit_Cut->setEnabled(w && hasSelection && !readOnly);
  act_Edit_Copy->setEnabled(w && hasSelection);
  act_Edit_Paste->setEnabled(w && !readOnly && clipboardText);
  act_Edit_SelAll->setEnabled(w && hasText);
  act_Edit_Delete->setEnabled(w && hasSelection && !readOnly);
  act_Edit_Undo->setEnabled(w && canUndo);
}

void Tfrm_Main::UpdateEditActions() {
  Tfrm_User *user = ActiveUserWindow();
  const bool imagePage = user && user->hasCopyableImage();
  const bool notesPage = user && user->currentTab() == Tfrm_User::TUserTab::Notes;
  toolbar_Main->setUpdatesEnabled(false);
  act_Edit_Copy->setVisible(!imagePage);
  act_Edit_Copy->setShortcut(imagePage ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_C));
  act_Edit_Copy_Image->setVisible(imagePage);
  act_Edit_Copy_Image->setShortcut(imagePage ? QKeySequence(Qt::CTRL | Qt::Key_C) : QKeySequence());
  act_Edit_Insert_Date->setEnabled(notesPage);
  act_Edit_Find->setEnabled(notesPage);
  toolbar_Main->setUpdatesEnabled(true);
}

void Tfrm_Main::act_Edit_Insert_DateExecute() {
  Tfrm_User *user = ActiveUserWindow();
  if (!user || user->currentTab() != Tfrm_User::TUserTab::Notes)
    return;
  user->insertNotesText(QLocale().toString(Today(), QLocale::LongFormat));
}

void Tfrm_Main::act_Edit_FindExecute() {
  Tfrm_User *user = ActiveUserWindow();
  if (!user)
    return;
  if (m_findDialog)
    m_findDialog->close();
  auto *dialog = new TFindDialog(user, this);
  m_findDialog = dialog;
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void Tfrm_Main::UpdateWindowActions() {
  const bool any = !mdi_Area->subWindowList().isEmpty();
  for (QAction *action : {act_Win_Cascade, act_Win_TileH, act_Win_TileV, act_Win_Close})
    action->setEnabled(any);
  act_File_Print->setEnabled(!UserWindows().isEmpty());
}

void Tfrm_Main::FillWindowMenu() {
  qDeleteAll(m_windowListActions);
  m_windowListActions.clear();
  QMdiSubWindow *current = mdi_Area->currentSubWindow();
  int number = 1;
  for (QMdiSubWindow *sub : mdi_Area->subWindowList()) {
    if (!sub->widget())
      continue;
    const QString caption = sub->widget()->windowTitle();
    auto *action =
        new QAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(caption) : caption, mnu_Win);
    action->setCheckable(true);
    action->setChecked(sub == current);
    connect(action, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
      if (sub)
        BringToFront(mdi_Area, sub);
    });
    mnu_Win->addAction(action);
    m_windowListActions.append(action);
    ++number;
  }
}

namespace {
QList<QMdiSubWindow *> TileableWindows(QMdiArea *area) {
  QList<QMdiSubWindow *> windows;
  for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::StackingOrder)) {
    if (sub->isVisible() && !sub->isMinimized()) {
      if (sub->isMaximized())
        sub->showNormal();
      windows.append(sub);
    }
  }
  std::reverse(windows.begin(), windows.end()); // the front window goes first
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

void Tfrm_Main::act_Win_TileHExecute() {
  // One above the other, each the full width of the area.
  TileWindows(mdi_Area, Qt::Vertical);
}

void Tfrm_Main::act_Win_TileVExecute() {
  // Side by side, each the full height of the area.
  TileWindows(mdi_Area, Qt::Horizontal);
}
