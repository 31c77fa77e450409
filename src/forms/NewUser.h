#pragma once

#include "BaseForm.h"
#include "Folders.h"

class QLabel;
class QLineEdit;

// Asks for the name of a new user.
class Tfrm_NewUser : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_NewUser(QWidget *owner = nullptr);

  QLabel *lab_1;
  QLineEdit *txt_Name;

  void txt_NameChange();
  void cmd_OKClick();
};
