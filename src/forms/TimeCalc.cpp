#include "TimeCalc.h"

#include "ClockSpin.h"
#include "General.h"
#include "MessageBox.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <cmath>

Tfrm_TimeCalc::Tfrm_TimeCalc(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_TimeCalc"));
  setWindowTitle(tr("Time Calculator"));
  SetCentreOnMainWindow(false);
  SetClientSize(202, 130);

  const int labelLeft = 16, labelWidth = 60, spinLeft = 82, spinWidth = 104, rowHeight = 21;
  lab_Start = new QLabel(tr("&Start:"), this);
  lab_Start->setObjectName(QStringLiteral("lab_Start"));
  lab_Start->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lab_Start->setGeometry(labelLeft, 24, labelWidth, rowHeight);
  spin_Start = new TClockSpin(this);
  spin_Start->setObjectName(QStringLiteral("spin_Start"));
  spin_Start->setGeometry(spinLeft, 24, spinWidth, rowHeight);
  lab_Start->setBuddy(spin_Start);

  lab_Stop = new QLabel(tr("S&top:"), this);
  lab_Stop->setObjectName(QStringLiteral("lab_Stop"));
  lab_Stop->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lab_Stop->setGeometry(labelLeft, 56, labelWidth, rowHeight);
  spin_Stop = new TClockSpin(this);
  spin_Stop->setObjectName(QStringLiteral("spin_Stop"));
  spin_Stop->setGeometry(spinLeft, 56, spinWidth, rowHeight);
  lab_Stop->setBuddy(spin_Stop);

  spin_Start->SetValue(9.5);
  spin_Stop->SetValue(12);

  setTabOrder(spin_Start, spin_Stop);
  setTabOrder(spin_Stop, cmd_OK);
  setTabOrder(cmd_OK, cmd_Cancel);
  spin_Start->setFocus();

  TakeOverOK();
  connect(cmd_OK, &QPushButton::clicked, this, &Tfrm_TimeCalc::cmd_OKClick);
}

double Tfrm_TimeCalc::Span() const {
  return spin_Stop->Value() - spin_Start->Value();
}

void Tfrm_TimeCalc::cmd_OKClick() {
  if (spin_Start->Value() >= spin_Stop->Value()) {
    ShowWarning(this, tr("The start time must be earlier than the stop time."));
    return;
  }
  accept();
}

void Tfrm_TimeCalc::showEvent(QShowEvent *event) {
  Tfrm_Base::showEvent(event);
  // Centred on the dialog that opened it rather than on the main window.
  if (QWidget *owner = parentWidget()) {
    const QRect area = owner->window()->frameGeometry();
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2) + (pos() - frame.topLeft()));
  }
}

QString AddSpanToTimeText(const QString &timeText, double span) {
  const TTime time = TextToTime(timeText);
  const qint32 dh = qint32(std::trunc(span));
  const qint32 dm = qint32(RoundHalfEven((span - dh) * 60.0));
  // The sum is read back as the time box reads a typed text, so it stops at the largest time the
  // box holds; a longer text would lose its last digits to the box's six characters.
  const TTime sum = TextToTime(TimeToText(time.Hours + dh, time.Minutes + dm));
  return TimeToText(sum.Hours, sum.Minutes);
}

// ---------------------------------------------------------------------------------------------

TCalcButton::TCalcButton(QWidget *parent) : QWidget(parent) {
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::ArrowCursor);
  setToolTip(tr("Time Calculator"));
}

void TCalcButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.state |= m_down ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

  // A little calculator: a body, a display and a grid of keys.
  const int bw = 10, bh = 13;
  const QPoint origin((width() - bw) / 2 + (m_down ? 1 : 0), (height() - bh) / 2 + (m_down ? 1 : 0));
  const QColor ink =
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
  painter.translate(origin);
  painter.setPen(ink);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, bw - 1, bh - 1);
  painter.fillRect(2, 2, bw - 4, 3, ink);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      painter.fillRect(2 + col * 2, 6 + row * 2, 1, 1, ink);
}

void TCalcButton::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && isEnabled()) {
    m_down = true;
    update();
  }
  QWidget::mousePressEvent(event);
}

void TCalcButton::mouseReleaseEvent(QMouseEvent *event) {
  const bool wasDown = m_down;
  m_down = false;
  update();
  QWidget::mouseReleaseEvent(event);
  if (wasDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

void TCalcButton::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  // A click reports itself on release; focus given by the label's shortcut or by the program
  // runs the calculator too, once the focus change is complete. Getting the focus back with the
  // window's activation does not.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason || reason == Qt::TabFocusReason ||
      reason == Qt::BacktabFocusReason)
    QTimer::singleShot(0, this, [this] {
      if (hasFocus())
        emit clicked();
    });
}
