// The parts of the main window: the actions with their captions, hints, pictures and shortcuts,
// the menus and the main toolbar in their order, the user panel and the status bar. What the
// commands do is wired in Main.cpp.

#include "Main.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The short part of a hint goes to the tooltip, the long part to the status bar; a hint without
// a bar serves as both.
void SetHint(QAction *action, const QString &hint) {
  // indexOf gives -1 when the hint has no bar, and then the whole hint is both tooltip and status
  // tip. For "Open|Open a user" the bar is at 4, so the tooltip is "Open" and the status tip is
  // "Open a user"; "Back up data" has no bar and serves as both.
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  action->setToolTip(bar < 0 ? hint : hint.left(bar));
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace

// Builds every action from one table and stores each in its member through the table's target
// pointer. CreateMenus and CreateToolbar add these members, so this must have run before them.
void Tfrm_Main::CreateActions() {
  // One row per action: target is the address of the member that receives the new action, name
  // becomes its object name, image indexes m_toolbarImages with -1 for no icon, and an empty
  // shortcut means none.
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
      {&act_File_Export,
       "act_File_Export",
       "&Export...",
       "Export|Write the currently displayed information to a file",
       -1,
       {}},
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
    // A negative image index leaves the action without an icon.
    if (def.image >= 0)
      action->setIcon(m_toolbarImages.value(def.image));
    // Rows written with {} for the shortcut give an empty sequence and keep no shortcut.
    if (!def.shortcut.isEmpty())
      action->setShortcut(def.shortcut);
    *def.target = action;
  }
  // The starting state: Print, Export, Find and Insert Date begin disabled, and Delete Legacy Data
  // and the image Copy begin hidden.
  act_File_Print->setEnabled(false);
  act_File_Export->setEnabled(false);
  act_File_DeleteLegacy->setVisible(false);
  act_Edit_Copy_Image->setVisible(false);
  // The table gives act_Edit_Copy_Image the same Ctrl+C as act_Edit_Copy. Both are added to the
  // window below, and Qt treats two actions with one shortcut in one context as ambiguous, so
  // clearing it here leaves Ctrl+C to act_Edit_Copy alone.
  act_Edit_Copy_Image->setShortcut({});
  act_Edit_Find->setEnabled(false);
  act_Edit_Insert_Date->setEnabled(false);

  // A second Open action with the same icon, caption and tips. It is the one placed on the
  // toolbar, and it starts hidden, so that button does not show until the action is made visible.
  cmd_File_Open = new QAction(act_File_Open->icon(), act_File_Open->text(), this);
  cmd_File_Open->setObjectName(QStringLiteral("cmd_File_Open"));
  cmd_File_Open->setToolTip(act_File_Open->toolTip());
  cmd_File_Open->setStatusTip(act_File_Open->statusTip());
  cmd_File_Open->setVisible(false);
  // Triggering it triggers act_File_Open, so both run whatever is connected to act_File_Open. It
  // has no shortcut, so Ctrl+O stays with act_File_Open only.
  connect(cmd_File_Open, &QAction::triggered, act_File_Open, &QAction::trigger);

  // findChildren finds the QAction children of the window at this moment, so cmd_File_Open is
  // included because it was created just above.
  for (QAction *action : findChildren<QAction *>())
    addAction(action); // shortcuts work wherever the focus is in the window
}

// The menu bar holds File, Edit, Window and Help in that order, and separators group the actions
// within each menu.
void Tfrm_Main::CreateMenus() {
  QMenuBar *bar = menuBar();
  bar->setObjectName(QStringLiteral("toolbar_Menu"));
  mnu_File = bar->addMenu(tr("&File"));
  mnu_File->setObjectName(QStringLiteral("mnu_File"));
  mnu_File->addActions({act_File_New, act_File_Open, act_File_Rename, act_File_Delete});
  mnu_File->addSeparator();
  mnu_File->addActions({act_File_Print, act_File_Export, act_File_Preferences});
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

  mnu_Help = bar->addMenu(tr("&Help"));
  mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
  mnu_Help->addAction(act_Help_Contents);
  mnu_Help->addSeparator();
  mnu_Help->addActions({act_Help_CheckForUpdate, act_Help_WebFAQ, act_Help_Web});
  mnu_Help->addSeparator();
  mnu_Help->addAction(act_Help_About);
  // Menu items show no tooltips. Their status tips, the long half of each hint, still appear in
  // the status bar when the pointer rests on them.
  for (QMenu *menu : {mnu_File, mnu_Edit, mnu_Win, mnu_Help})
    menu->setToolTipsVisible(false);
}

// A fixed toolbar at the top with 16-pixel icons. It shares the action objects, so each button
// follows its action's enabled and visible state; for example the Print button starts disabled and
// the image Copy button starts hidden.
void Tfrm_Main::CreateToolbar() {
  toolbar_Main = new QToolBar(tr("Main Toolbar"), this);
  toolbar_Main->setObjectName(QStringLiteral("toolbar_Main"));
  toolbar_Main->setMovable(false);
  toolbar_Main->setFloatable(false);
  toolbar_Main->setIconSize(QSize(16, 16));
  // With its toggle action disabled, the toolbar cannot be hidden from the main window's toolbar
  // context menu.
  toolbar_Main->toggleViewAction()->setEnabled(false);
  // The toolbar uses cmd_File_Open rather than act_File_Open.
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
  // This runs after all addActions calls, so the buttons the toolbar created for the actions exist
  // to be found. Their tooltips stay for 30000 ms, 30 seconds.
  for (QToolButton *button : toolbar_Main->findChildren<QToolButton *>())
    button->setToolTipDuration(30000);
}

// A panel 113 pixels wide, framed and sunken, holding a one-column list of users. A click on an
// item is carried out after the click event ends, and a right-click opens the File menu.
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
  // Items stay fixed in one top-to-bottom column with no horizontal scroll bar and cannot be
  // edited. Word wrap lets a long name take more lines instead of widening the panel.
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
  // The list's Base colour is set to the palette's Dark colour.
  palette.setColor(QPalette::Base, palette.color(QPalette::Dark));
  outbar_Users->setPalette(palette);
  layout->addWidget(outbar_Users);
  // Only the clicked item's text and its UserRole flag are captured for the deferred call, not the
  // item pointer.
  connect(outbar_Users, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    // Let the click finish before a dialog or a window takes over.
    QTimer::singleShot(0, this, [this, text = item->text(), isNew = item->data(Qt::UserRole).toBool()] {
      // The item is looked up again by text and flag, because the list may have been refilled
      // between the click and this call. When no item matches, the click does nothing, and when
      // several match, the first one is run.
      for (int i = 0; i < outbar_Users->count(); ++i) {
        QListWidgetItem *candidate = outbar_Users->item(i);
        if (candidate->text() == text && candidate->data(Qt::UserRole).toBool() == isNew) {
          outbar_UsersExecuteItem(candidate);
          return;
        }
      }
    });
  });
  // customContextMenuRequested gives the position in viewport coordinates, so it is mapped from
  // the viewport to global coordinates for the popup.
  connect(outbar_Users, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { mnu_File->popup(outbar_Users->viewport()->mapToGlobal(pos)); });
  outbar_Users->installEventFilter(this);
  // The users are listed by the start-up, once the data folder is known.
  auto *item = new QListWidgetItem(m_newUserIcon, tr("New User..."), outbar_Users);
  // UserRole true marks this as the New User entry. The click lookup compares this flag as well as
  // the text, so a user item with the same text is still told apart.
  item->setData(Qt::UserRole, true);
}

// The status bar has a 500-pixel panel on the left and a second panel that takes the remaining
// width, both framed and sunken, with a size grip.
void Tfrm_Main::CreateStatusBar() {
  QStatusBar *bar = statusBar();
  bar->setObjectName(QStringLiteral("stat_Bar"));
  bar->setSizeGripEnabled(true);
  stat_Panel1 = new QLabel(bar);
  stat_Panel1->setObjectName(QStringLiteral("stat_Panel1"));
  stat_Panel1->setFixedWidth(500);
  stat_Panel2 = new QLabel(bar);
  stat_Panel2->setObjectName(QStringLiteral("stat_Panel2"));
  // A minimum width of 0 lets the second panel shrink fully when the window narrows.
  stat_Panel2->setMinimumWidth(0);
  for (QLabel *panel : {stat_Panel1, stat_Panel2}) {
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
  }
  bar->addWidget(stat_Panel1);
  bar->addWidget(stat_Panel2, 1); // the rest of the bar, nominally 300 pixels
}
