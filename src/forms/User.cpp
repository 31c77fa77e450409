/*
 * One user's MDI window. The constructor makes the session and the study editor. FormCreate builds
 * both toolbars and the seven tabs on them and wires the signals between them. LoadUser opens the
 * session and only then shows the month toolbar and the tabs. The window is also the session's
 * owner: it answers the session's requests for messages, passwords and scan choices with dialogs.
 * Print, export and copy act on the current tab, and Refusal gives the warning for tabs that
 * cannot be printed or exported. A session failure closes the window through CloseAfterFailure
 * once no hold on the session remains.
 */
#include "User.h"

#include "AppServices.h"
#include "CalendarTab.h"
#include "ChartTab.h"
#include "ConfigClass.h"
#include "Folders.h"
#include "GuiGeneral.h"
#include "ManageStudiesTab.h"
#include "MessageBox.h"
#include "NotesTab.h"
#include "Password.h"
#include "PrintTab.h"
#include "RangeChart.h"
#include "ReportSlips.h"
#include "ReportTab.h"
#include "ReviewTab.h"
#include "ScanDb.h"
#include "SlipPrinting.h"
#include "StudyEditor.h"
#include "UserData.h"
#include "UserSession.h"
#include "UserToolbars.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_User::Tfrm_User(const QString &userName, QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frm_User"));
  // Closing frees the window, so the destructor's save and ordered deletes run on every close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(userName);
  setMinimumSize(560, 400);
  // The session is passed this window as its owner. The session must exist before the study editor
  // and before FormCreate, since both keep references to it. m_studies is declared later and so is
  // destroyed before m_session.
  m_session = std::make_unique<TUserSession>(userName, GetDataFolder(), *this);
  m_studies = std::make_unique<TStudyEditor>(*m_session);
  FormCreate();
}

Tfrm_User::~Tfrm_User() {
  // A window closed the ordinary way stored its notes then; one freed without closing does now.
  if (!m_notesSaved && m_session->IsOpen())
    m_session->SaveMonth();
  // The widgets read the session: they go before it.
  delete pan_Main;
  // The toolbars were also built on a reference to the session, so they go before it too.
  delete toolbar_Month;
  delete toolbar_Range;
}

void Tfrm_User::FormCreate() {
  // The toolbars stay where they are; no menu offers to hide them.
  setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar_Month = new TMonthToolbar(*m_session, this);
  toolbar_Range = new TRangeToolbar(*m_session, this);
  // The casts give the initializer list one element type.
  for (QToolBar *bar : {static_cast<QToolBar *>(toolbar_Month), static_cast<QToolBar *>(toolbar_Range)}) {
    addToolBar(Qt::TopToolBarArea, bar);
    // Both toolbars start hidden. LoadUser shows the month one, and page_ControlChange swaps them
    // by tab.
    bar->hide();
  }

  pan_Main = new QWidget(this);
  pan_Main->setObjectName(QStringLiteral("pan_Main"));
  auto *box = new QVBoxLayout(pan_Main);
  box->setContentsMargins(10, 10, 10, 10);
  page_Control = new QTabWidget(pan_Main);
  page_Control->setObjectName(QStringLiteral("page_Control"));
  box->addWidget(page_Control);
  setCentralWidget(pan_Main);

  tab_Calendar = new TCalendarTab(*m_session, *m_studies, page_Control);
  tab_Notes = new TNotesTab(*m_session, page_Control);
  tab_ServiceReport = new TReportTab(TReportTab::TKind::ServiceReport, *m_session, page_Control);
  tab_StudyReport = new TReportTab(TReportTab::TKind::StudyReport, *m_session, page_Control);
  tab_ManageStudies = new TManageStudiesTab(*m_session, *m_studies, page_Control);
  tab_Chart = new TChartTab(*m_session, page_Control);
  tab_Review = new TReviewTab(*m_session, page_Control);
  // The tabs are added in the order of TUserTab, because that enum is used as the tab index
  // throughout. Index 3 below is the Study Report.
  page_Control->addTab(tab_Calendar, tr("Calendar"));
  page_Control->addTab(tab_Notes, tr("Notes"));
  page_Control->addTab(tab_ServiceReport, tr("Service Report"));
  page_Control->addTab(tab_StudyReport, tr("Study Report"));
  page_Control->addTab(tab_ManageStudies, tr("Manage Studies"));
  page_Control->addTab(tab_Chart, tr("Chart"));
  page_Control->addTab(tab_Review, tr("Review"));
  page_Control->setTabVisible(3, Config.ShowStudyReports);
  page_Control->setCurrentIndex(0);
  // The tabs stay hidden until LoadUser has opened the session.
  page_Control->hide();
  // This is connected after the tabs are added and the index is set, so building the tabs calls no
  // page_ControlChange.
  connect(page_Control, &QTabWidget::currentChanged, this, &Tfrm_User::page_ControlChange);

  connect(tab_Calendar, &TCalendarTab::captionClicked, toolbar_Month, &TMonthToolbar::pan_CalMonthClick);
  connect(toolbar_Range, &TRangeToolbar::displayChosen, tab_Chart, &TChartTab::SetChartDisplay);
  connect(toolbar_Range, &TRangeToolbar::groupChanged, tab_Chart, &TChartTab::SetGroupUsers);
  // The range toolbar asks the chart for its users through this callback each time its Group menu
  // opens.
  toolbar_Range->SetChartedUsers([this] { return tab_Chart->ChartedUsers(); });
  connect(tab_ManageStudies, &TManageStudiesTab::studyEdited, tab_StudyReport, &TReportTab::SelectTab);
  connect(m_session.get(), &TUserSession::failed, this, &Tfrm_User::CloseAfterFailure);
  // CloseAfterFailure does nothing while the session is held. When the hold is released, a failure
  // that happened in the meantime is acted on here.
  connect(m_session.get(), &TUserSession::released, this, [this] {
    if (m_session->Failed())
      CloseAfterFailure();
  });

  // The window takes most of the main window's client area.
  QWidget *main = MainWindowWidget();
  // With no main window, a 900 by 620 client area is assumed.
  QSize client = main ? main->size() : QSize(900, 620);
  if (auto *frame = qobject_cast<QMainWindow *>(main); frame && frame->centralWidget())
    client = frame->centralWidget()->size();
  // Example: a client area of 1000 by 700 gives 800 by 490. A client area of 600 by 500 gives 480
  // and 350, raised to the minimum of 560 by 400.
  m_createdSize = QSize(qMax(560, int(RoundHalfEven(0.8 * client.width()))),
                        qMax(400, int(RoundHalfEven(0.7 * client.height()))));
  resize(m_createdSize);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool Tfrm_User::LoadUser() {
  // A window loads its user once; asking again changes nothing.
  if (m_loadStarted)
    return m_session->IsOpen();
  // The flag is set before Open, so a failed open is not tried again. Later calls only report
  // whether the session is open.
  m_loadStarted = true;
  // The maintenance keys count as they are at the moment of opening.
  if (!m_session->Open(IsKeyDown(Qt::Key_Control), IsKeyDown(Qt::Key_Alt)))
    return false;
  // The setting may have changed since the window was built, so the Study Report tab is set again.
  page_Control->setTabVisible(3, Config.ShowStudyReports);
  tab_ManageStudies->FillManageTree();
  toolbar_Month->show();
  page_Control->show();
  // The panels are sized once the month toolbar is visible, since they take the toolbar's height.
  SizeToolbarPanels();
  // This reports the session's state after the filling and showing, not merely that Open
  // succeeded.
  return m_session->IsOpen();
}

QString Tfrm_User::UserName() const {
  return m_session->UserName();
}

bool Tfrm_User::Failed() const {
  return m_session->Failed();
}

bool Tfrm_User::Unlocked() const {
  return m_session->Unlocked();
}

TUserData &Tfrm_User::UserData() {
  return m_session->UserData();
}

void Tfrm_User::CloseAfterFailure() {
  // Only one close is ever scheduled. While a hold runs, the released handler set up in FormCreate
  // calls this again later.
  if (m_closeScheduled || m_session->Held())
    return;
  m_closeScheduled = true;
  // Released once the current event is done, so the operation that failed can return first.
  QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
  // With the frame as context, the queued close is dropped if the frame is destroyed first.
  QTimer::singleShot(0, frame, [frame] { frame->close(); });
}

void Tfrm_User::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  // Shown in its frame, the toolbar has its final height for the panels to take.
  if (m_session->IsOpen())
    SizeToolbarPanels();
}

void Tfrm_User::closeEvent(QCloseEvent *event) {
  // The notes typed go with the window; a failure to store them has been shown by then.
  if (!m_notesSaved && m_session->IsOpen())
    saveNotes();
  // The flag is set whether or not saving ran or succeeded, so the destructor never saves a second
  // time.
  m_notesSaved = true;
  QMainWindow::closeEvent(event);
}

bool Tfrm_User::saveNotes() {
  return tab_Notes->SaveNotes();
}

void Tfrm_User::insertNotesText(const QString &text) {
  // Text offered on any other tab is dropped.
  if (currentTab() == TUserTab::Notes)
    tab_Notes->InsertText(text);
}

bool Tfrm_User::findInNotes(const QString &text, QTextDocument::FindFlags flags) {
  return tab_Notes->Find(text, flags);
}

// ---------------------------------------------------------------------------------------------
// Tabs and views

Tfrm_User::TUserTab Tfrm_User::currentTab() const {
  // currentIndex is -1 when there are no tabs; that case maps to Calendar.
  return TUserTab(qMax(0, page_Control->currentIndex()));
}

void Tfrm_User::setCurrentTab(TUserTab tab) {
  page_Control->setCurrentIndex(int(tab));
}

bool Tfrm_User::hasCopyableImage() const {
  const TUserTab tab = currentTab();
  return tab == TUserTab::ServiceReport || tab == TUserTab::StudyReport || tab == TUserTab::Chart;
}

void Tfrm_User::copyImage() {
  if (Failed())
    return;
  const TReportTab *tab = currentTab() == TUserTab::ServiceReport ? tab_ServiceReport
                          : currentTab() == TUserTab::StudyReport ? tab_StudyReport
                                                                  : nullptr;
  // The chart is checked first, because tab is null on the Chart tab.
  if (currentTab() == TUserTab::Chart) {
    QGuiApplication::clipboard()->setMimeData(ChartMimeData(*tab_Chart->Chart()));
    return;
  }
  if (!tab)
    return;
  // The clipboard takes ownership of the mime data once it is set.
  auto *data = new QMimeData;
  data->setImageData(tab->Picture());
  // The slip tab shown now is captured by value, so the SVG draws the slip that was on screen at
  // the time of copying.
  const int shown = tab->CurrentTab();
  data->setData(QStringLiteral("image/svg+xml"),
                SlipSvg([tab, shown](QPainter &painter, const QRectF &target) {
                  tab->DrawSlip(painter, target, shown);
                }));
  QGuiApplication::clipboard()->setMimeData(data);
}

namespace {

// Why the tab cannot be printed or exported (`verb`), or empty when it can.
QString Refusal(Tfrm_User::TUserTab tab, bool nothing, const QString &verb) {
  // Calendar and Manage Studies always refuse. Notes and the two slips refuse only when there is
  // nothing to print or export. Chart and Review never refuse. Example: Notes, nothing, "printed"
  // gives "The Notes cannot be printed because none have been entered this month."
  switch (tab) {
  case Tfrm_User::TUserTab::Calendar:
    return QStringLiteral("The Calendar cannot be %1.").arg(verb);
  case Tfrm_User::TUserTab::Notes:
    return nothing
               ? QStringLiteral("The Notes cannot be %1 because none have been entered this month.").arg(verb)
               : QString();
  case Tfrm_User::TUserTab::ServiceReport:
    return nothing ? QStringLiteral("The Service Report cannot be %1 because no reportable activity occurred "
                                    "this month.")
                         .arg(verb)
                   : QString();
  case Tfrm_User::TUserTab::StudyReport:
    return nothing
               ? QStringLiteral("The Study Report cannot be %1 because no studies were conducted this month.")
                     .arg(verb)
               : QString();
  case Tfrm_User::TUserTab::ManageStudies:
    return QStringLiteral("The Manage Studies information cannot be %1.").arg(verb);
  case Tfrm_User::TUserTab::Chart:
  case Tfrm_User::TUserTab::Review:
    break;
  }
  return {};
}

} // namespace

bool Tfrm_User::NothingShown() const {
  switch (currentTab()) {
  case TUserTab::Notes:
    // Notes made only of spaces and line breaks count as empty, because of trimmed.
    return tab_Notes->Document()->toPlainText().trimmed().isEmpty();
  case TUserTab::ServiceReport:
    return tab_ServiceReport->NothingToPrint();
  case TUserTab::StudyReport:
    return tab_StudyReport->NothingToPrint();
  default:
    return false;
  }
}

void Tfrm_User::printCurrentTab(QPrinter &printer) {
  if (Failed())
    return;
  if (const QString refusal = Refusal(currentTab(), NothingShown(), QStringLiteral("printed"));
      !refusal.isEmpty()) {
    ::ShowWarning(this, refusal);
    return;
  }
  // Calendar and Manage Studies are always refused above, so they reach only the default case.
  switch (currentTab()) {
  case TUserTab::Notes:
    PrintTextDocument(this, printer, *tab_Notes->Document(), QStringLiteral("Tallyvane Document"));
    break;
  case TUserTab::ServiceReport:
    PrintSlipTab(this, printer, *tab_ServiceReport);
    break;
  case TUserTab::StudyReport:
    PrintSlipTab(this, printer, *tab_StudyReport);
    break;
  case TUserTab::Chart:
    // The chart preview is parented to the top-level window, not to this MDI child.
    PrintChartPreview(window(), printer, *tab_Chart->Chart());
    break;
  case TUserTab::Review:
    PrintTextDocument(this, printer, *tab_Review->Document(), QStringLiteral("Tallyvane"));
    break;
  default:
    break;
  }
}

void Tfrm_User::exportCurrentTab() {
  if (Failed())
    return;
  if (const QString refusal = Refusal(currentTab(), NothingShown(), QStringLiteral("exported"));
      !refusal.isEmpty()) {
    ::ShowWarning(this, refusal);
    return;
  }
  // The month-based tabs put the shown month into the file name. The chart and the review cover a
  // range and carry no month.
  const QString month = SlipMonthText(m_session->Shown());
  switch (currentTab()) {
  case TUserTab::Notes:
    ExportTextDocument(this, *tab_Notes->Document(), UserName() + QStringLiteral(" Notes ") + month);
    break;
  case TUserTab::ServiceReport:
    ExportSlipTab(this, *tab_ServiceReport, UserName() + QStringLiteral(" Service Report ") + month);
    break;
  case TUserTab::StudyReport:
    ExportSlipTab(this, *tab_StudyReport, UserName() + QStringLiteral(" Study Report ") + month);
    break;
  case TUserTab::Chart:
    ExportChart(this, *tab_Chart->Chart(), UserName() + QStringLiteral(" Chart"));
    break;
  case TUserTab::Review:
    ExportTextDocument(this, *tab_Review->Document(), UserName() + QStringLiteral(" Review"));
    break;
  default:
    break;
  }
}

void Tfrm_User::applySettings() {
  if (Failed())
    return;
  page_Control->setTabVisible(3, Config.ShowStudyReports);
  // Example: with LargerFont set, the window uses 9 points and the notes 11.
  const int size = Config.LargerFont ? 9 : 8;
  // The panel sizing and the range refresh run only when the size actually changes. The month
  // views and the tree are refreshed every time.
  if (font().pointSize() != size) {
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    tab_Notes->SetFontSize(size + 2);
    SizeToolbarPanels();
    RefreshRangeViews();
  }
  RefreshMonthViews();
  tab_ManageStudies->FillManageTree();
}

void Tfrm_User::JumpToMonth(TJumpKind kind) {
  toolbar_Month->JumpToMonth(kind);
}

void Tfrm_User::LoadMonth() {
  // Before the user is loaded, there is no valid shown month and nothing is reloaded.
  if (!Failed() && m_session->Shown().IsValid())
    m_session->ShowMonth(m_session->Shown());
}

void Tfrm_User::RefreshMonthViews() {
  // The calendar's panels work out the month totals the slips are drawn from.
  tab_Calendar->RefreshMonthViews();
  // The slips are refreshed after the calendar, whose totals they draw.
  tab_ServiceReport->Refresh();
  tab_StudyReport->Refresh();
}

void Tfrm_User::RefreshRangeViews() {
  m_session->RefreshRangeTotals();
}

void Tfrm_User::ApplyRange(TRangeKind kind) {
  m_session->ApplyRangeKind(kind);
}

TRangeChart *Tfrm_User::RangeChart() const {
  return tab_Chart->Chart();
}

QTextDocument *Tfrm_User::ReviewDocument() const {
  return tab_Review->Document();
}

int Tfrm_User::ChartDisplay() const {
  return tab_Chart->ChartDisplay();
}

void Tfrm_User::SetChartDisplay(int display) {
  toolbar_Range->ShowChartDisplay(display);
  tab_Chart->SetChartDisplay(display);
}

void Tfrm_User::page_ControlChange(int index) {
  // Chart and Review show a range and take the range toolbar. Every other tab takes the month
  // toolbar.
  const bool range = index == int(TUserTab::Chart) || index == int(TUserTab::Review);
  // Painting is suspended while one toolbar is hidden and the other shown, so the window is never
  // drawn halfway through the swap.
  setUpdatesEnabled(false);
  toolbar_Month->setVisible(!range);
  toolbar_Range->setVisible(range);
  if (range)
    toolbar_Range->SetChartMenusEnabled(index == int(TUserTab::Chart));
  setUpdatesEnabled(true);
  if (index == int(TUserTab::Notes))
    tab_Notes->setFocus();
  UpdateEditActions();
}

void Tfrm_User::SizeToolbarPanels() {
  // Measured in the main window's font in bold, so that the longest month name fits.
  QFont bold = QApplication::font();
  if (QWidget *main = MainWindowWidget())
    bold = main->font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  // The panels take the toolbar's height as the other controls make it, less a small margin.
  toolbar_Month->SizePanels(fm, 1);
  toolbar_Range->SizePanels(fm, 1);
  // Example: a font height of 16 and a toolbar hint of 30 give max(20, 26), so 26.
  const int h = qMax(fm.height() + 4, toolbar_Month->sizeHint().height() - 4);
  toolbar_Month->SizePanels(fm, h);
  toolbar_Range->SizePanels(fm, h);
}

void Tfrm_User::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  // On activation, the edit actions are brought in line with this window's current tab.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    UpdateEditActions();
}

// ---------------------------------------------------------------------------------------------
// What the session asks of the person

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
  // The dialog centres on the main window when there is one.
  Tfrm_ScanDb dialog(main ? main : this);
  dialog.AddScan(QStringLiteral("DayData.ScanDb1: Remove duplicate records."), daysTicked);
  dialog.AddScan(QStringLiteral("MonthData.ScanDb2: Remove duplicate records."), monthsTicked);
  TScanChoice choice;
  // On cancel, the choice is returned as default-built and left unchanged.
  if (ExecDialog(dialog) == QDialog::Accepted) {
    choice.Accepted = true;
    // Indexes 0 and 1 follow the order in which the two scans were added.
    choice.Days = dialog.IsTicked(0);
    choice.Months = dialog.IsTicked(1);
  }
  return choice;
}

void Tfrm_User::ShowNewerVersion(const QString &appVer) {
  ShowWarning(this, tr("Unable to open user. Upgrade to Tallyvane version %1 or later.").arg(appVer));
}

bool Tfrm_User::AskPassword(const QString &userName, const QString &auth) {
  return AskForPassword(this, userName, auth);
}
