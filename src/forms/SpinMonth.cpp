/*
 * Two small widgets for moving between months. TMonthSpin stacks fixed-size up and down arrow
 * buttons whose clicks it only passes on as TopClick and BottomClick, and it holds a month index
 * that the window moves with StepEarlier and StepLater. TCaptionPanel is a centred label that
 * emits Clicked on a left-button release.
 */
#include "SpinMonth.h"

#include "ConfigClass.h"
#include "MessageBox.h"

#include <QDate>
#include <QLocale>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

TMonthSpin::TMonthSpin(QWidget *parent) : QWidget(parent) {
  auto *box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  m_up = new QToolButton(this);
  m_up->setObjectName(QStringLiteral("btn_Up"));
  m_up->setArrowType(Qt::UpArrow);
  m_down = new QToolButton(this);
  m_down->setObjectName(QStringLiteral("btn_Down"));
  m_down->setArrowType(Qt::DownArrow);
  for (QToolButton *b : {m_up, m_down}) {
    b->setAutoRaise(false);
    // With NoFocus, clicking an arrow leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(18, 11);
    b->setIconSize(QSize(7, 5));
    box->addWidget(b);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(m_up, &QToolButton::clicked, this, &TMonthSpin::TopClick);
  connect(m_down, &QToolButton::clicked, this, &TMonthSpin::BottomClick);
}

bool TMonthSpin::StepEarlier() {
  if (m_tag <= 0) {
    Beep();
    return false;
  }
  --m_tag;
  return true;
}

bool TMonthSpin::StepLater() {
  // The upper limit is read from the configuration, not fixed here.
  if (m_tag >= Config.MaxMonthIndex) {
    Beep();
    return false;
  }
  ++m_tag;
  return true;
}

TCaptionPanel::TCaptionPanel(const QString &text, QWidget *parent, bool clickable)
    : QLabel(text, parent), m_clickable(clickable) {
  setAlignment(Qt::AlignCenter);
  if (clickable) {
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setBold(true);
    setFont(f);
  }
}

void TCaptionPanel::mouseReleaseEvent(QMouseEvent *event) {
  QLabel::mouseReleaseEvent(event);
  // The release must land inside the label, so dragging off before letting go cancels the click; a
  // non-clickable panel never emits.
  if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Clicked();
}
