/*
 * Tests for the time calculator dialog and its parts. Tfrm_TimeCalc holds a start and a stop
 * TClockSpin whose values are hours as doubles, and Span is the stop minus the start. OK refuses a
 * start that is not earlier, through a warning box. AddSpanToTimeText adds a span in hours to an
 * "h:mm" or decimal text and caps the result at what the time box can hold. TCalcButton clicks on
 * mouse release inside it and on shortcut focus, but takes no focus from Tab.
 */
#include "TimeCalc.h"

#include "ClockSpin.h"
#include "MessageBox.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A fixed locale so times are shown as "09:30" with ":" and decimals read with "." whatever the
// host uses.
const QLocale British(QLocale::English, QLocale::UnitedKingdom);

TEST(TimeCalc, OpensAtHalfPastNineToNoon) {
  TLocaleOverride locale(British);
  Tfrm_TimeCalc calc;
  EXPECT_EQ(calc.windowTitle(), QStringLiteral("Time Calculator"));
  // The dialog opens at a fixed 202 by 130 size.
  EXPECT_EQ(calc.size(), QSize(202, 130));
  // Values are hours: 9.5 is 09:30.
  EXPECT_DOUBLE_EQ(calc.spin_Start->Value(), 9.5);
  EXPECT_DOUBLE_EQ(calc.spin_Stop->Value(), 12.0);
  EXPECT_EQ(calc.spin_Start->text(), QStringLiteral("09:30"));
  // Span is 12.0 minus 9.5, that is 2.5 hours.
  EXPECT_DOUBLE_EQ(calc.Span(), 2.5);
}

TEST(TimeCalc, OkRefusesAStartThatIsNotEarlierThanTheStop) {
  TLocaleOverride locale(British);
  QStringList warnings;
  // The handler captures the local list and is reset at the end of the test so no later test
  // writes into it.
  SetMessageBoxHandler([&](const TMessageRecord &message) {
    EXPECT_EQ(message.icon, QMessageBox::Warning);
    warnings << message.text;
    return QMessageBox::Ok;
  });
  Tfrm_TimeCalc calc;
  calc.show();
  struct Case {
    double start, stop;
    bool accepted;
  } cases[] = {{12, 12, false}, {13, 12.5, false}, {12, 12.25, true}};
  for (const Case &c : cases) {
    warnings.clear();
    // An accepted case hides the dialog and leaves its result set, so each case starts from
    // Rejected and shown again.
    calc.setResult(QDialog::Rejected);
    calc.show();
    calc.spin_Start->SetValue(c.start);
    calc.spin_Stop->SetValue(c.stop);
    calc.cmd_OK->click();
    EXPECT_EQ(calc.result() == QDialog::Accepted, c.accepted) << c.start << "-" << c.stop;
    // A refused OK keeps the dialog open; an accepted one closes it.
    EXPECT_EQ(calc.isVisible(), !c.accepted) << c.start << "-" << c.stop;
    if (c.accepted)
      EXPECT_TRUE(warnings.isEmpty());
    else
      EXPECT_EQ(warnings, QStringList{QStringLiteral("The start time must be earlier than the stop time.")});
  }
  SetMessageBoxHandler({});
}

TEST(TimeCalc, SpanIsAddedToTheTimeAlreadyEntered) {
  TLocaleOverride locale(British);
  struct Case {
    const char *time;
    double start, stop;
    const char *result;
  } cases[] = {
      {"2:45", 9.5, 12, "5:15"},
      {"", 9.5, 12, "2:30"},
      {"0:50", 8, 8.5, "1:20"},               // minutes carried into the hours
      {"1.5", 7 + 5 / 60.0, 10, "4:25"},      // decimal text, span of 2:55
      {"0:00", 9 + 7 / 60.0, 12, "2:53"},     // span minutes rounded from the real difference
      {"998:00", 0, 23 + 59 / 60.0, "999:59"} // no more hours than the time box holds
  };
  // Traced: "2:45" plus 2.5 hours gives "5:15"; "1.5" reads as 1:30, plus 2:55 gives "4:25";
  // 998:00 plus 23:59 would be 1021:59 and is capped to "999:59".
  for (const Case &c : cases)
    EXPECT_EQ(AddSpanToTimeText(QString::fromLatin1(c.time), c.stop - c.start), QString::fromLatin1(c.result))
        << c.time;
}

TEST(CalcButton, RunsOnClickAndOnShortcutFocusButIsNoTabStop) {
  QWidget window;
  auto *button = new TCalcButton(&window);
  button->setGeometry(0, 0, 24, 21);
  window.show();
  QSignalSpy clicks(button, &TCalcButton::clicked);
  // ClickFocus takes focus on a mouse press but not from Tab, so the button is no tab stop.
  EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  // A press that leaves the button before release is no click.
  QTest::mousePress(button, Qt::LeftButton);
  // (40, 40) lies outside the 24 by 21 button, so releasing there does not count as a click.
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 40));
  EXPECT_EQ(clicks.count(), 1);

  window.activateWindow();
  // Focus events are delivered only to an active window, so the checks below need it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The window getting the focus back does not run it; the label's shortcut does.
  button->setFocus(Qt::ActiveWindowFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks.count(), 1);
  button->clearFocus();
  // Only ShortcutFocusReason runs the button, as a label's shortcut would give it focus.
  button->setFocus(Qt::ShortcutFocusReason);
  // Events are processed before counting so a click posted in response to the focus change is
  // counted too.
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks.count(), 2);
}

} // namespace
