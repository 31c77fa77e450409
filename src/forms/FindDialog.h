#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Tfrm_User;

// The small find dialog of a user's notes: it asks the user window for the next match and beeps
// when the text is not there. It stays open beside the main window (not modal) and frees itself
// when closed.
class TFindDialog : public QDialog {
  Q_OBJECT
public:
  TFindDialog(Tfrm_User *user, QWidget *owner);

  // Looks for the next match of the text in the notes; false (with a beep) when there is none.
  bool FindNext();

  QLineEdit *txt_Find;
  QCheckBox *chk_MatchCase;
  QCheckBox *chk_WholeWord;
  QCheckBox *chk_Up;
  QPushButton *cmd_FindNext;

private:
  QPointer<Tfrm_User> m_user;
};
