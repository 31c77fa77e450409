#include "NewUser.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// One key press and release per character, as a keyboard delivers them.
void Type(QWidget *edit, const QString &text) {
  for (const uint c : text.toUcs4()) {
    const char32_t character = c;
    const QString key = QString::fromUcs4(&character, 1);
    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, key, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, key, Qt::NoModifier);
  }
}
} // namespace

// The user name boxes take the names of every language as they are typed; the character rule
// itself is tested with the shared routines.
TEST(NameFilter, UserNameBoxTakesNamesOfEveryLanguage) {
  Tfrm_NewUser dialog;
  const struct {
    const char16_t *typed;
    const char16_t *kept;
  } cases[] = {
      {u"\u0141ukasz", u"\u0141ukasz"},
      {u"Anne-Marie O'Neil", u"Anne-Marie O'Neil"},
      {u"\u674E\u5C0F\u9F8D", u"\u674E\u5C0F\u9F8D"},
      {u"Ann (2)/..\\x", u"Ann 2x"},
  };
  for (const auto &c : cases) {
    dialog.txt_Name->clear();
    Type(dialog.txt_Name, QString::fromUtf16(c.typed));
    EXPECT_EQ(dialog.txt_Name->text().toStdU16String(), std::u16string(c.kept));
    EXPECT_TRUE(dialog.cmd_OK->isEnabled());
  }
  // Pasted text is checked as a whole.
  dialog.txt_Name->setText(QStringLiteral("Ann (2)"));
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
}
