#include "ChartTab.h"

#include "CalendarTab.h"
#include "HtmlPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TChartTab::TChartTab(TUserSession &, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tab_Chart"));
  auto *box = new QHBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  pan_ChartArea = new QWidget(this);
  pan_ChartArea->setObjectName(QStringLiteral("pan_ChartArea"));
  auto *areaBox = new QVBoxLayout(pan_ChartArea);
  areaBox->setContentsMargins(0, 0, 0, 0);
  box->addWidget(pan_ChartArea, 1);
  THtmlPanel *panels[3];
  pangroup_Chart = SidePanelGroup(
      QStringLiteral("pangroup_Chart"), this,
      {QStringLiteral("pan_Chart1"), QStringLiteral("pan_Chart2"), QStringLiteral("pan_Chart3")}, panels);
  pan_Chart1 = panels[0];
  pan_Chart2 = panels[1];
  pan_Chart3 = panels[2];
  box->addWidget(pangroup_Chart);
}
