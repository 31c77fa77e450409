/*
 * Asks for a new user's name in one length-limited line edit that filters typed characters. OK is
 * enabled only while the trimmed text is not empty and IsValidUserName accepts the text. On OK the
 * trimmed name is checked against existing users, and the dialog closes only when the name is
 * unused.
 */
#include "NewUser.h"

#include "Folders.h"
#include "GuiGeneral.h"
#include "MessageBox.h"
#include "NameFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tfrm_NewUser::Tfrm_NewUser(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_NewUser"));
  setWindowTitle(tr("New User"));
  SetClientSize(266, 118);

  lab_1 = new QLabel(tr("&Full name of new user:"), this);
  lab_1->setObjectName(QStringLiteral("lab_1"));
  lab_1->setGeometry(18, 18, 230, 16);
  txt_Name = new QLineEdit(this);
  txt_Name->setObjectName(QStringLiteral("txt_Name"));
  txt_Name->setGeometry(18, 38, 230, 23);
  txt_Name->setMaxLength(MaxUserNameLength);
  lab_1->setBuddy(txt_Name);
  InstallNameFilter(txt_Name);
  Anchor(txt_Name, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

  cmd_OK->setEnabled(false);
  TakeOverOK();
  connect(cmd_OK, &QPushButton::clicked, this, [this] { cmd_OKClick(); });
  connect(txt_Name, &QLineEdit::textChanged, this, [this] { txt_NameChange(); });
  txt_Name->setFocus();
}

void Tfrm_NewUser::txt_NameChange() {
  const QString text = txt_Name->text();
  // Spaces alone trim to empty and keep OK disabled, whatever IsValidUserName says of them.
  cmd_OK->setEnabled(!text.trimmed().isEmpty() && IsValidUserName(text));
}

void Tfrm_NewUser::cmd_OKClick() {
  // The check uses the trimmed name, so "Ann " counts as taken when the user "Ann" exists.
  if (UserExists(txt_Name->text().trimmed())) {
    ShowWarning(this, tr("A user with this name already exists. You must use a unique name for each user."));
    // The dialog stays open with the name selected, so typing replaces it at once.
    SelectAllText(txt_Name);
    return;
  }
  accept();
}
