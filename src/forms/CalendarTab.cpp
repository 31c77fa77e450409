/*
 * Shows the session's displayed month as a calendar grid drawn by TCalendar on pan_Calendar,
 * beside a scrolling column of three HTML panels filled from the session's totals, partial-hour
 * and goal texts. It follows the session's signals: a newly shown month refreshes the grid and the
 * panels, a saved day repaints its cell first, and a changed month record refreshes the panels
 * only when it is the shown month. Editing a day opens the day editor with study callbacks. Links
 * in the second and third panels transfer the partial hour or set the goal, each under a session
 * hold. Each handler returns early once the session has failed.
 */
#include "CalendarTab.h"

#include "CalendarLogic.h"
#include "Day.h"
#include "DayData.h"
#include "HtmlPanel.h"
#include "MessageBox.h"
#include "MonthData.h"
#include "MonthlyGoal.h"
#include "StudyEditor.h"
#include "UserSession.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

// Creates three panels, taking their object names in array order, inside a scroll area fixed at
// 132 px wide with no horizontal scroll bar. The stretch keeps the panels at the top, and the
// transparent column and viewport let the tab's background show through.
QWidget *SidePanelGroup(const QString &name, QWidget *parent, const QString (&names)[3],
                        THtmlPanel *(&panels)[3]) {
  auto *scroll = new QScrollArea(parent);
  scroll->setObjectName(name);
  scroll->setFixedWidth(132);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  auto *column = new QWidget;
  column->setObjectName(name + QStringLiteral("_Column"));
  column->setAutoFillBackground(false);
  auto *box = new QVBoxLayout(column);
  box->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    panels[i] = new THtmlPanel(column);
    panels[i]->setObjectName(names[i]);
    box->addWidget(panels[i]);
  }
  box->addStretch(1);
  scroll->setWidget(column);
  scroll->viewport()->setAutoFillBackground(false);
  return scroll;
}

TCalendarTab::TCalendarTab(TUserSession &session, TStudyEditor &studies, QWidget *parent)
    : QWidget(parent), m_session(session), m_studies(studies) {
  setObjectName(QStringLiteral("tab_Calendar"));
  auto *box = new QHBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  pan_Calendar = new QWidget(this);
  pan_Calendar->setObjectName(QStringLiteral("pan_Calendar"));
  // The filter is installed before m_calendar exists, so eventFilter checks m_calendar before
  // calling Arrange.
  pan_Calendar->installEventFilter(this);
  // The calendar paints its captions in the button face colour; the panel under it takes the
  // same colour, so the captions and the margin round the grid read as one surface.
  QPalette colours = pan_Calendar->palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  pan_Calendar->setPalette(colours);
  pan_Calendar->setAutoFillBackground(true);
  box->addWidget(pan_Calendar, 1);
  // Filled by SidePanelGroup before the three members are assigned from it.
  THtmlPanel *panels[3];
  pangroup_Calendar = SidePanelGroup(
      QStringLiteral("pangroup_Calendar"), this,
      {QStringLiteral("pan_Calendar1"), QStringLiteral("pan_Calendar2"), QStringLiteral("pan_Calendar3")},
      panels);
  pan_Calendar1 = panels[0];
  pan_Calendar2 = panels[1];
  pan_Calendar3 = panels[2];
  box->addWidget(pangroup_Calendar);
  connect(pan_Calendar2, &THtmlPanel::anchorClicked, this, &TCalendarTab::pan_Calendar2AnchorClick);
  connect(pan_Calendar3, &THtmlPanel::anchorClicked, this, &TCalendarTab::pan_Calendar3AnchorClick);

  m_calendar = std::make_unique<TCalendar>(this, pan_Calendar);
  connect(&m_session, &TUserSession::monthShown, this, &TCalendarTab::MonthShown);
  connect(&m_session, &TUserSession::daySaved, this, &TCalendarTab::DaySaved);
  // Record changes for any month other than the one shown are ignored.
  connect(&m_session, &TUserSession::monthRecordChanged, this, [this](const TMonth &month) {
    if (month == m_session.Shown())
      RefreshMonthViews();
  });
}

TCalendarTab::~TCalendarTab() = default;

void TCalendarTab::MonthShown(const TMonth &month) {
  // The grid's year and month must be set before Refresh, which draws from them.
  m_calendar->Year = month.Year;
  m_calendar->Month = month.Month;
  m_calendar->Refresh();
  RefreshMonthViews();
}

void TCalendarTab::DaySaved(const QDate &date) {
  // A save in a month that is not shown leaves both the grid and the panels untouched.
  if (TMonth::Of(date) != m_session.Shown())
    return;
  // The cell shows the new values at once, before the panels are worked out.
  if (TCalendarDay *cell = m_calendar->CellOfDay(date.day()))
    cell->Paint(CalendarCellBack, CalendarCellFrame);
  RefreshMonthViews();
}

void TCalendarTab::RefreshMonthViews() {
  // A failed session leaves the panels showing whatever they last held.
  if (m_session.Failed())
    return;
  pan_Calendar1->SetHtml(m_session.TotalsPanel());
  const TPartialHourPanel partial = m_session.PartialHourPanel();
  pan_Calendar2->SetHtml(partial.Text);
  // The partial-hour panel is hidden whenever the session marks it not visible; the column's
  // stretch then takes up its space.
  pan_Calendar2->setVisible(partial.Visible);
  pan_Calendar3->SetHtml(m_session.GoalPanel());
}

const TBaseDay &TCalendarTab::CalendarDayRecord(int day) const {
  // The day of the month indexes Days directly.
  return m_session.DayData().Days[day];
}

void TCalendarTab::EditDay(TCalendarDay *cell) {
  // Nothing opens for a failed session, for a null cell, or for a cell whose Day is below 1.
  if (m_session.Failed() || !cell || cell->Day < 1)
    return;
  TDayEditHost host;
  host.Window = window();
  host.UserName = m_session.UserName();
  host.Session = &m_session;
  // Studies added or changed from the day dialog open over the day dialog.
  host.AddStudy = [this](QWidget *owner) {
    return m_studies.AddStudy(owner, TStudyEditor::TPlace::OwnPosition);
  };
  host.EditStudy = [this](QWidget *owner, int position) {
    return m_studies.EditStudy(owner, TStudyEditor::TPlace::OwnPosition, position);
  };
  ::EditDay(host, m_session.Shown().Day(cell->Day));
}

void TCalendarTab::pan_Calendar2AnchorClick(const QString &) {
  if (m_session.Failed())
    return;
  // The hold lasts from before the question until the handler returns, whichever way it returns.
  const TUserSession::THold hold(m_session);
  if (!AskYesNo(
          this,
          tr("Be sure you have recorded all of your time for the previous month before transferring "
             "the partial hour!\r\n\r\nAre you certain you want to transfer the partial hour right now?")))
    return;
  m_session.TransferPartialHour();
}

void TCalendarTab::pan_Calendar3AnchorClick(const QString &) {
  if (m_session.Failed())
    return;
  const TUserSession::THold hold(m_session);
  // The goal is set for the month shown now, even if another is shown by the time it is saved.
  const TMonth month = m_session.Shown();
  Tfrm_Goal dialog(this);
  CentreOnMousePointer(&dialog);
  // The spin box starts at the goal stored for the shown month.
  dialog.spin_Hours->setValue(m_session.MonthData().Goal);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return;
  // Queued events run here, between closing the dialog and saving, and they may change the shown
  // month; this is why the month was captured beforehand.
  QCoreApplication::processEvents();
  m_session.SetGoal(month, dialog.spin_Hours->value());
}

bool TCalendarTab::eventFilter(QObject *watched, QEvent *event) {
  if (watched == pan_Calendar && event->type() == QEvent::Resize && m_calendar)
    m_calendar->Arrange();
  return QWidget::eventFilter(watched, event);
}
