#pragma once

#include "RangeViews.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class THtmlPanel;
class TRangeChart;
class TUserSession;

// The Chart tab: the chart of the session's range and its three side panels (months shown,
// totals and averages of each charted user). Redrawn when the range or its totals change, when
// another quantity is chosen and when the users ticked in the Group menu change.
class TChartTab : public QWidget {
  Q_OBJECT
public:
  TChartTab(TUserSession &session, QWidget *parent);
  ~TChartTab() override;

  int ChartDisplay() const { return m_chartDisplay; }
  // Chooses the quantity and draws the chart again.
  void SetChartDisplay(int display);
  // The other users ticked in the Group menu, in menu order; the chart is drawn again. Only
  // those with an open window are charted, at most four.
  void SetGroupUsers(const QStringList &names);
  // The titles of the lines drawn now, this user's first.
  QStringList ChartedUsers() const;

  void FillChart();
  // The chart as it stands, for printing, copying and export.
  TRangeChart *Chart() const { return chart; }
  QString PanelHtml(int panel) const;

private:
  TUserSession &m_session;
  QWidget *pan_ChartArea;
  TRangeChart *chart;
  QWidget *pangroup_Chart;
  THtmlPanel *pan_Chart1;
  THtmlPanel *pan_Chart2;
  THtmlPanel *pan_Chart3;
  int m_chartDisplay = 0;
  QStringList m_groupUsers;
  // The other users' totals of this range, kept while their lines show them.
  std::vector<std::unique_ptr<TTotals>> m_otherTotals;
};
