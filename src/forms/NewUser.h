#pragma once

#include "BaseForm.h"

class QLabel;
class QLineEdit;

// Whether a typed character may go into a user name: a blank, a digit, a letter A-Z or a-z, or a
// character from U+00C0 to U+00FF. Control characters (backspace and the like) pass the filter.
bool IsUserNameChar(QChar c);
// Drops every typed character that may not go into a user name. Pasted text is not filtered;
// the dialogs check it before OK is enabled.
void InstallUserNameFilter(QLineEdit *edit);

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
