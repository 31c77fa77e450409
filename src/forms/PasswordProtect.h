#pragma once

#include "BaseForm.h"
// The prompt as well: from outside this folder "Password.h" names the scrambler's header.
#include "Password.h"

class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class THtmlTree;
class Tfrm_User;

// Picks a user and its new password (both boxes empty remove the password).
class Tfrm_PasswordProtect : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_PasswordProtect(QWidget *owner = nullptr);

  QLabel *img_Icon;
  QLabel *lab_3;
  QLabel *lab_1;
  THtmlTree *tree_Users;
  QLabel *lab_2;
  QLabel *lab_4;
  QLineEdit *txt_Password;
  QLabel *lab_5;
  QLineEdit *txt_Verify;

  void tree_UsersCheckBoxClick(QTreeWidgetItem *node);
  void txt_PasswordChange();

private:
  void UpdateOK();
};

// Stores the new password of an open user (an empty one removes it) and saves the user record.
// `cleared` tells which of the two happened. False when the record could not be saved; then the
// old password stays and a warning says the password could not be changed.
bool SetUserPassword(Tfrm_User &user, const QString &password, bool *cleared);
