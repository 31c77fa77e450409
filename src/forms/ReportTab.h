#pragma once

#include <QWidget>

class QLabel;
class QTabBar;

// A slip tab (Service Report, Study Report): the slip picture above its tab strip. The slips are
// drawn here once they exist; for now the tab holds its controls.
class TReportTab : public QWidget {
  Q_OBJECT
public:
  // prefix names the controls: "ServiceReport" gives tab_, pan_, img_ and tabset_ServiceReport.
  TReportTab(const QString &prefix, QWidget *parent);

  // Selects the strip's tab with the caption, if there is one.
  void SelectTab(const QString &caption);

private:
  QWidget *m_panel;
  QLabel *m_image;
  QTabBar *m_tabs;
};
