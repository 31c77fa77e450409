/*
 * Tests for the study dialog Tfrm_Study. OK is enabled only while the trimmed name is non-empty
 * and valid, typed keys are filtered to a name's characters, and pasted text is left alone but
 * judged as a whole. On OK every text field is trimmed and the name is checked for uniqueness
 * through the FindStudy callback. Adding and StudyIndex tell the check whether a match is the
 * study itself. TMessageLog replaces the message box handler so warnings are recorded and answered
 * without a visible box.
 */
#include "MessageBox.h"
#include "Study.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the message boxes shown while it lives and answers OK.
class TMessageLog {
public:
  // The handler captures `this`, so a log must outlive every dialog that could show a message;
  // each test declares it before the dialog for that reason.
  TMessageLog() {
    SetMessageBoxHandler([this](const TMessageRecord &m) {
      // Every message is kept in order, so a test can check both how many were shown and their
      // icon and text.
      messages.append(m);
      return QMessageBox::Ok;
    });
  }
  // Resetting the handler on destruction keeps later tests from appending to a destroyed log.
  ~TMessageLog() { SetMessageBoxHandler({}); }
  QList<TMessageRecord> messages;
};

// The exact warning text a refused duplicate must produce.
const QString DuplicateText =
    QStringLiteral("A study with this name already exists. You must use a unique name for each study.");

// Two studies, at positions 1 and 2, found by exact name.
int FindInList(const QString &name) {
  // The comparison is exact and case-sensitive: "anna berg" returns -1, which is why a different
  // letter case counts as a free name below.
  if (name == QStringLiteral("Anna Berg"))
    return 1;
  if (name == QStringLiteral("Carl Dahl"))
    return 2;
  // -1 means no study has the name.
  return -1;
}

TEST(StudyDialog, OkFollowsTheNameWithoutItsBlanks) {
  Tfrm_Study dialog;
  // A new dialog has an empty name, so OK starts disabled.
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
  // Blanks alone trim to nothing and keep OK disabled.
  dialog.txt_Name->setText(QStringLiteral("   "));
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
  // Leading and trailing blanks do not count against the name; the trimmed "Eva" enables OK.
  dialog.txt_Name->setText(QStringLiteral("  Eva "));
  EXPECT_TRUE(dialog.cmd_OK->isEnabled());
  dialog.txt_Name->clear();
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
}

TEST(StudyDialog, NameKeepsOnlyTheCharactersANameMayHave) {
  Tfrm_Study dialog;
  // keyClicks sends one key event per character. "#", "(", ")", "<" and ">" are dropped, while
  // letters, digits, blanks, the hyphen and the apostrophe stay, so "(Carl)" becomes "Carl" and
  // "<b>" becomes "b".
  QTest::keyClicks(dialog.txt_Name, QStringLiteral("Anne-Marie O'Neil #2 (Carl) <b>"));
  EXPECT_EQ(dialog.txt_Name->text(), QStringLiteral("Anne-Marie O'Neil 2 Carl b"));
  // Backspace still edits even though the filter rejects non-name characters, removing the
  // trailing "b".
  QTest::keyClick(dialog.txt_Name, Qt::Key_Backspace);
  EXPECT_EQ(dialog.txt_Name->text(), QStringLiteral("Anne-Marie O'Neil 2 Carl "));
  // The keyboard reports Delete with the control character U+007F; it deletes as Backspace does.
  dialog.txt_Name->setText(QStringLiteral("Ann"));
  // The cursor sits after "A", so Delete removes the first "n" and leaves "An".
  dialog.txt_Name->setCursorPosition(1);
  QTest::sendKeyEvent(QTest::Press, dialog.txt_Name, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
  EXPECT_EQ(dialog.txt_Name->text(), QStringLiteral("An"));

  // Text that arrives in one piece, from a key that makes two code units or from an input
  // method, keeps only the characters that would pass alone.
  const struct {
    // The text delivered in one event, as UTF-16.
    const char16_t *text;
    // True sends the text as an input method commit instead of a key press.
    bool inputMethod;
    // The whole field after the piece is appended to "Ab".
    const char16_t *expected;
  } pieces[] = {{u"\U0001F600", false, u"Ab"},
                {u"\U00020000", false, u"Ab\U00020000"}, // a letter beyond the basic plane
                {u"\u0141", false, u"Ab\u0141"},
                {u"\u0151", true, u"Ab\u0151"},
                {u"e\u0301", true, u"Abe\u0301"},
                {u"x<y>&z", true, u"Abxyz"}};
  for (const auto &p : pieces) {
    // setText puts the cursor at the end, so each piece is appended to a fresh "Ab".
    dialog.txt_Name->setText(QStringLiteral("Ab"));
    const QString text = QString::fromUtf16(p.text);
    if (p.inputMethod) {
      QInputMethodEvent event;
      event.setCommitString(text);
      QCoreApplication::sendEvent(dialog.txt_Name, &event);
    } else {
      // Key_unknown leaves the event's text as the only thing the filter can judge, so a surrogate
      // pair arrives as one piece. The first row's pair is removed whole, while the second row's
      // letter stays.
      QTest::sendKeyEvent(QTest::Press, dialog.txt_Name, Qt::Key_unknown, text, Qt::NoModifier);
    }
    // Comparing UTF-16 strings checks surrogate pairs and the combining accent unit by unit; the
    // last row filters "x<y>&z" one character at a time to "xyz".
    EXPECT_EQ(dialog.txt_Name->text().toStdU16String(), std::u16string(p.expected));
  }

  // Pasted text is not filtered; a name with characters a name may not have keeps OK disabled.
  for (const auto &[name, ok] : {std::pair{u"Carl <Dunn>", false}, std::pair{u"A/B", false},
                                 std::pair{u" \u0141ukasz ", true}, std::pair{u"O\u2019Neil", true}}) {
    // setText bypasses the key filter. "<", ">" and "/" then leave OK disabled, while a letter
    // outside ASCII and the typographic apostrophe are accepted.
    dialog.txt_Name->setText(QString::fromUtf16(name));
    EXPECT_EQ(dialog.cmd_OK->isEnabled(), ok) << dialog.txt_Name->text().toStdString();
  }
}

TEST(StudyDialog, OkTrimsEveryTextAndCloses) {
  // Declared before the dialog so it is destroyed after it.
  TMessageLog log;
  Tfrm_Study dialog;
  // "Eva Lund" is not in the stub, so no duplicate warning stands in the way of acceptance.
  dialog.FindStudy = FindInList;
  dialog.chk_Delete->hide();
  dialog.txt_Name->setText(QStringLiteral("  Eva Lund  "));
  // Both CR/LF and blanks are trimmed from each end, leaving "12 High Street".
  dialog.memo_Address->setPlainText(QStringLiteral("\r\n 12 High Street \n"));
  dialog.memo_Memo->setPlainText(QStringLiteral(" Likes tea\n\n"));
  dialog.txt_TimeHeld->setText(QStringLiteral(" Tue 10:00 "));
  dialog.txt_Publication->setText(QStringLiteral("\tBook "));
  // One click both trims the fields and accepts; the checks below read the trimmed texts back from
  // the widgets.
  dialog.cmd_OK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // An accepted OK shows no message at all.
  EXPECT_TRUE(log.messages.isEmpty());
  EXPECT_EQ(dialog.txt_Name->text(), QStringLiteral("Eva Lund"));
  EXPECT_EQ(dialog.memo_Address->toPlainText(), QStringLiteral("12 High Street"));
  EXPECT_EQ(dialog.memo_Memo->toPlainText(), QStringLiteral("Likes tea"));
  EXPECT_EQ(dialog.txt_TimeHeld->text(), QStringLiteral("Tue 10:00"));
  EXPECT_EQ(dialog.txt_Publication->text(), QStringLiteral("Book"));
}

TEST(StudyDialog, NamesMustBeUniqueAmongTheOtherStudies) {
  const struct {
    const char *what;
    // True when adding a new study, where any match is a duplicate.
    bool adding;
    // The study's own position when editing; a match at this position is not a duplicate.
    int studyIndex;
    const char *name;
    // The expected result: accepted, or refused with exactly one warning.
    bool accepted;
  } cases[] = {
      {"new study with a taken name", true, -1, " Anna Berg ", false},
      {"new study with a free name", true, -1, "Eva Lund", true},
      {"letter case makes another name", true, -1, "anna berg", true},
      {"study keeps its own name", false, 1, "Anna Berg", true},
      {"study takes another's name", false, 1, "Carl Dahl", false},
      {"study renamed to a free name", false, 2, "Carl Dahlberg", true},
  };
  // Traced: editing study 1 as "Anna Berg" finds 1, its own index, and is accepted. "Carl Dahl"
  // finds 2 and is refused. The first row is trimmed to "Anna Berg" before the lookup, finds 1
  // while adding, and is refused.
  for (const auto &c : cases) {
    // A new log per case so message counts start from zero, declared before the dialog so it
    // outlives it.
    TMessageLog log;
    Tfrm_Study dialog;
    dialog.FindStudy = FindInList;
    dialog.Adding = c.adding;
    dialog.StudyIndex = c.studyIndex;
    dialog.txt_Name->setText(QString::fromLatin1(c.name));
    dialog.cmd_OK->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_TRUE(log.messages.isEmpty()) << c.what;
    } else {
      // ASSERT stops the case before messages[0] is read when no warning was shown.
      ASSERT_EQ(log.messages.size(), 1) << c.what;
      EXPECT_EQ(log.messages[0].icon, QMessageBox::Warning);
      EXPECT_EQ(log.messages[0].text, DuplicateText);
      // The whole name is selected for retyping.
      EXPECT_EQ(dialog.txt_Name->selectedText(), dialog.txt_Name->text()) << c.what;
    }
  }
}

} // namespace
