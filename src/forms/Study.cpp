/*
 * Dialog for a study's name, address, memo, time held and publication, laid out at fixed
 * coordinates with right-aligned labels in a column before the fields. OK is enabled only while
 * the trimmed name is non-empty and passes IsNameText. When OK is clicked, cmd_OKClick trims every
 * field, asks the caller's FindStudy callback where the name is used and, depending on Adding and
 * StudyIndex, refuses a duplicate before accepting.
 */
#include "Study.h"

#include "General.h"
#include "GuiGeneral.h"
#include "MessageBox.h"
#include "NameFilter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {
QLabel *RightLabel(QWidget *parent, const QString &text, QWidget *buddy, int top) {
  auto *label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Labels fill a 76-pixel column from 16 to 92, six pixels short of the fields at FieldLeft.
  label->setGeometry(16, top, 76, 21);
  label->setBuddy(buddy);
  return label;
}

constexpr int FieldLeft = 98;
// 354 − 98 − 20 = 236 pixels, which leaves a 20-pixel right margin in the 354-wide client area.
constexpr int FieldWidth = 354 - FieldLeft - 20;

// A one-line field of at most 64 characters with its label.
QLineEdit *LineField(QWidget *parent, const QString &name, const QString &label, int top) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(64);
  edit->setGeometry(FieldLeft, top, FieldWidth, 21);
  RightLabel(parent, label, edit, top);
  return edit;
}

// A multi-line field with a vertical scroll bar and its label; Tab moves on to the next field.
QPlainTextEdit *MemoField(QWidget *parent, const QString &name, const QString &label, int top, int height) {
  auto *memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  // An always-shown scroll bar keeps the text width the same whether or not the text overflows.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without this, Tab would type a tab character instead of moving on.
  memo->setTabChangesFocus(true);
  memo->setGeometry(FieldLeft, top, FieldWidth, height);
  RightLabel(parent, label, memo, top);
  return memo;
}
} // namespace

Tfrm_Study::Tfrm_Study(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_Study"));
  SetClientSize(354, 314);
  TakeOverOK();

  txt_Name = LineField(this, QStringLiteral("txt_Name"), tr("&Name:"), 20);
  InstallNameFilter(txt_Name);
  memo_Address = MemoField(this, QStringLiteral("memo_Address"), tr("&Address:"), 49, 66);
  memo_Memo = MemoField(this, QStringLiteral("memo_Memo"), tr("&Memo:"), 123, 80);
  txt_TimeHeld = LineField(this, QStringLiteral("txt_TimeHeld"), tr("&Time Held:"), 211);
  txt_Publication = LineField(this, QStringLiteral("txt_Publication"), tr("&Publication:"), 240);

  chk_Delete = new QCheckBox(tr("&Delete (hide) this study"), this);
  chk_Delete->setObjectName(QStringLiteral("chk_Delete"));
  // Sits at the left margin, in the bottom row at the button height.
  chk_Delete->setGeometry(Margin, 314 - Margin - ButtonHeight, 170, ButtonHeight);

  cmd_OK->setEnabled(false);
  connect(txt_Name, &QLineEdit::textChanged, this, &Tfrm_Study::txt_NameChange);
  connect(cmd_OK, &QPushButton::clicked, this, &Tfrm_Study::cmd_OKClick);
  setTabOrder(txt_Name, memo_Address);
  setTabOrder(memo_Address, memo_Memo);
  setTabOrder(memo_Memo, txt_TimeHeld);
  setTabOrder(txt_TimeHeld, txt_Publication);
  setTabOrder(txt_Publication, chk_Delete);
  txt_Name->setFocus();
}

void Tfrm_Study::txt_NameChange() {
  // Pasted text escapes the typing filter, so the name is checked as a whole here too.
  const QString name = txt_Name->text().trimmed();
  cmd_OK->setEnabled(!name.isEmpty() && IsNameText(name));
}

void Tfrm_Study::cmd_OKClick() {
  // The trimmed texts are written back into the fields, so the caller reads them trimmed after
  // acceptance.
  for (QLineEdit *edit : {txt_Name, txt_TimeHeld, txt_Publication})
    edit->setText(edit->text().trimmed());
  for (QPlainTextEdit *memo : {memo_Address, memo_Memo})
    memo->setPlainText(memo->toPlainText().trimmed());
  // A name of only spaces is empty by now, and the dialog stays open without a message.
  if (txt_Name->text().isEmpty())
    return;

  // Without a FindStudy callback every name counts as unused.
  const int found = FindStudy ? FindStudy(txt_Name->text()) : -1;
  // When changing a study, finding its own position is no conflict: editing study 3 under its old
  // name finds 3, which equals StudyIndex. When adding, any match is a conflict.
  const bool conflict = Adding ? found != -1 : (found != -1 && found != StudyIndex);
  if (conflict) {
    ShowWarning(this,
                tr("A study with this name already exists. You must use a unique name for each study."));
    SelectAllText(txt_Name);
    return;
  }
  accept();
}
