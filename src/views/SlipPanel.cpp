/*
 * Shows one slip bitmap centred and scaled to fit, with tabs below it for choosing a page or
 * study. SetPicture stores the bitmap and drops the cached reduction, and paintEvent remakes that
 * reduction only when the device size changes. SetTabs refills the tabs under a flag so that only
 * the person's own choices reach tabChosen.
 */
#include "SlipPanel.h"

#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

TSlipPicture::TSlipPicture(QWidget *parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // 110 x 65 is the form's 1650 x 975 divided by 15, so the smallest picture keeps its
  // proportions.
  setMinimumSize(110, 65);
}

void TSlipPicture::SetPicture(const QImage &picture) {
  m_picture = picture;
  m_scaled = QImage();
  update();
}

QRect TSlipPicture::FitRect(const QSize &picture, const QRect &area) {
  if (picture.isEmpty() || area.isEmpty())
    return {};
  // 1650 x 975 into 800 x 600 gives 800 x 472, placed (600 - 472) / 2 = 64 pixels down.
  const QSize fitted = picture.scaled(area.size(), Qt::KeepAspectRatio);
  const QPoint topLeft(area.x() + (area.width() - fitted.width()) / 2,
                       area.y() + (area.height() - fitted.height()) / 2);
  return QRect(topLeft, fitted);
}

void TSlipPicture::paintEvent(QPaintEvent *) {
  const QRect target = FitRect(m_picture.size(), rect());
  if (target.isEmpty())
    return;
  // Scaled once per size at the screen's own pixels: a smooth reduction of the form's bitmap,
  // sharp on a high-density screen too.
  const qreal ratio = devicePixelRatioF();
  // At a ratio of 2 an 800 x 472 target needs a 1600 x 944 bitmap; the ratio set on it makes
  // drawImage paint it back at 800 x 472 logical pixels.
  const QSize device(int(std::lround(target.width() * ratio)), int(std::lround(target.height() * ratio)));
  if (m_scaled.size() != device) {
    m_scaled = m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_scaled.setDevicePixelRatio(ratio);
  }
  QPainter painter(this);
  painter.drawImage(target.topLeft(), m_scaled);
}

TSlipPanel::TSlipPanel(QWidget *parent)
    : QWidget(parent), m_picture(new TSlipPicture(this)), m_tabs(new QTabBar(this)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(4);
  layout->addWidget(m_picture, 1);
  layout->addWidget(m_tabs, 0, Qt::AlignHCenter);
  m_tabs->setShape(QTabBar::TriangularSouth);
  m_tabs->setDrawBase(false);
  m_tabs->setExpanding(false);
  m_tabs->hide();
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    // Removing the last tab reports -1, and SetTabs's own changes arrive while m_filling is set;
    // neither is a choice.
    if (!m_filling && index >= 0)
      emit tabChosen(index);
  });
}

void TSlipPanel::SetTabs(const QStringList &captions) {
  m_filling = true;
  while (m_tabs->count() > 0)
    m_tabs->removeTab(m_tabs->count() - 1);
  for (const QString &caption : captions)
    m_tabs->addTab(caption);
  if (m_tabs->count() > 0)
    m_tabs->setCurrentIndex(0);
  m_tabs->setVisible(m_tabs->count() > 1);
  m_filling = false;
}

int TSlipPanel::CurrentTab() const {
  return m_tabs->currentIndex();
}

QString TSlipPanel::CurrentCaption() const {
  return m_tabs->count() > 0 ? m_tabs->tabText(m_tabs->currentIndex()) : QString();
}
