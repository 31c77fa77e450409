#pragma once

#include "BaseForm.h"

class QSpinBox;

// The month's time goal in whole hours; 0 means no goal.
class Tfrm_Goal : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_Goal(QWidget *owner = nullptr);

  QSpinBox *spin_Hours;
};

// Places a dialog so that its centre lies under the mouse pointer.
void CentreOnMousePointer(QWidget *dialog);
