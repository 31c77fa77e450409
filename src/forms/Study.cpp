#include "Study.h"

#include "GuiGeneral.h"
#include "MessageBox.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {
QLabel *RightLabel(QWidget *parent, const QString &text, QWidget *buddy, int top) {
  auto *label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(16, top, 76, 21);
  label->setBuddy(buddy);
  return label;
}

constexpr int FieldLeft = 98;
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
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
  txt_Name->installEventFilter(this);
  memo_Address = MemoField(this, QStringLiteral("memo_Address"), tr("&Address:"), 49, 66);
  memo_Memo = MemoField(this, QStringLiteral("memo_Memo"), tr("&Memo:"), 123, 80);
  txt_TimeHeld = LineField(this, QStringLiteral("txt_TimeHeld"), tr("&Time Held:"), 211);
  txt_Publication = LineField(this, QStringLiteral("txt_Publication"), tr("&Publication:"), 240);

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
  // Editing keys come with control characters (Backspace U+0008, Delete U+007F) and pass.
  if (c.category() == QChar::Other_Control)
    return true;
  const char16_t u = c.unicode();
  return u == ' ' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
         (u >= 192 && u <= 255);
}

bool Tfrm_Study::eventFilter(QObject *watched, QEvent *event) {
  if (watched == txt_Name && event->type() == QEvent::KeyPress) {
    // One key may make two code units (a character beyond the basic plane): all must pass.
    const QString text = static_cast<QKeyEvent *>(event)->text();
    if (!std::all_of(text.cbegin(), text.cend(), IsNameChar))
      return true; // dropped
  } else if (watched == txt_Name && event->type() == QEvent::InputMethod) {
    // Text composed by an input method keeps the characters a key could have typed.
    auto *input = static_cast<QInputMethodEvent *>(event);
    QString text = input->commitString();
    text.removeIf([](QChar c) { return !IsNameChar(c); });
    if (text != input->commitString())
      input->setCommitString(text, input->replacementStart(), input->replacementLength());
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
