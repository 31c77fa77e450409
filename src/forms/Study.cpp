#include "Study.h"

#include "GuiGeneral.h"
#include "MessageBox.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QLabel *RightLabel(QWidget *parent, const QString &text, QWidget *buddy, int top) {
  auto *label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(16, top, 76, 21);
  label->setBuddy(buddy);
  return label;
}
} // namespace

Tfrm_Study::Tfrm_Study(QWidget *owner) : Tfrm_Base(owner) {
  setObjectName(QStringLiteral("frm_Study"));
  SetClientSize(354, 314);
  TakeOverOK();

  const int left = 98, width = 354 - left - 20;
  txt_Name = new QLineEdit(this);
  txt_Name->setObjectName(QStringLiteral("txt_Name"));
  txt_Name->setMaxLength(64);
  txt_Name->setGeometry(left, 20, width, 21);
  txt_Name->installEventFilter(this);
  RightLabel(this, tr("&Name:"), txt_Name, 20);

  memo_Address = new QPlainTextEdit(this);
  memo_Address->setObjectName(QStringLiteral("memo_Address"));
  memo_Address->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_Address->setTabChangesFocus(true);
  memo_Address->setGeometry(left, 49, width, 66);
  RightLabel(this, tr("&Address:"), memo_Address, 49);

  memo_Memo = new QPlainTextEdit(this);
  memo_Memo->setObjectName(QStringLiteral("memo_Memo"));
  memo_Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_Memo->setTabChangesFocus(true);
  memo_Memo->setGeometry(left, 123, width, 80);
  RightLabel(this, tr("&Memo:"), memo_Memo, 123);

  txt_TimeHeld = new QLineEdit(this);
  txt_TimeHeld->setObjectName(QStringLiteral("txt_TimeHeld"));
  txt_TimeHeld->setMaxLength(64);
  txt_TimeHeld->setGeometry(left, 211, width, 21);
  RightLabel(this, tr("&Time Held:"), txt_TimeHeld, 211);

  txt_Publication = new QLineEdit(this);
  txt_Publication->setObjectName(QStringLiteral("txt_Publication"));
  txt_Publication->setMaxLength(64);
  txt_Publication->setGeometry(left, 240, width, 21);
  RightLabel(this, tr("&Publication:"), txt_Publication, 240);

  chk_Delete = new QCheckBox(tr("&Delete (hide) this study"), this);
  chk_Delete->setObjectName(QStringLiteral("chk_Delete"));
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

bool Tfrm_Study::IsNameChar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 32)
    return true;
  return u == ' ' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
         (u >= 192 && u <= 255);
}

bool Tfrm_Study::eventFilter(QObject *watched, QEvent *event) {
  if (watched == txt_Name && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent *>(event)->text();
    if (text.size() == 1 && !IsNameChar(text.at(0)))
      return true; // dropped
  }
  return Tfrm_Base::eventFilter(watched, event);
}

void Tfrm_Study::txt_NameChange() {
  cmd_OK->setEnabled(!txt_Name->text().trimmed().isEmpty());
}

void Tfrm_Study::cmd_OKClick() {
  for (QLineEdit *edit : {txt_Name, txt_TimeHeld, txt_Publication})
    edit->setText(edit->text().trimmed());
  for (QPlainTextEdit *memo : {memo_Address, memo_Memo})
    memo->setPlainText(memo->toPlainText().trimmed());
  if (txt_Name->text().isEmpty())
    return;

  const int found = FindStudy ? FindStudy(txt_Name->text()) : -1;
  const bool conflict = Adding ? found != -1 : (found != -1 && found != StudyIndex);
  if (conflict) {
    ShowWarning(this,
                tr("A study with this name already exists. You must use a unique name for each study."));
    SelectAllText(txt_Name);
    return;
  }
  accept();
}
