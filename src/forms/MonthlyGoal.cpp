/*
 * Builds the fixed-size Set Goal dialog with a single hours spin box from 0 to 999 and a
 * right-aligned label whose mnemonic focuses it. It also provides a helper that places any dialog
 * with its centre under the mouse pointer.
 */
#include "MonthlyGoal.h"

#include <QCursor>
#include <QLabel>
#include <QSpinBox>

Tfrm_Goal::Tfrm_Goal(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_Goal"));
  setWindowTitle(tr("Set Goal"));
  SetClientSize(202, 101);

  spin_Hours = new QSpinBox(this);
  spin_Hours->setObjectName(QStringLiteral("spin_Hours"));
  spin_Hours->setRange(0, 999);
  spin_Hours->setGeometry(96, 24, 64, 22);
  auto *label = new QLabel(tr("&Hours:"), this);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(24, 24, 64, 22);
  label->setBuddy(spin_Hours);
  spin_Hours->setFocus();
}

void CentreOnMousePointer(QWidget *dialog) {
  // A Tfrm_Base dialog has its centre-on-main-window setting turned off, so the move below is what
  // places it.
  if (auto *base = qobject_cast<Tfrm_Base *>(dialog))
    base->SetCentreOnMainWindow(false);
  const QPoint p = QCursor::pos();
  // Integer halves of the size: a 202×101 dialog with the pointer at (500, 400) goes to (399,
  // 350).
  dialog->move(p.x() - dialog->width() / 2, p.y() - dialog->height() / 2);
}
