/*
 * Builds the Delete User dialog: a warning icon and text above a tree of users that FillUserTree
 * fills. OK stays disabled until a user is ticked. Each tick goes through UntickOthers and then
 * re-enables OK by whether any node is ticked. OK only accepts the dialog; nothing here deletes
 * files.
 */
#include "DeleteUser.h"

#include "HtmlTree.h"
#include "Main.h"
#include "UserTree.h"

#include <QLabel>
#include <QPushButton>

Tfrm_DeleteUser::Tfrm_DeleteUser(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_DeleteUser"));
  setWindowTitle(tr("Delete User"));
  SetClientSize(322, 210);

  img_Icon = new QLabel(this);
  img_Icon->setObjectName(QStringLiteral("img_Icon"));
  img_Icon->setGeometry(18, 18, 32, 32);
  lab_3 = new QLabel(
      tr("Be careful! If you continue, the selected user's data files will be permanently deleted!"), this);
  lab_3->setObjectName(QStringLiteral("lab_3"));
  lab_3->setWordWrap(true);
  lab_3->setGeometry(58, 14, 246, 44);
  lab_1 = new QLabel(tr("&Select user to delete:"), this);
  lab_1->setObjectName(QStringLiteral("lab_1"));
  lab_1->setGeometry(18, 62, 286, 16);
  tree_Users = NewUserTree(this, QRect(18, 80, 286, 82));
  lab_1->setBuddy(tree_Users);

  // OK starts disabled because no user is ticked yet; tree_UsersCheckBoxClick is the only place
  // that turns it back on.
  cmd_OK->setEnabled(false);
  TakeOverOK();
  connect(cmd_OK, &QPushButton::clicked, this, [this] { cmd_OKClick(); });
  connect(tree_Users, &THtmlTree::checkBoxClicked, this,
          [this](QTreeWidgetItem *node) { tree_UsersCheckBoxClick(node); });
  FillUserTree(tree_Users);
  img_Icon->setPixmap(ProgramIcon("_ICO_WARN").pixmap(32, 32));
}

void Tfrm_DeleteUser::tree_UsersCheckBoxClick(QTreeWidgetItem *node) {
  // UntickOthers receives the node's new state, so unticking a node is passed on as well as
  // ticking one.
  UntickOthers(tree_Users, node, THtmlTree::IsTicked(node));
  cmd_OK->setEnabled(AnyTicked(tree_Users));
}

void Tfrm_DeleteUser::cmd_OKClick() {
  accept();
}
