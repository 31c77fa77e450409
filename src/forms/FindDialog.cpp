/*
 * Builds a modeless find dialog for one user window's notes. It turns the three check boxes into
 * QTextDocument find flags and leaves the search itself to the window's findInNotes. The dialog
 * deletes itself when closed, and it closes when the user window is destroyed, so it never
 * searches a window that is gone.
 */
#include "FindDialog.h"

#include "MessageBox.h"
#include "User.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(Tfrm_User *user, QWidget *owner) : QDialog(owner), m_user(user) {
  setObjectName(QStringLiteral("dlg_Find"));
  setWindowTitle(tr("Find"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto *layout = new QHBoxLayout(this);
  auto *left = new QVBoxLayout;
  auto *row = new QHBoxLayout;
  auto *label = new QLabel(tr("Fi&nd what:"), this);
  txt_Find = new QLineEdit(this);
  txt_Find->setObjectName(QStringLiteral("txt_Find"));
  label->setBuddy(txt_Find);
  row->addWidget(label);
  row->addWidget(txt_Find);
  left->addLayout(row);
  chk_MatchCase = new QCheckBox(tr("Match &case"), this);
  chk_MatchCase->setObjectName(QStringLiteral("chk_MatchCase"));
  chk_WholeWord = new QCheckBox(tr("Match &whole word only"), this);
  chk_WholeWord->setObjectName(QStringLiteral("chk_WholeWord"));
  chk_Up = new QCheckBox(tr("Search &up"), this);
  chk_Up->setObjectName(QStringLiteral("chk_Up"));
  left->addWidget(chk_WholeWord);
  left->addWidget(chk_MatchCase);
  left->addWidget(chk_Up);
  layout->addLayout(left);
  auto *buttons = new QVBoxLayout;
  cmd_FindNext = new QPushButton(tr("&Find Next"), this);
  cmd_FindNext->setObjectName(QStringLiteral("cmd_FindNext"));
  cmd_FindNext->setDefault(true);
  auto *cancel = new QPushButton(tr("Cancel"), this);
  buttons->addWidget(cmd_FindNext);
  buttons->addWidget(cancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(cmd_FindNext, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  // It searches one user's notes, and goes with that user's window.
  if (user)
    connect(user, &QObject::destroyed, this, &QDialog::close);
}

bool TFindDialog::FindNext() {
  // An empty search text, or a user window already gone through the QPointer, returns false
  // without the beep that a failed search gives.
  if (!m_user || txt_Find->text().isEmpty())
    return false;
  QTextDocument::FindFlags flags;
  if (chk_MatchCase->isChecked())
    flags |= QTextDocument::FindCaseSensitively;
  if (chk_WholeWord->isChecked())
    flags |= QTextDocument::FindWholeWords;
  // Search up maps to FindBackward; with no box ticked the search is forward and case-insensitive.
  if (chk_Up->isChecked())
    flags |= QTextDocument::FindBackward;
  if (m_user->findInNotes(txt_Find->text(), flags))
    return true;
  Beep();
  return false;
}
