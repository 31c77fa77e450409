/*
 * Tests the time-of-day spin box: typed text is read into hours as a fraction of a day, and hours
 * are shown in the locale's short time format. Arrow keys step by quarter hours kept within 00:00
 * to 23:59, and typing is filtered and limited in length. Parsing and display follow the current
 * locale, so each test sets it through an override.
 */
#include "ClockSpin.h"

#include "TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QLocale US(QLocale::English, QLocale::UnitedStates);       // h:mm AP
const QLocale German(QLocale::German, QLocale::Germany);         // HH:mm
const QLocale British(QLocale::English, QLocale::UnitedKingdom); // HH:mm

TEST(ClockSpin, ReadsTypedTimesOfDay) {
  struct Case {
    QLocale locale;
    const char *text;
    int minutes; // expected minutes after midnight
  } cases[] = {
      {German, "9:30", 9 * 60 + 30},
      {German, "21:05", 21 * 60 + 5},
      {German, "9:30p", 21 * 60 + 30},
      {German, "P9", 21 * 60},
      {German, "12", 12 * 60}, // no AM/PM in the format: 12 is noon
      {German, "12p", 12 * 60},
      {US, "12", 0}, // AM/PM format: a lone 12 is midnight
      {US, "12:30", 30},
      {US, "12:30 PM", 12 * 60 + 30},
      {US, "9:15 pm", 21 * 60 + 15},
      {US, "9:15 AM", 9 * 60 + 15},
      {German, "25:00", 23 * 60 + 59},
      {German, "23:75", 23 * 60 + 59},
      {German, "11:75p", 23 * 60 + 59},
      {German, "9:75", 10 * 60 + 15},
      {German, "", 0},
      {German, "7:05:59", 7 * 60 + 5},
  };
  // Over the cases, a text beyond 23:59 clamps to 23:59, while extra minutes below that carry into
  // the hour (9:75 is 10:15). Seconds are dropped, empty text is 0, and a trailing or leading p
  // adds 12 hours.
  for (const Case &c : cases) {
    TLocaleOverride locale(c.locale);
    EXPECT_DOUBLE_EQ(TClockSpin::TextToHours(QString::fromLatin1(c.text)), c.minutes / 60.0)
        << c.locale.name().toStdString() << " " << c.text;
  }
}

TEST(ClockSpin, ShowsTheLocaleShortTimeFormat) {
  {
    TLocaleOverride locale(US);
    EXPECT_EQ(TClockSpin::HoursToText(21.5), QStringLiteral("9:30 PM"));
    EXPECT_EQ(TClockSpin::HoursToText(0), QStringLiteral("12:00 AM"));
    // Midnight shows as "12:00 AM" and reads back as 0, and noon reads back as 12, so display and
    // parsing agree in an AM/PM locale.
    EXPECT_DOUBLE_EQ(TClockSpin::TextToHours(TClockSpin::HoursToText(0)), 0.0);
    EXPECT_DOUBLE_EQ(TClockSpin::TextToHours(TClockSpin::HoursToText(12)), 12.0);
  }
  {
    // A short format with seconds still shows hours and minutes only.
    TLocaleOverride locale(QLocale::c());
    EXPECT_EQ(TClockSpin::HoursToText(9.5), QStringLiteral("09:30"));
  }
  TLocaleOverride locale(German);
  EXPECT_EQ(TClockSpin::HoursToText(9.5), QStringLiteral("09:30"));
  // 24 hours is shown as 23:59, the same ceiling the parser uses.
  EXPECT_EQ(TClockSpin::HoursToText(24), QStringLiteral("23:59"));
}

TEST(ClockSpin, ArrowsStepByRoundedQuarterHoursWithinTheDay) {
  struct Case {
    const char *start;
    Qt::Key key;
    const char *expected;
  } cases[] = {
      {"09:10", Qt::Key_Up, "09:30"},   {"09:10", Qt::Key_Down, "09:00"}, {"23:50", Qt::Key_Up, "23:59"},
      {"23:59", Qt::Key_Down, "23:45"}, {"00:00", Qt::Key_Down, "00:00"}, {"12:00", Qt::Key_Up, "12:15"},
  };
  TLocaleOverride locale(German);
  // Each case fits rounding to the nearest quarter hour, then stepping 15 minutes, clamped to the
  // day. 09:10 rounds to 09:15, giving 09:30 up and 09:00 down. 23:59 rounds to 24:00, giving
  // 23:45 down, and 00:00 cannot go lower.
  for (const Case &c : cases) {
    TClockSpin spin;
    spin.SetValue(TClockSpin::TextToHours(QString::fromLatin1(c.start)));
    QTest::keyClick(&spin, c.key);
    EXPECT_EQ(spin.text(), QString::fromLatin1(c.expected)) << c.start;
  }
}

TEST(ClockSpin, TypedTextIsFilteredAndShownInTheLocaleFormatWhenDone) {
  TLocaleOverride locale(US);
  TClockSpin spin;
  spin.selectAll();
  // Characters that cannot belong to a time are dropped as they are typed, so the x and z vanish.
  // The value already reads 21.5 before editing ends, and Return then reformats the text.
  QTest::keyClicks(&spin, QStringLiteral("9:3x0 pmz"));
  EXPECT_EQ(spin.text(), QStringLiteral("9:30 pm"));
  EXPECT_DOUBLE_EQ(spin.Value(), 21.5);
  QTest::keyClick(&spin, Qt::Key_Return); // editing finished
  EXPECT_EQ(spin.text(), QStringLiteral("9:30 PM"));

  spin.selectAll();
  QTest::keyClicks(&spin, QStringLiteral("1234567890123"));
  // Thirteen digits are cut to MaxLength characters.
  EXPECT_EQ(spin.text().size(), TClockSpin::MaxLength);
}

} // namespace
