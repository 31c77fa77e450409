#include "ReportTab.h"

#include "AppServices.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

TReportTab::TReportTab(const QString &prefix, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tab_") + prefix);
  auto *box = new QVBoxLayout(this);
  box->setContentsMargins(4, 4, 4, 4);
  m_panel = new QWidget(this);
  m_panel->setObjectName(QStringLiteral("pan_") + prefix);
  auto *panelBox = new QVBoxLayout(m_panel);
  panelBox->setContentsMargins(0, 0, 0, 0);
  m_image = new QLabel(m_panel);
  m_image->setObjectName(QStringLiteral("img_") + prefix);
  m_image->setAlignment(Qt::AlignCenter);
  m_image->setMinimumSize(1, 1);
  AttachEditMenu(m_image);
  panelBox->addWidget(m_image, 1);
  m_tabs = new QTabBar(m_panel);
  m_tabs->setObjectName(QStringLiteral("tabset_") + prefix);
  m_tabs->setShape(QTabBar::RoundedSouth);
  m_tabs->setExpanding(false);
  m_tabs->setDrawBase(false);
  panelBox->addWidget(m_tabs);
  box->addWidget(m_panel);
}

void TReportTab::SelectTab(const QString &caption) {
  for (int i = 0; i < m_tabs->count(); ++i) {
    if (m_tabs->tabText(i) == caption) {
      m_tabs->setCurrentIndex(i);
      break;
    }
  }
}
