/*
 * Shows one month's service or study report slip for a user session, with one tab per page or per
 * study. It redraws whenever the session signals a relevant change. Refresh rebuilds the captions
 * from the session's data and then draws the current tab. DrawReport redraws only the slip, and
 * the panel's tabChosen signal triggers it. Both build the month's report afresh from the session
 * each time. DrawSlip and NothingToPrint serve printing and export from the same data without
 * changing the shown tab. The drawing and report methods return early while the session has failed
 * or shows no valid month.
 */
#include "ReportTab.h"

#include "AppServices.h"
#include "ReportSlips.h"
#include "SlipPanel.h"
#include "UserSession.h"

#include <QTabBar>
#include <QVBoxLayout>

TReportTab::TReportTab(TKind kind, TUserSession &session, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_session(session), m_panel(new TSlipPanel(this)) {
  // The kind picks the name suffix; for example, a study tab gets tab_StudyReport,
  // pan_StudyReport, img_StudyReport and tabset_StudyReport.
  const QString prefix =
      kind == TKind::ServiceReport ? QStringLiteral("ServiceReport") : QStringLiteral("StudyReport");
  setObjectName(QStringLiteral("tab_") + prefix);
  m_panel->setObjectName(QStringLiteral("pan_") + prefix);
  m_panel->Picture()->setObjectName(QStringLiteral("img_") + prefix);
  m_panel->Tabs()->setObjectName(QStringLiteral("tabset_") + prefix);
  AttachEditMenu(m_panel->Picture());
  auto *box = new QVBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  box->addWidget(m_panel);
  connect(m_panel, &TSlipPanel::tabChosen, this, &TReportTab::DrawReport);

  // The calendar tab, made before this one, has worked out the month totals by the time these run.
  connect(&m_session, &TUserSession::monthShown, this, &TReportTab::Refresh);
  // A saved day causes a refresh only when it falls in the shown month.
  connect(&m_session, &TUserSession::daySaved, this, [this](const QDate &date) {
    if (TMonth::Of(date) == m_session.Shown())
      Refresh();
  });
  connect(&m_session, &TUserSession::monthRecordChanged, this, [this](const TMonth &month) {
    if (month == m_session.Shown())
      Refresh();
  });
  // Only the study kind follows changes to the studies.
  if (kind == TKind::StudyReport)
    connect(&m_session, &TUserSession::studiesChanged, this, &TReportTab::Refresh);
}

TServiceReportMonth TReportTab::ServiceMonth() const {
  TServiceReportMonth report =
      ServiceReportMonth(m_session.UserName(), m_session.DayData(), m_session.MonthData());
  // The builder is not given a month, so the shown month is stamped on the result here.
  report.Month = m_session.Shown();
  return report;
}

TStudyReportMonth TReportTab::StudyMonth() const {
  TStudyReportMonth report =
      StudyReportMonth(m_session.UserName(), m_session.DayData(), m_session.StudyData());
  report.Month = m_session.Shown();
  return report;
}

void TReportTab::Refresh() {
  if (m_session.Failed() || !m_session.Shown().IsValid())
    return;
  if (m_kind == TKind::ServiceReport) {
    const TServiceReportMonth report = ServiceMonth();
    // The captions are rebuilt before the tabs are set, so SelectTab and DrawSlip check against
    // the new list.
    m_captions = BuildServiceReportPages(report);
  } else {
    const TStudyReportMonth report = StudyMonth();
    m_captions = BuildStudyReportPages(report);
  }
  m_panel->SetTabs(m_captions);
  DrawReport();
}

void TReportTab::DrawReport() {
  if (m_session.Failed() || !m_session.Shown().IsValid())
    return;
  if (m_kind == TKind::ServiceReport) {
    const TServiceReportMonth report = ServiceMonth();
    // A negative current tab is drawn as page 0; the study kind looks its slip up by caption
    // instead.
    m_panel->Picture()->SetPicture(DrawServiceReport(report, qMax(0, m_panel->CurrentTab())));
  } else {
    const TStudyReportMonth report = StudyMonth();
    m_panel->Picture()->SetPicture(DrawStudyReport(report, m_panel->CurrentCaption()));
  }
}

void TReportTab::SelectTab(const QString &caption) {
  const int index = m_captions.indexOf(caption);
  if (index >= 0)
    SetCurrentTab(index);
}

void TReportTab::SetCurrentTab(int index) {
  // An index outside the strip's tabs is ignored.
  if (index < 0 || index >= m_panel->Tabs()->count())
    return;
  // Setting the index already chosen would not announce a change, so the slip is drawn directly
  // here.
  if (index == m_panel->CurrentTab()) {
    DrawReport();
    return;
  }
  // The strip announces the change, which draws the slip.
  m_panel->Tabs()->setCurrentIndex(index);
}

int TReportTab::CurrentTab() const {
  return m_panel->CurrentTab();
}

QStringList TReportTab::TabCaptions() const {
  return m_captions;
}

const QImage &TReportTab::Picture() const {
  return m_panel->Picture()->Picture();
}

bool TReportTab::NothingToPrint() const {
  if (m_session.Failed() || !m_session.Shown().IsValid())
    return true;
  if (m_kind == TKind::ServiceReport)
    return IsReportEmpty(ServiceMonth().Total);
  // Each call builds the whole month report just to read its total.
  return HasNoStudies(StudyMonth().Total);
}

void TReportTab::DrawSlip(QPainter &painter, const QRectF &target, int index) const {
  // The index is checked against the caption list, so a stale index from the printing code draws
  // nothing.
  if (m_session.Failed() || !m_session.Shown().IsValid() || index < 0 || index >= m_captions.size())
    return;
  if (m_kind == TKind::ServiceReport) {
    const TServiceReportMonth report = ServiceMonth();
    DrawServiceReport(painter, target, report, index);
  } else {
    const TStudyReportMonth report = StudyMonth();
    // Study slips are found by caption, service slips by index.
    DrawStudyReport(painter, target, report, m_captions[index]);
  }
}
