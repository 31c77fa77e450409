#include "User.h"

#include "AppServices.h"
#include "BaseForm.h"
#include "Clock.h"
#include "ConfigClass.h"
#include "Day.h"
#include "DayData.h"
#include "Folders.h"
#include "General.h"
#include "GuiGeneral.h"
#include "HtmlPanel.h"
#include "HtmlTree.h"
#include "Main.h"
#include "MessageBox.h"
#include "MonthData.h"
#include "MonthlyGoal.h"
#include "Password.h"
#include "ScanDb.h"
#include "SelectMonth.h"
#include "SpinMonth.h"
#include "StoreTree.h"
#include "Study.h"
#include "StudyData.h"
#include "UserData.h"
#include "Version.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel *LabelPanel(const QString &text, const QString &name, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QToolButton *MenuButton(const QString &text, QMenu *menu, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setText(text);
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  // The menu arrow would only crowd the caption; the menus open on a click.
  button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  return button;
}

THtmlPanel *SidePanel(const QString &name, QWidget *parent) {
  auto *panel = new THtmlPanel(parent);
  panel->setObjectName(name);
  return panel;
}

QWidget *Page(const QString &name) {
  auto *page = new QWidget;
  page->setObjectName(name);
  return page;
}

// One month control of a toolbar: its label, the sunken bold caption and the spin arrows.
void AddMonthControls(QToolBar *bar, QLabel *&label, const QString &labelText, const QString &labelName,
                      TCaptionPanel *&panel, const QString &panelName, TMonthSpin *&spin,
                      const QString &spinName) {
  label = LabelPanel(labelText, labelName, bar);
  bar->addWidget(label);
  panel = new TCaptionPanel(Tfrm_User::tr("January 1970"), bar);
  panel->setObjectName(panelName);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  bar->addWidget(panel);
  spin = new TMonthSpin(bar);
  spin->setObjectName(spinName);
  bar->addWidget(spin);
}

// A column of three HTML panels at the right of a tab, above free space. Each panel is as tall
// as its text; when the tab is shorter than the column, the column scrolls rather than cutting
// the texts off.
QWidget *PanelGroup(const QString &name, QWidget *parent, const QString (&names)[3],
                    THtmlPanel *(&panels)[3]) {
  auto *scroll = new QScrollArea(parent);
  scroll->setObjectName(name);
  scroll->setFixedWidth(132);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  auto *column = new QWidget;
  column->setAutoFillBackground(false);
  auto *box = new QVBoxLayout(column);
  box->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    panels[i] = SidePanel(names[i], column);
    box->addWidget(panels[i]);
  }
  box->addStretch(1);
  scroll->setWidget(column);
  scroll->viewport()->setAutoFillBackground(false);
  return scroll;
}
} // namespace

Tfrm_User::Tfrm_User(const QString &userName, QWidget *parent) : QMainWindow(parent), m_userName(userName) {
  setObjectName(QStringLiteral("frm_User"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(userName);
  setMinimumSize(560, 400);
  FormCreate();
}

Tfrm_User::~Tfrm_User() {
  try {
    SaveMonth();
  } catch (const EDatabaseError &) {
    // The table has gone while the window was open; there is nobody left to tell.
  }
  m_userData.reset();
  m_studyData.reset();
  // The month records point at the day records, so they go first.
  m_monthData.reset();
  m_dayData.reset();
  m_calendar.reset();
}

void Tfrm_User::FormCreate() {
  m_failed = false;
  m_connection.SetPath(GetDataFolder());
  CreateToolbars();
  CreatePages();

  // The window takes most of the main window's client area.
  QWidget *main = MainWindowWidget();
  QSize client = main ? main->size() : QSize(900, 620);
  if (auto *frame = qobject_cast<QMainWindow *>(main); frame && frame->centralWidget())
    client = frame->centralWidget()->size();
  m_createdSize = QSize(qMax(560, int(RoundHalfEven(0.8 * client.width()))),
                        qMax(400, int(RoundHalfEven(0.7 * client.height()))));
  resize(m_createdSize);

  page_Control->setCurrentIndex(0);
  m_chartDisplay = 0;

  m_calendar = std::make_unique<TCalendar>(this, pan_Calendar);
  m_dayData = std::make_unique<TDayData>(*this);
  m_monthData = std::make_unique<TMonthData>(*this, *m_dayData);
  m_studyData = std::make_unique<TStudyData>(*this);
  m_userData = std::make_unique<TUserData>(*this);
  m_userData->SetMaintenanceTables(m_dayData.get(), m_monthData.get(), m_studyData.get());
  m_manageTree = std::make_unique<THtmlStoreTree>(tree_ManageStudies);
}

void Tfrm_User::CreateToolbars() {
  // The toolbars stay where they are: no floating, no moving, no menu to hide them.
  setContextMenuPolicy(Qt::PreventContextMenu);

  toolbar_Month = new QToolBar(tr("Month Toolbar"), this);
  toolbar_Month->setObjectName(QStringLiteral("toolbar_Month"));
  toolbar_Range = new QToolBar(tr("Range Toolbar"), this);
  toolbar_Range->setObjectName(QStringLiteral("toolbar_Range"));
  for (QToolBar *bar : {toolbar_Month, toolbar_Range}) {
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, bar);
    bar->hide();
  }

  // Jump To.
  mnu_Jump = new QMenu(tr("&Jump To"), this);
  mnu_Jump->setObjectName(QStringLiteral("mnu_Jump"));
  grp_Jump = new QActionGroup(this);
  grp_Jump->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  auto jump = [this](const QString &text, const QString &name, int kind) {
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setCheckable(true);
    grp_Jump->addAction(action);
    mnu_Jump->addAction(action);
    connect(action, &QAction::triggered, this, [this, kind] { JumpToMonth(kind); });
    return action;
  };
  act_Jump_This_Month = jump(tr("&This Month"), QStringLiteral("act_Jump_This_Month"), 0);
  act_Jump_Last_Month = jump(tr("&Last Month"), QStringLiteral("act_Jump_Last_Month"), 2);
  act_Jump_Next_Month = jump(tr("&Next Month"), QStringLiteral("act_Jump_Next_Month"), 1);
  act_Jump_First_Recorded_Month =
      jump(tr("&First Recorded Month"), QStringLiteral("act_Jump_First_Recorded_Month"), 3);
  act_Jump_Last_Recorded_Month =
      jump(tr("L&ast Recorded Month"), QStringLiteral("act_Jump_Last_Recorded_Month"), 4);
  connect(mnu_Jump, &QMenu::aboutToShow, this, &Tfrm_User::mnu_JumpPopup);

  cmd_Jump = MenuButton(tr("&Jump To"), mnu_Jump, toolbar_Month);
  cmd_Jump->setObjectName(QStringLiteral("cmd_Jump"));
  toolbar_Month->addWidget(cmd_Jump);
  toolbar_Month->addSeparator();
  AddMonthControls(toolbar_Month, pan_1, tr("Month and Year:"), QStringLiteral("pan_1"), pan_CalMonth,
                   QStringLiteral("pan_CalMonth"), spin_CalMonth, QStringLiteral("spin_CalMonth"));

  // The range toolbar: Display, Group and Range menus, then the two ends of the range.
  mnu_Display = new QMenu(tr("&Display"), this);
  mnu_Display->setObjectName(QStringLiteral("mnu_Display"));
  mnu_Group = new QMenu(tr("&Group"), this);
  mnu_Group->setObjectName(QStringLiteral("mnu_Group"));
  mnu_Range = new QMenu(tr("&Range"), this);
  mnu_Range->setObjectName(QStringLiteral("mnu_Range"));
  cmd_Display = MenuButton(tr("&Display"), mnu_Display, toolbar_Range);
  cmd_Display->setObjectName(QStringLiteral("cmd_Display"));
  cmd_Group = MenuButton(tr("&Group"), mnu_Group, toolbar_Range);
  cmd_Group->setObjectName(QStringLiteral("cmd_Group"));
  cmd_Range = MenuButton(tr("&Range"), mnu_Range, toolbar_Range);
  cmd_Range->setObjectName(QStringLiteral("cmd_Range"));
  toolbar_Range->addWidget(cmd_Display);
  toolbar_Range->addWidget(cmd_Group);
  toolbar_Range->addWidget(cmd_Range);
  toolbar_Range->addSeparator();
  AddMonthControls(toolbar_Range, pan_2, tr("From:"), QStringLiteral("pan_2"), pan_RangeMonth1,
                   QStringLiteral("pan_RangeMonth1"), spin_RangeMonth1, QStringLiteral("spin_RangeMonth1"));
  AddMonthControls(toolbar_Range, pan_3, tr("To:"), QStringLiteral("pan_3"), pan_RangeMonth2,
                   QStringLiteral("pan_RangeMonth2"), spin_RangeMonth2, QStringLiteral("spin_RangeMonth2"));

  const struct {
    TMonthSpin *spin;
    TCaptionPanel *panel;
    void (Tfrm_User::*top)();
    void (Tfrm_User::*bottom)();
    void (Tfrm_User::*click)();
  } controls[] = {
      {spin_CalMonth, pan_CalMonth, &Tfrm_User::spin_CalMonthTopClick, &Tfrm_User::spin_CalMonthBottomClick,
       &Tfrm_User::pan_CalMonthClick},
      {spin_RangeMonth1, pan_RangeMonth1, &Tfrm_User::spin_RangeMonth1TopClick,
       &Tfrm_User::spin_RangeMonth1BottomClick, &Tfrm_User::pan_RangeMonth1Click},
      {spin_RangeMonth2, pan_RangeMonth2, &Tfrm_User::spin_RangeMonth2TopClick,
       &Tfrm_User::spin_RangeMonth2BottomClick, &Tfrm_User::pan_RangeMonth2Click},
  };
  for (const auto &c : controls) {
    connect(c.spin, &TMonthSpin::TopClick, this, c.top);
    connect(c.spin, &TMonthSpin::BottomClick, this, c.bottom);
    connect(c.panel, &TCaptionPanel::Clicked, this, c.click);
  }
}

void Tfrm_User::CreatePages() {
  pan_Main = new QWidget(this);
  pan_Main->setObjectName(QStringLiteral("pan_Main"));
  auto *mainBox = new QVBoxLayout(pan_Main);
  mainBox->setContentsMargins(10, 10, 10, 10);
  page_Control = new QTabWidget(pan_Main);
  page_Control->setObjectName(QStringLiteral("page_Control"));
  mainBox->addWidget(page_Control);
  setCentralWidget(pan_Main);

  // Calendar: the month grid and, at the right, the three side panels.
  tab_Calendar = Page(QStringLiteral("tab_Calendar"));
  auto *calBox = new QHBoxLayout(tab_Calendar);
  calBox->setContentsMargins(4, 4, 4, 4);
  pan_Calendar = new QWidget(tab_Calendar);
  pan_Calendar->setObjectName(QStringLiteral("pan_Calendar"));
  pan_Calendar->installEventFilter(this);
  // The calendar paints its captions in the button face colour; the panel under it takes the
  // same colour, so the captions and the margin round the grid read as one surface.
  QPalette calendarColours = pan_Calendar->palette();
  calendarColours.setColor(QPalette::Window, calendarColours.color(QPalette::Button));
  pan_Calendar->setPalette(calendarColours);
  pan_Calendar->setAutoFillBackground(true);
  calBox->addWidget(pan_Calendar, 1);
  THtmlPanel *calendarPanels[3];
  pangroup_Calendar = PanelGroup(
      QStringLiteral("pangroup_Calendar"), tab_Calendar,
      {QStringLiteral("pan_Calendar1"), QStringLiteral("pan_Calendar2"), QStringLiteral("pan_Calendar3")},
      calendarPanels);
  pan_Calendar1 = calendarPanels[0];
  pan_Calendar2 = calendarPanels[1];
  pan_Calendar3 = calendarPanels[2];
  calBox->addWidget(pangroup_Calendar);
  connect(pan_Calendar2, &THtmlPanel::anchorClicked, this, &Tfrm_User::pan_Calendar2AnchorClick);
  connect(pan_Calendar3, &THtmlPanel::anchorClicked, this, &Tfrm_User::pan_Calendar3AnchorClick);

  // Notes: plain text in Verdana.
  tab_Notes = Page(QStringLiteral("tab_Notes"));
  auto *notesBox = new QVBoxLayout(tab_Notes);
  notesBox->setContentsMargins(4, 4, 4, 4);
  rich_Notes = new QTextEdit(tab_Notes);
  rich_Notes->setObjectName(QStringLiteral("rich_Notes"));
  rich_Notes->setAcceptRichText(false);
  rich_Notes->setTabChangesFocus(false);
  rich_Notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rich_Notes->setFont(QFont(QStringLiteral("Verdana"), 10));
  PopupEditMenu(rich_Notes);
  notesBox->addWidget(rich_Notes);
  connect(rich_Notes, &QTextEdit::textChanged, this, &Tfrm_User::rich_NotesChange);

  // Service Report and Study Report: the slip picture above its tab strip.
  auto slipPage = [this](const QString &pageName, const QString &panelName, const QString &imageName,
                         const QString &tabsName, QWidget *&page, QWidget *&panel, QLabel *&image,
                         QTabBar *&tabs) {
    page = Page(pageName);
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(4, 4, 4, 4);
    panel = new QWidget(page);
    panel->setObjectName(panelName);
    auto *panelBox = new QVBoxLayout(panel);
    panelBox->setContentsMargins(0, 0, 0, 0);
    image = new QLabel(panel);
    image->setObjectName(imageName);
    image->setAlignment(Qt::AlignCenter);
    image->setMinimumSize(1, 1);
    PopupEditMenu(image);
    panelBox->addWidget(image, 1);
    tabs = new QTabBar(panel);
    tabs->setObjectName(tabsName);
    tabs->setShape(QTabBar::RoundedSouth);
    tabs->setExpanding(false);
    tabs->setDrawBase(false);
    panelBox->addWidget(tabs);
    box->addWidget(panel);
  };
  slipPage(QStringLiteral("tab_ServiceReport"), QStringLiteral("pan_ServiceReport"),
           QStringLiteral("img_ServiceReport"), QStringLiteral("tabset_ServiceReport"), tab_ServiceReport,
           pan_ServiceReport, img_ServiceReport, tabset_ServiceReport);
  slipPage(QStringLiteral("tab_StudyReport"), QStringLiteral("pan_StudyReport"),
           QStringLiteral("img_StudyReport"), QStringLiteral("tabset_StudyReport"), tab_StudyReport,
           pan_StudyReport, img_StudyReport, tabset_StudyReport);

  // Manage Studies.
  tab_ManageStudies = Page(QStringLiteral("tab_ManageStudies"));
  auto *treeBox = new QVBoxLayout(tab_ManageStudies);
  treeBox->setContentsMargins(4, 4, 4, 4);
  tree_ManageStudies = new THtmlTree(tab_ManageStudies);
  tree_ManageStudies->setObjectName(QStringLiteral("tree_ManageStudies"));
  tree_ManageStudies->setIndentation(19);
  treeBox->addWidget(tree_ManageStudies);
  connect(tree_ManageStudies, &THtmlTree::anchorClicked, this, &Tfrm_User::tree_ManageStudiesAnchorClick);
  connect(tree_ManageStudies, &QTreeWidget::itemExpanded, this, &Tfrm_User::tree_ManageStudiesExpanding);
  connect(tree_ManageStudies, &QTreeWidget::itemCollapsed, this, &Tfrm_User::tree_ManageStudiesCollapsed);

  // Chart: the chart area and its three panels.
  tab_Chart = Page(QStringLiteral("tab_Chart"));
  auto *chartBox = new QHBoxLayout(tab_Chart);
  chartBox->setContentsMargins(4, 4, 4, 4);
  pan_ChartArea = new QWidget(tab_Chart);
  pan_ChartArea->setObjectName(QStringLiteral("pan_ChartArea"));
  auto *chartAreaBox = new QVBoxLayout(pan_ChartArea);
  chartAreaBox->setContentsMargins(0, 0, 0, 0);
  chartBox->addWidget(pan_ChartArea, 1);
  THtmlPanel *chartPanels[3];
  pangroup_Chart =
      PanelGroup(QStringLiteral("pangroup_Chart"), tab_Chart,
                 {QStringLiteral("pan_Chart1"), QStringLiteral("pan_Chart2"), QStringLiteral("pan_Chart3")},
                 chartPanels);
  pan_Chart1 = chartPanels[0];
  pan_Chart2 = chartPanels[1];
  pan_Chart3 = chartPanels[2];
  chartBox->addWidget(pangroup_Chart);

  // Review: the table as text, and the hidden list it is built from.
  tab_Review = Page(QStringLiteral("tab_Review"));
  auto *reviewBox = new QVBoxLayout(tab_Review);
  reviewBox->setContentsMargins(4, 4, 4, 4);
  rich_Review = new QTextEdit(tab_Review);
  rich_Review->setObjectName(QStringLiteral("rich_Review"));
  rich_Review->setReadOnly(true);
  rich_Review->setLineWrapMode(QTextEdit::NoWrap);
  PopupEditMenu(rich_Review);
  reviewBox->addWidget(rich_Review);
  list_Review = new QListWidget(tab_Review);
  list_Review->setObjectName(QStringLiteral("list_Review"));
  list_Review->hide();

  page_Control->addTab(tab_Calendar, tr("Calendar"));
  page_Control->addTab(tab_Notes, tr("Notes"));
  page_Control->addTab(tab_ServiceReport, tr("Service Report"));
  page_Control->addTab(tab_StudyReport, tr("Study Report"));
  page_Control->addTab(tab_ManageStudies, tr("Manage Studies"));
  page_Control->addTab(tab_Chart, tr("Chart"));
  page_Control->addTab(tab_Review, tr("Review"));
  page_Control->setTabVisible(3, Config.ShowStudyReports);
  page_Control->hide();
  connect(page_Control, &QTabWidget::currentChanged, this, &Tfrm_User::page_ControlChange);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool Tfrm_User::LoadUser() {
  // A window loads its user once; asking again changes nothing.
  if (m_loadStarted)
    return m_unlocked && !m_failed;
  m_loadStarted = true;
  m_unlocked = false;
  if (m_failed)
    return false;
  // The maintenance keys count as they are at the moment of opening.
  m_ctrlAtOpening = IsKeyDown(Qt::Key_Control);
  m_altAtOpening = IsKeyDown(Qt::Key_Alt);
  m_userData->Load();
  if (m_failed)
    return false;

  // Data written by a newer version stays closed, and nothing is written to it.
  if (CompareVersions(m_userData->AppVer, GetFileVersionText()) == 2) {
    ShowWarning(this,
                tr("Unable to open user. Upgrade to Tallyvane version %1 or later.").arg(m_userData->AppVer));
    return false;
  }

  m_unlocked = m_userData->Auth.isEmpty() || AskForPassword(this, m_userName, m_userData->Auth);
  if (m_unlocked && !m_failed) {
    m_studyData->Load();
    FillManageTree();
    JumpToMonth(0);
    ApplyRange(m_userData->LastRange);
  }
  if (m_unlocked && !m_failed) {
    toolbar_Month->show();
    page_Control->show();
  }
  return m_unlocked && !m_failed;
}

void Tfrm_User::FailAndClose() {
  if (m_failed)
    return;
  m_failed = true;
  // Released once the current event is done, so the wrapper that failed can return first.
  QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
  QTimer::singleShot(0, frame, [frame] { frame->close(); });
}

TMonthRange Tfrm_User::Range() const {
  TMonthRange range;
  IndexToMonth(spin_RangeMonth1->Tag(), range.First.Year, range.First.Month);
  IndexToMonth(spin_RangeMonth2->Tag(), range.Last.Year, range.Last.Month);
  return range;
}

void Tfrm_User::ShowTableError(const QString &message) {
  ::ShowTableError(this, message);
}

void Tfrm_User::ShowInformation(const QString &message) {
  ::ShowInformation(this, message);
}

void Tfrm_User::ShowProgress(const QString &text) {
  ::ShowProgress(text);
}

TScanChoice Tfrm_User::AskScanDatabase(bool daysTicked, bool monthsTicked) {
  QWidget *main = MainWindowWidget();
  Tfrm_ScanDb dialog(main ? main : this);
  dialog.AddScan(QStringLiteral("DayData.ScanDb1: Remove duplicate records."), daysTicked);
  dialog.AddScan(QStringLiteral("MonthData.ScanDb2: Remove duplicate records."), monthsTicked);
  TScanChoice choice;
  if (ExecDialog(dialog) == QDialog::Accepted) {
    choice.Accepted = true;
    choice.Days = dialog.IsTicked(0);
    choice.Months = dialog.IsTicked(1);
  }
  return choice;
}

void Tfrm_User::SetNotesText(const QString &text) {
  rich_Notes->setPlainText(text);
}

void Tfrm_User::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    UpdateEditActions();
}

bool Tfrm_User::eventFilter(QObject *watched, QEvent *event) {
  if (watched == pan_Calendar && event->type() == QEvent::Resize && m_calendar)
    m_calendar->Arrange();
  return QMainWindow::eventFilter(watched, event);
}

void Tfrm_User::UpdateEditActions() {
  ::UpdateEditActions();
}

void Tfrm_User::PopupEditMenu(QWidget *widget) {
  // A right click offers the main window's Edit menu rather than the widget's own.
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(widget, &QWidget::customContextMenuRequested, this, [] {
    if (frm_Main && frm_Main->mnu_Edit)
      frm_Main->mnu_Edit->popup(QCursor::pos());
  });
}

// ---------------------------------------------------------------------------------------------
// The displayed month

void Tfrm_User::SetShownMonth(int year, int month) {
  m_calendar->Year = year;
  m_calendar->Month = month;
}

const TBaseDay &Tfrm_User::CalendarDayRecord(int day) const {
  return m_dayData->Days[day];
}

void Tfrm_User::EditDay(TCalendarDay *cell) {
  if (m_failed || !cell)
    return;
  TDayEditHost host;
  host.Window = this;
  host.UserName = m_userName;
  host.Calendar = m_calendar.get();
  host.DayData = m_dayData.get();
  host.StudyData = m_studyData.get();
  // Studies added or changed from the day dialog open over the day dialog.
  host.AddStudy = [this](QWidget *owner, int *newIndex) {
    return AddStudy(owner, TDialogPlace::OwnPosition, newIndex);
  };
  host.EditStudy = [this](QWidget *owner, int index) {
    return EditStudy(owner, TDialogPlace::OwnPosition, index);
  };
  host.RefreshMonthViews = [this] { RefreshMonthViews(); };
  host.RefreshRangeViews = [this] { RefreshRangeViews(); };
  host.FillManageTree = [this] { FillManageTree(); };
  ::EditDay(host, cell);
}

void Tfrm_User::JumpToMonth(int kind) {
  if (m_failed)
    return;
  SaveMonth();
  int year = Today().year(), month = Today().month();
  if (kind >= 0 && kind <= 2) {
    RelativeMonth(kind, year, month);
  } else {
    const TMonthRange span = m_dayData->GetRecordedSpan();
    if (span.First.Year == 1899)
      return; // nothing recorded: the items are not offered
    year = kind == 3 ? span.First.Year : span.Last.Year;
    month = kind == 3 ? span.First.Month : span.Last.Month;
  }
  SetShownMonth(year, month);
  SetSpinMonth(spin_CalMonth, pan_CalMonth, year, month);
  LoadMonth();
}

void Tfrm_User::LoadMonth() {
  if (m_failed)
    return;
  m_monthData->Load(Shown());
  if (!m_failed)
    SetNotesText(m_monthData->Notes);
  m_dayData->LoadDays(Shown());
  m_calendar->Refresh();
  RefreshMonthViews();
}

void Tfrm_User::SaveMonth() {
  if (m_failed || ShownYear() == 0 || ShownMonth() == 0 || !m_monthData)
    return;
  m_monthData->Save(Shown());
}

void Tfrm_User::CalendarMonthChanged() {
  int year = 0, month = 0;
  GetSpinMonth(spin_CalMonth, year, month);
  if (year != ShownYear() || month != ShownMonth()) {
    SaveMonth();
    SetShownMonth(year, month);
    LoadMonth();
  }
  ShowSpinMonth(spin_CalMonth, pan_CalMonth);
}

void Tfrm_User::RefreshMonthViews() {
  if (m_failed)
    return;
  pan_Calendar1->SetHtml(m_dayData->ShowTotalsPanel(Shown()));
  ShowPartialHourAndGoal();
}

void Tfrm_User::ShowPartialHourAndGoal() {
  const TPartialHourPanel partial = m_monthData->ShowPartialHourPanel(Shown());
  pan_Calendar2->SetHtml(partial.Text);
  pan_Calendar2->setVisible(partial.Visible);
  pan_Calendar3->SetHtml(m_monthData->ShowGoalPanel(Shown()));
}

void Tfrm_User::RefreshRangeViews() {
  if (m_failed)
    return;
  ::ShowProgress(tr("Generating reports..."));
  m_dayData->CalcRangeTotals(Range());
}

void Tfrm_User::ApplyRange(int kind) {
  if (m_failed)
    return;
  TMonthRange range = GetRangeBounds(kind, m_dayData.get());
  if (kind == rkEntireHistory && range.First.Year == 1899) {
    kind = rkPastTwelveMonths;
    range = GetRangeBounds(kind, m_dayData.get());
  }
  m_userData->LastRange = quint8(kind);
  m_userData->Save();
  SetSpinMonth(spin_RangeMonth1, pan_RangeMonth1, range.First.Year, range.First.Month);
  SetSpinMonth(spin_RangeMonth2, pan_RangeMonth2, range.Last.Year, range.Last.Month);
  RefreshRangeViews();
}

void Tfrm_User::RangeFromChanged() {
  const int from = spin_RangeMonth1->Tag(), to = spin_RangeMonth2->Tag();
  if (to < from) {
    Beep();
    spin_RangeMonth1->SetTag(to);
  } else if (to - from >= MaxRangeMonths) {
    spin_RangeMonth2->SetTag(from + MaxRangeMonths - 1);
  }
  ShowRangeChange();
}

void Tfrm_User::RangeToChanged() {
  const int from = spin_RangeMonth1->Tag(), to = spin_RangeMonth2->Tag();
  if (from > to) {
    Beep();
    spin_RangeMonth2->SetTag(from);
  } else if (to - from >= MaxRangeMonths) {
    spin_RangeMonth1->SetTag(to - MaxRangeMonths + 1);
  }
  ShowRangeChange();
}

void Tfrm_User::ShowRangeChange() {
  RefreshRangeViews();
  ShowSpinMonth(spin_RangeMonth1, pan_RangeMonth1);
  ShowSpinMonth(spin_RangeMonth2, pan_RangeMonth2);
}

void Tfrm_User::GetSpinMonth(const TMonthSpin *spin, int &year, int &month) const {
  IndexToMonth(spin->Tag(), year, month);
}

void Tfrm_User::SetSpinMonth(TMonthSpin *spin, TCaptionPanel *panel, int year, int month) {
  spin->SetTag(MonthToIndex(year, month));
  ShowSpinMonth(spin, panel);
}

void Tfrm_User::ShowSpinMonth(const TMonthSpin *spin, TCaptionPanel *panel) {
  int year = 0, month = 0;
  GetSpinMonth(spin, year, month);
  panel->setText(MonthCaption(year, month));
}

void Tfrm_User::MonthSpinChanged(const TMonthSpin *spin) {
  if (spin == spin_CalMonth)
    CalendarMonthChanged();
  else if (spin == spin_RangeMonth1)
    RangeFromChanged();
  else
    RangeToChanged();
}

void Tfrm_User::StepMonthSpin(TMonthSpin *spin, bool later) {
  // At either end the spin beeps and keeps its month, and nothing is applied.
  if (later ? spin->StepLater() : spin->StepEarlier())
    MonthSpinChanged(spin);
}

void Tfrm_User::PickMonthSpin(TMonthSpin *spin, TCaptionPanel *panel) {
  if (PickMonth(spin, panel))
    MonthSpinChanged(spin);
}

void Tfrm_User::spin_CalMonthTopClick() {
  StepMonthSpin(spin_CalMonth, false);
}

void Tfrm_User::spin_CalMonthBottomClick() {
  StepMonthSpin(spin_CalMonth, true);
}

void Tfrm_User::pan_CalMonthClick() {
  PickMonthSpin(spin_CalMonth, pan_CalMonth);
}

void Tfrm_User::spin_RangeMonth1TopClick() {
  StepMonthSpin(spin_RangeMonth1, false);
}

void Tfrm_User::spin_RangeMonth1BottomClick() {
  StepMonthSpin(spin_RangeMonth1, true);
}

void Tfrm_User::pan_RangeMonth1Click() {
  PickMonthSpin(spin_RangeMonth1, pan_RangeMonth1);
}

void Tfrm_User::spin_RangeMonth2TopClick() {
  StepMonthSpin(spin_RangeMonth2, false);
}

void Tfrm_User::spin_RangeMonth2BottomClick() {
  StepMonthSpin(spin_RangeMonth2, true);
}

void Tfrm_User::pan_RangeMonth2Click() {
  PickMonthSpin(spin_RangeMonth2, pan_RangeMonth2);
}

void Tfrm_User::mnu_JumpPopup() {
  int thisY = Today().year(), thisM = Today().month();
  int nextY = thisY, nextM = thisM, lastY = thisY, lastM = thisM;
  RelativeMonth(1, nextY, nextM);
  RelativeMonth(2, lastY, lastM);
  TMonthRange span{1899, 12, 1899, 12};
  if (!m_failed)
    span = m_dayData->GetRecordedSpan();
  const int firstRecY = span.First.Year, firstRecM = span.First.Month;
  const int lastRecY = span.Last.Year, lastRecM = span.Last.Month;
  const bool recorded = firstRecY != 1899;
  const std::pair<QAction *, std::pair<int, int>> order[] = {
      {act_Jump_This_Month, {thisY, thisM}},
      {act_Jump_Next_Month, {nextY, nextM}},
      {act_Jump_Last_Month, {lastY, lastM}},
      {act_Jump_First_Recorded_Month, {firstRecY, firstRecM}},
      {act_Jump_Last_Recorded_Month, {lastRecY, lastRecM}},
  };
  for (QAction *action : grp_Jump->actions())
    action->setChecked(false);
  for (const auto &[action, month] : order) {
    if (month.first == ShownYear() && month.second == ShownMonth()) {
      action->setChecked(true);
      break;
    }
  }
  act_Jump_First_Recorded_Month->setEnabled(recorded);
  act_Jump_Last_Recorded_Month->setEnabled(recorded);
}

void Tfrm_User::page_ControlChange(int index) {
  const bool range = index == 5 || index == 6;
  setUpdatesEnabled(false);
  toolbar_Month->setVisible(!range);
  toolbar_Range->setVisible(range);
  if (range) {
    cmd_Display->setEnabled(index == 5);
    cmd_Group->setEnabled(index == 5);
    mnu_Display->setEnabled(index == 5);
    mnu_Group->setEnabled(index == 5);
    mnu_Range->setEnabled(true);
  }
  setUpdatesEnabled(true);
  if (index == 1)
    rich_Notes->setFocus();
  UpdateEditActions();
}

void Tfrm_User::SizeToolbarPanels() {
  // Measured in the main window's font in bold, so that the longest month name fits.
  QFont bold = QApplication::font();
  if (QWidget *main = MainWindowWidget())
    bold = main->font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  int w = 0;
  for (int m = 1; m <= 12; ++m)
    w = qMax(w, fm.horizontalAdvance(QStringLiteral("##") + MonthCaption(2000, m)));
  for (TCaptionPanel *panel : {pan_CalMonth, pan_RangeMonth1, pan_RangeMonth2})
    panel->setFixedWidth(w);
  for (QLabel *label : {pan_1, pan_2, pan_3})
    label->setFixedWidth(fm.horizontalAdvance(QStringLiteral("##") + label->text()));

  // The panels take the toolbar's height as the other controls make it, less a small margin.
  const std::initializer_list<QLabel *> panels = {pan_1,        pan_2,           pan_3,
                                                  pan_CalMonth, pan_RangeMonth1, pan_RangeMonth2};
  for (QLabel *label : panels)
    label->setFixedHeight(1);
  const int h = qMax(fm.height() + 4, toolbar_Month->sizeHint().height() - 4);
  for (QLabel *label : panels)
    label->setFixedHeight(h);
}

// ---------------------------------------------------------------------------------------------
// Notes, side panels, studies

void Tfrm_User::rich_NotesChange() {
  QString text = rich_Notes->toPlainText();
  if (text.size() > MaxNotesLength) {
    // Full notes refuse what does not fit: the characters just typed or pasted before the caret
    // go again, so the text after the caret stays. A text set as a whole (the caret at its
    // start) loses its end instead.
    const int excess = int(text.size()) - MaxNotesLength;
    const QSignalBlocker block(rich_Notes);
    QTextCursor cursor = rich_Notes->textCursor();
    cursor.clearSelection();
    if (cursor.position() >= excess) {
      cursor.joinPreviousEditBlock(); // one undo step takes back the input and this cut
      cursor.setPosition(cursor.position() - excess, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      cursor.endEditBlock();
      rich_Notes->setTextCursor(cursor);
    } else {
      cursor.movePosition(QTextCursor::End);
      cursor.setPosition(MaxNotesLength, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    text = rich_Notes->toPlainText();
    Beep();
  }
  if (m_monthData)
    m_monthData->Notes = text;
}

void Tfrm_User::pan_Calendar2AnchorClick(const QString &) {
  if (m_failed)
    return;
  if (!AskYesNo(
          this,
          tr("Be sure you have recorded all of your time for the previous month before transferring "
             "the partial hour!\r\n\r\nAre you certain you want to transfer the partial hour right now?")))
    return;
  m_monthData->TransferMinutes(Shown());
  RefreshMonthViews();
  RefreshRangeViews();
}

void Tfrm_User::pan_Calendar3AnchorClick(const QString &) {
  if (m_failed)
    return;
  Tfrm_Goal dialog(this);
  CentreOnMousePointer(&dialog);
  dialog.spin_Hours->setValue(m_monthData->Goal);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  QCoreApplication::processEvents();
  m_monthData->Goal = dialog.spin_Hours->value();
  m_monthData->Save(Shown());
  if (m_failed)
    return;
  // Only the side panels show the goal; the slips stay as they are.
  pan_Calendar1->SetHtml(m_dayData->ShowTotalsPanel(Shown()));
  ShowPartialHourAndGoal();
}

void Tfrm_User::FillManageTree() {
  if (m_failed)
    return;
  m_studyData->FillManageTree(*m_manageTree);
}

void Tfrm_User::tree_ManageStudiesExpanding(QTreeWidgetItem *node) {
  if (m_failed || !node || node->parent() || node->childCount() == 0)
    return;
  // Only a node that still holds its empty placeholder reads its dates.
  if (!THtmlTree::NodeText(node->child(0)).isEmpty())
    return;
  m_dayData->ListStudyDates(*m_manageTree, THtmlStoreTree::Node(node), *m_studyData);
}

void Tfrm_User::tree_ManageStudiesCollapsed(QTreeWidgetItem *node) {
  if (!node || node->parent())
    return;
  // The next expansion reads the dates afresh.
  tree_ManageStudies->DeleteChildren(node);
  tree_ManageStudies->AddNode(QString(), false, node);
}

void Tfrm_User::tree_ManageStudiesAnchorClick(QTreeWidgetItem *node, const QString &href) {
  if (m_failed || !node)
    return;
  if (href == QLatin1String("edit")) {
    const TStudyLookup study = m_studyData->FindByNodeText(THtmlTree::NodeText(node));
    if (!study.Found() || !EditStudy(this, TDialogPlace::MainWindowCentre, study.Position))
      return;
    const TStudy &saved = m_studyData->Studies[study.Position];
    for (int i = 0; i < tabset_StudyReport->count(); ++i) {
      if (tabset_StudyReport->tabText(i) == saved.Name) {
        tabset_StudyReport->setCurrentIndex(i);
        break;
      }
    }
    if (saved.Deleted && !Config.ShowDeleted)
      tree_ManageStudies->DeleteNode(node);
    else
      tree_ManageStudies->SetNodeText(node, m_studyData->NodeText(study.Position, *m_manageTree));
  } else if (href == QLatin1String("add")) {
    int index = 0;
    if (AddStudy(this, TDialogPlace::MainWindowCentre, &index))
      tree_ManageStudies->AddNode(m_studyData->NodeText(index, *m_manageTree), false);
  }
}

namespace {
// The dialog's texts into a study entry; the hidden flag is the caller's.
void ReadStudyDialog(const Tfrm_Study &dialog, TStudy &study) {
  study.Name = dialog.txt_Name->text();
  study.Address = dialog.memo_Address->toPlainText();
  study.Memo = dialog.memo_Memo->toPlainText();
  study.TimeHeld = dialog.txt_TimeHeld->text();
  study.Publication = dialog.txt_Publication->text();
}
} // namespace

void Tfrm_User::PrepareStudyDialog(Tfrm_Study &dialog, TDialogPlace place, const QString &caption,
                                   int index) {
  // Its own position is the middle of its owner, which Qt gives a dialog with a parent.
  dialog.SetCentreOnMainWindow(place == TDialogPlace::MainWindowCentre);
  dialog.setWindowTitle(caption);
  dialog.Adding = index == -1;
  dialog.StudyIndex = index;
  dialog.FindStudy = [this](const QString &name) {
    const TStudyLookup found = m_studyData->FindByName(name);
    return found.Found() ? found.Position : -1;
  };
}

bool Tfrm_User::AddStudy(QWidget *owner, TDialogPlace place, int *newIndex) {
  if (m_failed || m_studyData->Count >= TStudyData::MaxStudies)
    return false;
  Tfrm_Study dialog(owner ? owner : this);
  PrepareStudyDialog(dialog, place, tr("Add New Study"), -1);
  dialog.chk_Delete->hide();
  if (ExecDialog(dialog) != QDialog::Accepted)
    return false;

  const int i = ++m_studyData->Count;
  TStudy &study = m_studyData->Studies[i];
  study = TStudy();
  study.ID = -1;
  ReadStudyDialog(dialog, study);
  study.Deleted = false;
  m_studyData->Save(i);
  if (study.ID == -1) {
    // Not written: the entry goes again.
    study = TStudy();
    --m_studyData->Count;
    return false;
  }
  if (newIndex)
    *newIndex = i;
  return true;
}

bool Tfrm_User::EditStudy(QWidget *owner, TDialogPlace place, int index) {
  if (m_failed || index < 1 || index > m_studyData->Count)
    return false;
  Tfrm_Study dialog(owner ? owner : this);
  PrepareStudyDialog(dialog, place, tr("Change Study Details"), index);
  TStudy &study = m_studyData->Studies[index];
  dialog.txt_Name->setText(study.Name);
  dialog.memo_Address->setPlainText(study.Address);
  dialog.memo_Memo->setPlainText(study.Memo);
  dialog.txt_TimeHeld->setText(study.TimeHeld);
  dialog.txt_Publication->setText(study.Publication);
  dialog.chk_Delete->setChecked(study.Deleted);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return false;

  ReadStudyDialog(dialog, study);
  study.Deleted = dialog.chk_Delete->isChecked();
  m_studyData->Save(index);
  return true;
}

bool Tfrm_User::PickMonth(TMonthSpin *spin, TCaptionPanel *panel) {
  Tfrm_SelectMonth dialog(this);
  CentreOnMousePointer(&dialog);
  int year = 0, month = 0;
  GetSpinMonth(spin, year, month);
  dialog.SetMonth(year, month);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return false;
  QCoreApplication::processEvents();
  dialog.GetMonth(year, month);
  SetSpinMonth(spin, panel, year, month);
  return true;
}

// --- main window interface ---

Tfrm_User::TUserTab Tfrm_User::currentTab() const {
  const QWidget *page = page_Control->currentWidget();
  const std::pair<const QWidget *, TUserTab> tabs[] = {
      {tab_Notes, TUserTab::Notes},
      {tab_ServiceReport, TUserTab::ServiceReport},
      {tab_StudyReport, TUserTab::StudyReport},
      {tab_ManageStudies, TUserTab::ManageStudies},
      {tab_Chart, TUserTab::Chart},
      {tab_Review, TUserTab::Review},
  };
  for (const auto &[tab, kind] : tabs) {
    if (page == tab)
      return kind;
  }
  return TUserTab::Calendar;
}

bool Tfrm_User::hasCopyableImage() const {
  const TUserTab tab = currentTab();
  return tab == TUserTab::ServiceReport || tab == TUserTab::StudyReport || tab == TUserTab::Chart;
}

void Tfrm_User::applySettings() {
  if (m_failed)
    return;
  page_Control->setTabVisible(page_Control->indexOf(tab_StudyReport), Config.ShowStudyReports);
  const int size = Config.LargerFont ? 9 : 8;
  if (font().pointSize() != size) {
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    QFont notes = rich_Notes->font();
    notes.setPointSize(size + 2);
    rich_Notes->setFont(notes);
    SizeToolbarPanels();
    RefreshRangeViews();
  }
  RefreshMonthViews();
  FillManageTree();
}

bool Tfrm_User::saveNotes() {
  if (m_failed)
    return false;
  try {
    SaveMonth();
  } catch (const EDatabaseError &) {
    ShowTableError(TableErrorText(TTableError::Open, m_userName + QStringLiteral(" (Months)")));
    FailAndClose();
  }
  return !m_failed;
}

void Tfrm_User::insertNotesText(const QString &text) {
  if (currentTab() != TUserTab::Notes)
    return;
  QTextCursor cursor = rich_Notes->textCursor();
  cursor.insertText(text);
  rich_Notes->setTextCursor(cursor);
}

bool Tfrm_User::findInNotes(const QString &text, QTextDocument::FindFlags flags) {
  return rich_Notes->find(text, flags);
}

bool Tfrm_User::event(QEvent *event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::Show)
    SizeToolbarPanels();
  return handled;
}
