#pragma once

#include "BaseForm.h"

class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class THtmlTree;

// Picks one user and a new name for it.
class Tfrm_RenameUser : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_RenameUser(QWidget *owner = nullptr);

  QLabel *lab_1;
  THtmlTree *tree_Users;
  QLabel *lab_2;
  QLineEdit *txt_NewName;

  void tree_UsersCheckBoxClick(QTreeWidgetItem *node);
  void txt_NewNameChange();
  void cmd_OKClick();

private:
  void UpdateOK();
};
