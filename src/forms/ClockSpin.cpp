/*
 * Provides a spin box for a time of day held as fractional hours, with the line edit's text as the
 * only store: Value parses the text on every call and SetValue writes formatted text. HoursToText
 * and TextToHours convert between the two through whole minutes kept within 0 to 23:59. validate
 * only filters typed characters and always accepts. fixup, the end of editing and focus loss
 * rewrite the text in the locale's short format. Stepping uses TTimeSpin::SteppedValue within the
 * same day range.
 */
#include "ClockSpin.h"

#include "General.h"
#include "TimeSpin.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr int LastMinuteOfDay = 23 * 60 + 59;

// True when the locale's short time format has an AM/PM marker ("a" or "ap" in either case);
// TextToHours then reads a bare 12 as midnight.
bool UsesAmPm() {
  const QString format = QLocale().timeFormat(QLocale::ShortFormat);
  return format.contains(QLatin1String("ap"), Qt::CaseInsensitive) ||
         format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

// Letters the locale writes around a time (its AM and PM texts), which typing may keep.
bool IsMarkerLetter(QChar c) {
  // Any "p" passes whatever the locale's texts are, matching TextToHours, which reads a "p"
  // anywhere as afternoon.
  if (c == QLatin1Char('p') || c == QLatin1Char('P'))
    return true;
  const QLocale locale;
  return locale.amText().contains(c, Qt::CaseInsensitive) || locale.pmText().contains(c, Qt::CaseInsensitive);
}

} // namespace

TClockSpin::TClockSpin(QWidget *parent) : QAbstractSpinBox(parent) {
  lineEdit()->setMaxLength(MaxLength);
  setAccelerated(true);
  SetValue(0);
  connect(this, &QAbstractSpinBox::editingFinished, this, &TClockSpin::Normalize);
}

QString TClockSpin::HoursToText(double hours) {
  // Rounds to whole minutes, half to even: 1.508333 hours is 90.5 minutes and becomes 90, shown as
  // 1:30. The clamp shows negative values as 0:00 and 24 or more as 23:59.
  int minutes = int(RoundHalfEven(hours * 60.0));
  minutes = std::clamp(minutes, 0, LastMinuteOfDay);
  // A short time has hours and minutes; some locales' short formats carry seconds too.
  static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
  QString format = QLocale().timeFormat(QLocale::ShortFormat);
  // Removes a seconds field with its separator, so a format such as "HH:mm:ss" becomes "HH:mm".
  format.remove(seconds);
  return QLocale().toString(QTime(minutes / 60, minutes % 60), format);
}

double TClockSpin::TextToHours(const QString &text) {
  // The first run of digits is the hour, the second the minutes; seconds are ignored.
  int numbers[2] = {0, 0};
  int found = 0;
  bool inNumber = false;
  // Collects at most two digit runs: "9:45 pm" gives 9 and 45.
  for (const QChar c : text) {
    const int digit = c.digitValue();
    if (digit >= 0) {
      if (!inNumber) {
        // A third run ends the scan, so "10:30:15" ignores the 15.
        if (found == 2)
          break;
        inNumber = true;
        ++found;
      }
      int &n = numbers[found - 1];
      // Digits stop adding once a number reaches 100000, so a long run cannot overflow int; the
      // clamp below then gives 23:59.
      if (n < 100000)
        n = n * 10 + digit;
    } else {
      inNumber = false;
    }
  }
  int hours = numbers[0];
  const int minutes = numbers[1];

  const QString pm = QLocale().pmText();
  const bool afternoon = text.contains(QLatin1Char('p'), Qt::CaseInsensitive) ||
                         (!pm.isEmpty() && text.contains(pm, Qt::CaseInsensitive));
  // "9:45 pm" becomes 21:45. "12 am" in an AM/PM locale becomes 0:00. "12 pm" stays 12, and so
  // does "12" in a 24-hour locale.
  if (afternoon && hours < 12)
    hours += 12;
  else if (!afternoon && hours == 12 && UsesAmPm())
    hours = 0;

  // Minutes are not limited to 59, so "1:90" gives 150 minutes, or 2.5 hours; "25:00" gives 1500,
  // clamped to 1439.
  const int total = std::min(hours * 60 + minutes, LastMinuteOfDay);
  return total / 60.0;
}

void TClockSpin::SetValue(double hours) {
  lineEdit()->setText(HoursToText(hours));
}

double TClockSpin::Value() const {
  return TextToHours(text());
}

void TClockSpin::stepBy(int steps) {
  // Steps from the hours parsed from the current text, kept within 0 to 23:59. Selecting
  // everything afterwards lets the next keystroke replace the time.
  SetValue(TTimeSpin::SteppedValue(Value(), steps, 0.0, LastMinuteOfDay / 60.0));
  selectAll();
}

QValidator::State TClockSpin::validate(QString &input, int &pos) const {
  const QChar timeSep = TimeSeparator();
  KeepTypedCharacters(input, pos, MaxLength, [&](QChar c) {
    return c.isDigit() || c == timeSep || c.isPunct() || c.isSpace() || IsMarkerLetter(c);
  });
  // Any input passes once filtered; it becomes canonical only through fixup or Normalize.
  return QValidator::Acceptable;
}

void TClockSpin::fixup(QString &input) const {
  input = HoursToText(TextToHours(input));
}

QAbstractSpinBox::StepEnabled TClockSpin::stepEnabled() const {
  if (isReadOnly())
    return StepNone;
  const double v = Value();
  StepEnabled enabled = StepNone;
  // The arrows follow the parsed value, so at 23:59 only down works and at 0:00 only up.
  if (v < LastMinuteOfDay / 60.0)
    enabled |= StepUpEnabled;
  if (v > 0)
    enabled |= StepDownEnabled;
  return enabled;
}

void TClockSpin::focusOutEvent(QFocusEvent *event) {
  Normalize();
  QAbstractSpinBox::focusOutEvent(event);
}

void TClockSpin::Normalize() {
  // Writes only when the text differs, so a text already in canonical form keeps its cursor and
  // undo history.
  const QString normal = HoursToText(Value());
  if (normal != text())
    lineEdit()->setText(normal);
}
