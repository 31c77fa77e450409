/*
 * The Open User dialog lists the users in a tree made by NewUserTree and filled by FillUserTree,
 * and one or more can be ticked. OK starts disabled and follows whether any box in the tree is
 * ticked.
 */
#include "OpenUser.h"

#include "HtmlTree.h"
#include "UserTree.h"

#include <QLabel>
#include <QPushButton>

Tfrm_OpenUser::Tfrm_OpenUser(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_OpenUser"));
  setWindowTitle(tr("Open User"));
  SetClientSize(321, 177);

  lab_1 = new QLabel(tr("&Select user to open:"), this);
  lab_1->setObjectName(QStringLiteral("lab_1"));
  lab_1->setGeometry(18, 16, 285, 16);
  tree_Users = NewUserTree(this, QRect(18, 34, 285, 94));
  lab_1->setBuddy(tree_Users);
  Anchor(tree_Users, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

  cmd_OK->setEnabled(false);
  connect(tree_Users, &THtmlTree::checkBoxClicked, this,
          [this](QTreeWidgetItem *node) { tree_UsersCheckBoxClick(node); });
  FillUserTree(tree_Users);
}

void Tfrm_OpenUser::tree_UsersCheckBoxClick(QTreeWidgetItem *) {
  // The whole tree is checked again on each click, so unticking the last ticked user disables OK.
  cmd_OK->setEnabled(AnyTicked(tree_Users));
}
