/*
 * Builds the prompt that asks for a protected user's current password, and the function that runs
 * it once and checks the typed text against a stored value. The constructor lays out the icon,
 * explanation, label and masked box, and keeps OK disabled until the box holds text. SetUserName
 * must be called before the dialog is shown, because it adds to the explanation already set.
 * AskForPassword creates the dialog on the stack, runs it through ExecDialog and hands the typed
 * text to CheckPassword, warning only on a mismatch.
 */
#include "Password.h"

#include "Main.h"
#include "MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void SetPasswordEcho(QLineEdit *box) {
  box->setEchoMode(QLineEdit::Password);
  // Each typed character shows as "*", whatever the style's own mask character.
  box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

Tfrm_Password::Tfrm_Password(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_Password"));
  setWindowTitle(tr("Password Protected"));
  SetClientSize(281, 181);

  img_Icon = new QLabel(this);
  img_Icon->setObjectName(QStringLiteral("img_Icon"));
  img_Icon->setGeometry(18, 18, 32, 32);
  img_Icon->setPixmap(ProgramIcon("_ICO_LOCK").pixmap(32, 32));
  lab_1 = new QLabel(tr("'s data is protected. Enter the current password to continue."), this);
  lab_1->setObjectName(QStringLiteral("lab_1"));
  lab_1->setWordWrap(true);
  lab_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lab_1->setGeometry(60, 18, 203, 70);
  lab_2 = new QLabel(tr("&Enter current password:"), this);
  lab_2->setObjectName(QStringLiteral("lab_2"));
  lab_2->setGeometry(18, 92, 245, 16);
  txt_Password = new QLineEdit(this);
  txt_Password->setObjectName(QStringLiteral("txt_Password"));
  txt_Password->setGeometry(18, 110, 245, 23);
  txt_Password->setMaxLength(MaxPasswordLength);
  SetPasswordEcho(txt_Password);
  lab_2->setBuddy(txt_Password);

  // Starts disabled because the box starts empty; the textChanged connection below re-checks it on
  // every edit.
  cmd_OK->setEnabled(false);
  connect(txt_Password, &QLineEdit::textChanged, this, [this] { txt_PasswordChange(); });
  txt_Password->setFocus();
}

void Tfrm_Password::SetUserName(const QString &name) {
  // The explanation begins with "'s", so the name goes straight in front of it; calling this twice
  // would put the name in twice.
  lab_1->setText(name + lab_1->text());
  QFont bold = lab_1->font();
  bold.setBold(true);
  lab_1->setFont(bold);
}

void Tfrm_Password::txt_PasswordChange() {
  // Only an empty box disables OK; any text at all, even spaces, enables it.
  cmd_OK->setEnabled(!txt_Password->text().isEmpty());
}

bool AskForPassword(QWidget *owner, const QString &userName, const QString &auth) {
  Tfrm_Password dialog(owner);
  dialog.SetUserName(userName);
  if (ExecDialog(dialog) != QDialog::Accepted)
    return false;
  // Cancel has already returned false above without a warning; only an accepted but wrong entry
  // reaches the warning below.
  if (CheckPassword(dialog.txt_Password->text(), auth))
    return true;
  ShowWarning(owner,
              QObject::tr("The password you entered is not correct. You must supply the correct password "
                          "before proceeding."));
  return false;
}
