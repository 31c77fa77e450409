#pragma once

#include "BaseForm.h"

class QLabel;
class QTreeWidgetItem;
class THtmlTree;

// Picks the user to delete, under a plain warning.
class Tfrm_DeleteUser : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_DeleteUser(QWidget *owner = nullptr);

  QLabel *img_Icon;
  QLabel *lab_3;
  QLabel *lab_1;
  THtmlTree *tree_Users;

  void tree_UsersCheckBoxClick(QTreeWidgetItem *node);
  void cmd_OKClick();
};
