#pragma once

#include "BaseForm.h"

class QLabel;
class QTreeWidgetItem;
class THtmlTree;

// Picks one or more users to open.
class Tfrm_OpenUser : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_OpenUser(QWidget *owner = nullptr);

  QLabel *lab_1;
  THtmlTree *tree_Users;

  void tree_UsersCheckBoxClick(QTreeWidgetItem *node);
};
