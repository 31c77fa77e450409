/*
 * The spin edit keeps no value of its own: its text is the state. Hours, Minutes and Value each
 * parse that text afresh with TextToTime. SetTime and stepBy write the text back through
 * TimeToText. validate filters each keystroke, and editingFinished rewrites the text to the time
 * it reads as.
 */
#include "TimeSpin.h"

#include "General.h"

#include <QLineEdit>
#include <cmath>

TTimeSpin::TTimeSpin(QWidget *parent) : QAbstractSpinBox(parent) {
  // The same MaxLength limits what validate lets through, so the line edit and the filter agree on
  // six characters.
  lineEdit()->setMaxLength(MaxLength);
  setAccelerated(true);
  // Starting at 0:00 makes Value zero, so stepEnabled allows only the up arrow at first.
  SetTime(0, 0);
  // Sent when the box loses the focus and on Enter.
  connect(this, &QAbstractSpinBox::editingFinished, this, &TTimeSpin::ShowReading);
}

void TTimeSpin::ShowReading() {
  const TTime t = TextToTime(text());
  const QString reading = TimeToText(t.Hours, t.Minutes);
  // Text that already equals its reading is left as it stands.
  if (reading != text())
    SetText(reading);
}

void TTimeSpin::SetText(const QString &text) {
  lineEdit()->setText(text);
}

void TTimeSpin::SetTime(qint32 hours, qint32 minutes) {
  SetText(TimeToText(hours, minutes));
}

qint32 TTimeSpin::Hours() const {
  return TextToTime(text()).Hours;
}

qint32 TTimeSpin::Minutes() const {
  return TextToTime(text()).Minutes;
}

double TTimeSpin::Value() const {
  const TTime t = TextToTime(text());
  return t.Hours + t.Minutes / 60.0;
}

double TTimeSpin::SteppedValue(double hours, int steps, double minimum, double maximum) {
  // Example: 1:10 gives 1.1667 hours, times 4 is 4.667, rounded to 5, so 1.25. One step up gives
  // 1.5 (1:30), one step down 1.0 (1:00).
  const double rounded = double(RoundHalfEven(hours * 4.0)) / 4.0;
  return std::clamp(rounded + steps * 0.25, minimum, maximum);
}

void TTimeSpin::stepBy(int steps) {
  const double v = SteppedValue(Value(), steps, 0.0, MaxHours);
  // Quarter hours are exact in binary, so the split into hours and minutes is too.
  const TTime t = HoursToTime(v);
  SetTime(t.Hours, t.Minutes);
  // Selecting the new text lets the next keystroke replace it.
  selectAll();
}

QValidator::State TTimeSpin::validate(QString &input, int &pos) const {
  const QChar timeSep = TimeSeparator();
  const QString decimal = DecimalSeparator();
  KeepTypedCharacters(input, pos, MaxLength,
                      [&](QChar c) { return c.isDigit() || c == timeSep || decimal.contains(c); });
  // Every filtered text is accepted as typed; turning it into a time is left to the readers.
  return QValidator::Acceptable;
}

void KeepTypedCharacters(QString &input, int &pos, int maxLength, const std::function<bool(QChar)> &keep) {
  QString kept;
  int keptPos = 0;
  // Example: "1a:5" with pos 3 keeps "1:5". Two kept characters lay before the old cursor, so pos
  // becomes 2, still just after the colon.
  for (int i = 0; i < input.size(); ++i) {
    const QChar c = input.at(i);
    if (keep(c)) {
      kept += c;
      if (i < pos)
        ++keptPos;
    }
  }
  input = kept.left(maxLength);
  // Truncation can cut off text before the cursor, so the cursor is held inside the kept text.
  pos = std::min<int>(keptPos, int(input.size()));
}

QAbstractSpinBox::StepEnabled TTimeSpin::stepEnabled() const {
  if (isReadOnly())
    return StepNone;
  const double v = Value();
  StepEnabled enabled = StepNone;
  // At exactly 999 hours the up arrow is off, and at zero the down arrow is off.
  if (v < MaxHours)
    enabled |= StepUpEnabled;
  if (v > 0)
    enabled |= StepDownEnabled;
  return enabled;
}
