/*
 * Builds the Chart tab, with a stretching chart area on the left and a column of three HTML side
 * panels on the right, and redraws both from the session's range totals. FillChart puts this
 * session's user first. It then adds ticked group users that have an open window of their own,
 * working out their totals for this session's range into objects the tab keeps alive. It hands
 * that list to the chart and writes the panels from what was charted. The session's two range
 * signals, a new display choice and a new group list each cause a full redraw.
 */
#include "ChartTab.h"

#include "AppServices.h"
#include "CalendarTab.h"
#include "DayData.h"
#include "HtmlPanel.h"
#include "RangeChart.h"
#include "User.h"
#include "UserSession.h"

#include <QHBoxLayout>
#include <QLineSeries>
#include <QVBoxLayout>

TChartTab::TChartTab(TUserSession &session, QWidget *parent) : QWidget(parent), m_session(session) {
  setObjectName(QStringLiteral("tab_Chart"));
  auto *box = new QHBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  pan_ChartArea = new QWidget(this);
  pan_ChartArea->setObjectName(QStringLiteral("pan_ChartArea"));
  auto *areaBox = new QVBoxLayout(pan_ChartArea);
  areaBox->setContentsMargins(0, 0, 0, 0);
  chart = new TRangeChart(pan_ChartArea);
  areaBox->addWidget(chart);
  // A menu request from the chart opens the shared edit menu at the given point; no tab state is
  // involved.
  connect(chart, &TRangeChart::menuRequested, this, [](const QPoint &at) { PopupEditMenu(at); });
  // Stretch factor 1 gives the chart all the width the side group does not take.
  box->addWidget(pan_ChartArea, 1);
  THtmlPanel *panels[3];
  pangroup_Chart = SidePanelGroup(
      QStringLiteral("pangroup_Chart"), this,
      {QStringLiteral("pan_Chart1"), QStringLiteral("pan_Chart2"), QStringLiteral("pan_Chart3")}, panels);
  pan_Chart1 = panels[0];
  pan_Chart2 = panels[1];
  pan_Chart3 = panels[2];
  box->addWidget(pangroup_Chart);
  connect(&m_session, &TUserSession::rangeChanged, this, &TChartTab::FillChart);
  connect(&m_session, &TUserSession::rangeTotalsChanged, this, &TChartTab::FillChart);
}

TChartTab::~TChartTab() = default;

void TChartTab::SetChartDisplay(int display) {
  // An out-of-range choice is pinned to the nearest valid one, so the cast in FillChart always
  // names a defined display; for example, were ChartDisplayCount 5, a 7 would become 4.
  m_chartDisplay = std::clamp(display, 0, ChartDisplayCount - 1);
  FillChart();
}

void TChartTab::SetGroupUsers(const QStringList &names) {
  m_groupUsers = names;
  FillChart();
}

QStringList TChartTab::ChartedUsers() const {
  QStringList names;
  for (const QLineSeries *series : chart->Series())
    names.append(series->name());
  return names;
}

QString TChartTab::PanelHtml(int panel) const {
  const THtmlPanel *panels[] = {pan_Chart1, pan_Chart2, pan_Chart3};
  // Panels are numbered 1 to 3; any other number gives an empty string.
  return panel >= 1 && panel <= 3 ? panels[panel - 1]->text() : QString();
}

void TChartTab::FillChart() {
  // A failed or closed session draws nothing, and the chart and panels keep their last content.
  if (m_session.Failed() || !m_session.IsOpen())
    return;
  const auto display = static_cast<TChartDisplay>(m_chartDisplay);
  const TMonthRange range = m_session.Range();
  TDayData &days = m_session.DayData();
  // The pointers stay owned by the session's day data.
  QList<TChartUser> users{{m_session.UserName(), days.RangeTotals.get(), days.RangeTotalsToDate.get()}};

  // Another user's totals are worked out here for this window's range, leaving that window's
  // own range totals alone.
  std::vector<std::unique_ptr<TTotals>> others;
  for (const QString &name : std::as_const(m_groupUsers)) {
    // The count includes this session's user, so the chart never gets more than MaxSeries lines;
    // later names are ignored.
    if (users.size() == TRangeChart::MaxSeries)
      break;
    if (name == m_session.UserName())
      continue;
    Tfrm_User *window = FindUserWindow(name);
    // Skips names with no window, a window on this same session, or a closed session.
    if (!window || &window->Session() == &m_session || !window->Session().IsOpen())
      continue;
    auto all = std::make_unique<TTotals>();
    auto toDate = std::make_unique<TTotals>();
    // A failed calculation skips that user, and its fresh totals are freed at the end of the loop
    // pass.
    if (!window->Session().CalcTotalsFor(range, *all, *toDate))
      continue;
    users.append({window->Session().UserName(), all.get(), toDate.get()});
    // Moving the unique_ptrs keeps the objects in place, so the raw pointers already in users stay
    // valid.
    others.push_back(std::move(all));
    others.push_back(std::move(toDate));
  }

  const QList<TChartSlot> charted = chart->Fill(display, users);
  // The totals of the previous draw are released only after Fill has taken the new list.
  m_otherTotals = std::move(others);
  pan_Chart1->SetHtml(MonthsShownPanelText(days.RangeTotals->Count));
  pan_Chart2->SetHtml(TotalPanelText(display, charted));
  pan_Chart3->SetHtml(
      AveragePanelText(display, charted, days.RangeTotalsToDate->Count, days.RangeTotals->FutureMonths));
}
