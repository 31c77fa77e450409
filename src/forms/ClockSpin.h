#pragma once

#include <QAbstractSpinBox>
#include <QTime>

// A spin edit for a time of day, held as hours from 0 to 24 as a real number and shown in the
// locale's short time format. The arrows step by a quarter hour after rounding to the nearest
// one. Typed text is read leniently: the first number is the hour, the next the minutes; a "p"
// anywhere (or the locale's afternoon text) means afternoon; a lone "12" in a locale that writes
// AM/PM means midnight; anything past 23:59 becomes 23:59. At most ten characters are typed.
class TClockSpin : public QAbstractSpinBox {
  Q_OBJECT
public:
  explicit TClockSpin(QWidget *parent = nullptr);

  static constexpr int MaxLength = 10;

  void SetValue(double hours);
  // The current text read as hours.
  double Value() const;

  // Reads a typed time of day as hours (0 to 23:59).
  static double TextToHours(const QString &text);
  // The locale's short form of a time of day given in hours.
  static QString HoursToText(double hours);

  void stepBy(int steps) override;
  QValidator::State validate(QString &input, int &pos) const override;
  void fixup(QString &input) const override;

  StepEnabled stepEnabled() const override;

protected:
  void focusOutEvent(QFocusEvent *event) override;

private:
  void Normalize();
};
