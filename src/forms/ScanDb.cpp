/*
 * Dialog that lists database scans as check-box root nodes of a tree. The caller adds them with
 * AddScan and reads the choice back by position with IsTicked. OK follows whether any node is
 * ticked, and it is checked again on every check-box click and after each added scan.
 */
#include "ScanDb.h"

#include "HtmlTree.h"

#include <QLabel>
#include <QPushButton>

Tfrm_ScanDb::Tfrm_ScanDb(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_ScanDb"));
  setWindowTitle(tr("Scan Database"));
  SetClientSize(390, 170);

  tree_Scan = new THtmlTree(this);
  tree_Scan->setObjectName(QStringLiteral("tree_Scan"));
  tree_Scan->setGeometry(20, 40, 350, 80);
  lab_1 = new QLabel(tr("&Select database scans to perform:"), this);
  lab_1->setObjectName(QStringLiteral("lab_1"));
  lab_1->setGeometry(20, 18, 350, 18);
  lab_1->setBuddy(tree_Scan);

  // Disabled while the tree is still empty; AddScan checks it again.
  cmd_OK->setEnabled(false);
  connect(tree_Scan, &THtmlTree::checkBoxClicked, this, &Tfrm_ScanDb::tree_ScanCheckBoxClick);
}

QTreeWidgetItem *Tfrm_ScanDb::AddScan(const QString &text, bool ticked) {
  QTreeWidgetItem *node = tree_Scan->AddNode(text, true);
  tree_Scan->SetTicked(node, ticked);
  tree_ScanCheckBoxClick();
  return node;
}

bool Tfrm_ScanDb::IsTicked(int index) const {
  QTreeWidgetItem *node = tree_Scan->topLevelItem(index);
  // An index outside the list has no node and counts as not ticked.
  return node && THtmlTree::IsTicked(node);
}

void Tfrm_ScanDb::tree_ScanCheckBoxClick() {
  bool any = false;
  for (int i = 0; i < tree_Scan->topLevelItemCount(); ++i)
    any = any || THtmlTree::IsTicked(tree_Scan->topLevelItem(i));
  cmd_OK->setEnabled(any);
}
