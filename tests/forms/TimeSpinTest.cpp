/*
 * Tests for TTimeSpin, a spin box whose text is a time in hours and minutes held between 0:00 and
 * 999:00. Typing keeps only digits and the locale's separators, up to six characters, and leaves
 * the text as typed. The text is rewritten in "h:mm" form when the box loses focus or on Enter,
 * carrying extra minutes into the hours. The arrow keys first round to the nearest quarter hour
 * and then step by fifteen minutes. Each test sets the locale before the box is built, since the
 * decimal separator depends on it.
 */
#include "TimeSpin.h"

#include "TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Traced: "1:10" rounds to 1:15, so Up gives 1:30 and Down 1:00. "1:07" rounds to 1:00 and "1:08"
// to 1:15. "998:50" rounds to 998:45 and steps to 999:00, which Up cannot pass. PageUp from 2:00
// gives 4:30, a step of 2:30.
TEST(TimeSpin, ArrowsRoundToAQuarterHourThenStep) {
  struct Case {
    const char *start;
    Qt::Key key;
    const char *expected;
  } cases[] = {
      {"1:10", Qt::Key_Up, "1:30"},   {"1:10", Qt::Key_Down, "1:00"},   {"1:30", Qt::Key_Up, "1:45"},
      {"1:07", Qt::Key_Up, "1:15"},   {"1:08", Qt::Key_Down, "1:00"},   {"0:05", Qt::Key_Down, "0:00"},
      {"0:00", Qt::Key_Down, "0:00"}, {"998:50", Qt::Key_Up, "999:00"}, {"999:00", Qt::Key_Up, "999:00"},
      {"1.5", Qt::Key_Up, "1:45"},    {"", Qt::Key_Up, "0:15"},         {"2", Qt::Key_PageUp, "4:30"},
  };
  // A British locale reads "." as the decimal separator, so "1.5" is 1:30.
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
  for (const Case &c : cases) {
    // A new box per case so no earlier step carries over.
    TTimeSpin spin;
    spin.SetText(QString::fromLatin1(c.start));
    QTest::keyClick(&spin, c.key);
    EXPECT_EQ(spin.text(), QString::fromLatin1(c.expected)) << c.start << " key " << int(c.key);
  }
}

TEST(TimeSpin, LeavingTheBoxShowsWhatItReads) {
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
  QWidget window;
  auto *spin = new TTimeSpin(&window);
  auto *other = new QLineEdit(&window);
  other->move(0, 40);
  window.show();
  window.activateWindow();
  // Focus moves are only delivered in an active window, and the test relies on leaving the box.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const std::pair<const char *, const char *> cases[] = {
      {"1.30", "1:18"}, {"1:90", "2:30"}, {"2", "2:00"}, {"", "0:00"}, {"1:05", "1:05"}, {"123456", "999:00"},
  };
  for (const auto &[typed, shown] : cases) {
    SCOPED_TRACE(typed);
    spin->setFocus();
    ASSERT_TRUE(spin->hasFocus());
    // Cleared each round so the typed text is the whole content.
    spin->SetText(QString());
    QTest::keyClicks(spin, QString::fromLatin1(typed));
    EXPECT_EQ(spin->text(), QString::fromLatin1(typed)); // while typing, the text stays as typed
    // Moving the focus away is what rewrites the text.
    other->setFocus();
    EXPECT_EQ(spin->text(), QString::fromLatin1(shown));
  }
  // Enter shows it too, without leaving the box.
  spin->setFocus();
  spin->SetText(QString());
  QTest::keyClicks(spin, QStringLiteral(".75"));
  // Enter rewrites ".75", that is 0.75 hours, as "0:45" while the box keeps the focus.
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(spin->text(), QStringLiteral("0:45"));
}

TEST(TimeSpin, ArrowButtonsAreDisabledAtTheLimits) {
  TTimeSpin spin;
  spin.SetText(QStringLiteral("0:00"));
  // At 0:00 only the up arrow is enabled.
  EXPECT_FALSE(spin.stepEnabled() & QAbstractSpinBox::StepDownEnabled);
  EXPECT_TRUE(spin.stepEnabled() & QAbstractSpinBox::StepUpEnabled);
  spin.SetText(QStringLiteral("999:00"));
  // At 999:00, the upper limit, only the down arrow is enabled.
  EXPECT_FALSE(spin.stepEnabled() & QAbstractSpinBox::StepUpEnabled);
  EXPECT_TRUE(spin.stepEnabled() & QAbstractSpinBox::StepDownEnabled);
}

TEST(TimeSpin, TypingKeepsOnlyDigitsAndSeparatorsUpToSixCharacters) {
  struct Case {
    QLocale locale;
    const char *typed;
    const char *shown;
    int hours, minutes;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "1a:3x0", "1:30", 1, 30},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "-2:15", "2:15", 2, 15},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "1.5", "1.5", 1, 30},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "12345678", "123456", 999, 0},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "1:90", "1:90", 2, 30},
      {QLocale(QLocale::German, QLocale::Germany), "2,5", "2,5", 2, 30},
      {QLocale(QLocale::German, QLocale::Germany), "2.5", "25", 25, 0},
  };
  for (const Case &c : cases) {
    // The override lasts for one iteration and is set before the box is built.
    TLocaleOverride locale(c.locale);
    TTimeSpin spin;
    spin.SetText(QString());
    QTest::keyClicks(&spin, QString::fromLatin1(c.typed));
    EXPECT_EQ(spin.text(), QString::fromLatin1(c.shown)) << c.typed;
    // Hours and Minutes read the typed text at once, before any rewrite of the text.
    EXPECT_EQ(spin.Hours(), c.hours) << c.typed;
    EXPECT_EQ(spin.Minutes(), c.minutes) << c.typed;
  }
}

TEST(TimeSpin, ShowsTimesWithTheLocaleSeparator) {
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
  TTimeSpin spin;
  // A new box shows 0:00.
  EXPECT_EQ(spin.text(), QStringLiteral("0:00"));
  // SetTime carries 75 minutes into the hours: 2 hours 75 minutes is 3:15, that is 3.25 hours.
  spin.SetTime(2, 75);
  EXPECT_EQ(spin.text(), QStringLiteral("3:15"));
  EXPECT_DOUBLE_EQ(spin.Value(), 3.25);
}

} // namespace
