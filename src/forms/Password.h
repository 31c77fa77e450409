#pragma once

// The scrambler and hashing live in the common layer under the same unit name; a window that
// includes this header gets both.
#include "PasswordHash.h"
#include "BaseForm.h"

class QLabel;
class QLineEdit;

// The prompt for the password of a protected user.
class Tfrm_Password : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_Password(QWidget *owner = nullptr);

  // Puts the user's name in front of the explanation and makes it bold.
  void SetUserName(const QString &name);

  QLabel *img_Icon;
  QLabel *lab_1;
  QLabel *lab_2;
  QLineEdit *txt_Password;

  void txt_PasswordChange();
};

// Asks for the password of a protected user when it is opened: true when the typed text matches
// `auth` (a hash, or a digest of older versions). A wrong password shows a warning; Cancel gives
// false without one. Each opening is one attempt.
bool AskForPassword(QWidget *owner, const QString &userName, const QString &auth);

// Makes a box show its text as "*" characters.
void SetPasswordEcho(QLineEdit *box);

// The longest password the boxes take.
inline constexpr int MaxPasswordLength = 16;
