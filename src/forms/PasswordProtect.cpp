/*
 * Builds the form that picks a user and a new password typed twice, and the function that stores a
 * chosen password on an open user's record. The form enables OK only while some user is ticked and
 * both boxes hold identical text. Two empty boxes match, which is how removal is chosen. Ticking a
 * user calls UntickOthers before OK is re-checked. SetUserPassword hashes the password into the
 * record's Auth and saves it. If saving throws or leaves the user failed, it restores the previous
 * value and warns.
 */
#include "PasswordProtect.h"

#include "HtmlTree.h"
#include "Main.h"
#include "MessageBox.h"
#include "Password.h"
#include "User.h"
#include "UserData.h"
#include "UserTree.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

Tfrm_PasswordProtect::Tfrm_PasswordProtect(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_PasswordProtect"));
  setWindowTitle(tr("Password Protect"));
  SetClientSize(322, 370);

  img_Icon = new QLabel(this);
  img_Icon->setObjectName(QStringLiteral("img_Icon"));
  img_Icon->setGeometry(18, 18, 32, 32);
  img_Icon->setPixmap(ProgramIcon("_ICO_WARN").pixmap(32, 32));
  lab_3 = new QLabel(tr("Be careful! If you forget your password you will not be able to access your data!"),
                     this);
  lab_3->setObjectName(QStringLiteral("lab_3"));
  lab_3->setWordWrap(true);
  lab_3->setGeometry(58, 14, 246, 44);
  lab_1 = new QLabel(tr("&Select user to change password for:"), this);
  lab_1->setObjectName(QStringLiteral("lab_1"));
  lab_1->setGeometry(18, 62, 286, 16);
  tree_Users = NewUserTree(this, QRect(18, 80, 286, 84));
  lab_1->setBuddy(tree_Users);
  lab_2 = new QLabel(
      tr("Passwords are case-sensitive and may be up to 16 characters in length. Leave both fields "
         "blank if you wish to remove password protection. If a password has already been applied "
         "to this user, you will be asked to supply the current password before it is changed."),
      this);
  lab_2->setObjectName(QStringLiteral("lab_2"));
  lab_2->setWordWrap(true);
  lab_2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lab_2->setGeometry(18, 170, 286, 92);
  lab_4 = new QLabel(tr("&New Password:"), this);
  lab_4->setObjectName(QStringLiteral("lab_4"));
  lab_4->setGeometry(18, 268, 100, 23);
  txt_Password = new QLineEdit(this);
  txt_Password->setObjectName(QStringLiteral("txt_Password"));
  txt_Password->setGeometry(120, 268, 184, 23);
  lab_5 = new QLabel(tr("&Verify:"), this);
  lab_5->setObjectName(QStringLiteral("lab_5"));
  lab_5->setGeometry(18, 295, 100, 23);
  txt_Verify = new QLineEdit(this);
  txt_Verify->setObjectName(QStringLiteral("txt_Verify"));
  txt_Verify->setGeometry(120, 295, 184, 23);
  lab_4->setBuddy(txt_Password);
  lab_5->setBuddy(txt_Verify);
  // Both boxes share the length cap, the masked echo and the same handler, so an edit in either
  // re-checks whether they match.
  for (QLineEdit *box : {txt_Password, txt_Verify}) {
    box->setMaxLength(MaxPasswordLength);
    SetPasswordEcho(box);
    connect(box, &QLineEdit::textChanged, this, [this] { txt_PasswordChange(); });
  }

  // Starts disabled because no user is ticked yet.
  cmd_OK->setEnabled(false);
  connect(tree_Users, &THtmlTree::checkBoxClicked, this,
          [this](QTreeWidgetItem *node) { tree_UsersCheckBoxClick(node); });
  FillUserTree(tree_Users);
}

void Tfrm_PasswordProtect::UpdateOK() {
  // Only equality is compared: two empty boxes count as a match and leave OK enabled once a user
  // is ticked.
  cmd_OK->setEnabled(AnyTicked(tree_Users) && txt_Password->text() == txt_Verify->text());
}

void Tfrm_PasswordProtect::tree_UsersCheckBoxClick(QTreeWidgetItem *node) {
  UntickOthers(tree_Users, node, THtmlTree::IsTicked(node));
  UpdateOK();
}

void Tfrm_PasswordProtect::txt_PasswordChange() {
  UpdateOK();
}

bool SetUserPassword(Tfrm_User &user, const QString &password, bool *cleared) {
  TUserData &data = user.UserData();
  // Kept so that a failed hash or save can put the record back as it was.
  const QString previous = data.Auth;
  bool saved = false;
  try {
    // Hashing runs even for empty text, and the cleared flag below reads the stored value, not the
    // typed text.
    data.Auth = HashPassword(password);
    data.Save();
    // A save that returns without throwing still counts as failed when the user window reports
    // failure afterwards.
    saved = !user.Failed();
  } catch (const std::exception &) {
  }
  if (!saved) {
    // The record keeps its old password, and the person is told that the new one did not take:
    // a table's own message names the table, not what became of the password. The main window
    // is the parent, since a failed user window is on its way out.
    data.Auth = previous;
    ShowWarning(user.window(),
                QCoreApplication::translate("Tfrm_PasswordProtect", "The password could not be changed."));
    return false;
  }
  // The pointer is optional: passing null skips the report.
  if (cleared)
    *cleared = data.Auth.isEmpty();
  return true;
}
