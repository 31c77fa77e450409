/*
 * Builds the form that picks one user and a new name for it, and decides on OK whether the rename
 * goes ahead. OK is connected to cmd_OKClick after TakeOverOK, and that handler is what calls
 * accept or reject. Ticking a user copies its name into the box. Every tick or edit re-checks OK
 * through UpdateOK.
 */
#include "RenameUser.h"

#include "Folders.h"
#include "GuiGeneral.h"
#include "HtmlTree.h"
#include "MessageBox.h"
#include "NameFilter.h"
#include "UserTree.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Letters a-z upper-cased, nothing else: names that differ only so are the same user.
QString UpperAscii(const QString &text) {
  // Only ASCII a to z change; all other characters compare exactly. So "Ann" and "ANN" match, but
  // case variants outside ASCII do not.
  QString result = text;
  for (QChar &c : result) {
    if (c.unicode() >= u'a' && c.unicode() <= u'z')
      c = QChar(c.unicode() - (u'a' - u'A'));
  }
  return result;
}
} // namespace

Tfrm_RenameUser::Tfrm_RenameUser(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_RenameUser"));
  setWindowTitle(tr("Rename User"));
  SetClientSize(321, 210);

  lab_1 = new QLabel(tr("&Select user to rename:"), this);
  lab_1->setObjectName(QStringLiteral("lab_1"));
  lab_1->setGeometry(18, 16, 285, 16);
  tree_Users = NewUserTree(this, QRect(18, 34, 285, 78));
  lab_1->setBuddy(tree_Users);
  lab_2 = new QLabel(tr("&New name for user:"), this);
  lab_2->setObjectName(QStringLiteral("lab_2"));
  lab_2->setGeometry(18, 118, 285, 16);
  txt_NewName = new QLineEdit(this);
  txt_NewName->setObjectName(QStringLiteral("txt_NewName"));
  txt_NewName->setGeometry(18, 136, 285, 23);
  txt_NewName->setMaxLength(MaxUserNameLength);
  lab_2->setBuddy(txt_NewName);
  InstallNameFilter(txt_NewName);

  cmd_OK->setEnabled(false);
  TakeOverOK();
  connect(cmd_OK, &QPushButton::clicked, this, [this] { cmd_OKClick(); });
  connect(tree_Users, &THtmlTree::checkBoxClicked, this,
          [this](QTreeWidgetItem *node) { tree_UsersCheckBoxClick(node); });
  connect(txt_NewName, &QLineEdit::textChanged, this, [this] { txt_NewNameChange(); });
  FillUserTree(tree_Users);
}

void Tfrm_RenameUser::UpdateOK() {
  // Pasted text escapes the typing filter, so the name is checked as a whole here too.
  const QString name = txt_NewName->text().trimmed();
  // The trimmed name must be non-empty and pass IsValidUserName, so spaces alone never enable OK.
  cmd_OK->setEnabled(AnyTicked(tree_Users) && !name.isEmpty() && IsValidUserName(name));
}

void Tfrm_RenameUser::tree_UsersCheckBoxClick(QTreeWidgetItem *node) {
  UntickOthers(tree_Users, node, THtmlTree::IsTicked(node));
  const QString ticked = FirstTickedName(tree_Users);
  // Unticking leaves no ticked name, so the box keeps whatever it already held.
  if (!ticked.isEmpty())
    txt_NewName->setText(ticked);
  UpdateOK();
}

void Tfrm_RenameUser::txt_NewNameChange() {
  UpdateOK();
}

void Tfrm_RenameUser::cmd_OKClick() {
  const QString oldName = FirstTickedName(tree_Users);
  const QString newName = txt_NewName->text().trimmed();
  // A new name that differs from the old one only in ASCII case or surrounding spaces ends with
  // reject, so the caller sees Cancel. For example, "bob" renamed to " BOB ".
  if (UpperAscii(oldName) == UpperAscii(newName)) {
    reject(); // nothing to rename
    return;
  }
  // Checked after the same-name test, since the old name itself would count as existing.
  if (UserExists(newName)) {
    ShowWarning(this, tr("A user with this name already exists. You must use a unique name for each user."));
    // The text is selected so the next keystroke replaces it; the form stays open.
    SelectAllText(txt_NewName);
    return;
  }
  accept();
}
