#pragma once

#include "BaseForm.h"

class QLabel;
class QTreeWidgetItem;
class THtmlTree;

// Asks which duplicate scans to run when a user is opened with Ctrl held down. OK is enabled
// while at least one scan is ticked.
class Tfrm_ScanDb : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_ScanDb(QWidget *owner = nullptr);

  QLabel *lab_1;
  THtmlTree *tree_Scan;

  // Adds a scan as a root node with a check box.
  QTreeWidgetItem *AddScan(const QString &text, bool ticked);
  bool IsTicked(int index) const;
  void tree_ScanCheckBoxClick();
};
