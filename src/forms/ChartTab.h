#pragma once

#include <QWidget>

class THtmlPanel;
class TUserSession;

// The Chart tab: the chart area of the range and its three side panels. The chart of the
// session's range is drawn here once it exists.
class TChartTab : public QWidget {
  Q_OBJECT
public:
  TChartTab(TUserSession &session, QWidget *parent);

  int ChartDisplay() const { return m_chartDisplay; }
  void SetChartDisplay(int display) { m_chartDisplay = display; }

private:
  QWidget *pan_ChartArea;
  QWidget *pangroup_Chart;
  THtmlPanel *pan_Chart1;
  THtmlPanel *pan_Chart2;
  THtmlPanel *pan_Chart3;
  int m_chartDisplay = 0;
};
