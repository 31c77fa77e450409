#pragma once

#include <QAbstractSpinBox>
#include <functional>

// A spin edit for an amount of time, shown as hours, the locale's time separator and two-digit
// minutes ("2:45"). The arrows first round the value to the nearest quarter hour and then step
// by a quarter hour (1:10 goes up to 1:30 and down to 1:00), within 0 to 999 hours. Typing keeps
// only digits, the time separator and the decimal separator, at most six characters; the text
// is read as a time (TextToTime) when the value is asked for, so "1.5" means 1 h 30 min. When
// the box loses the focus (or Enter is pressed) it shows its reading ("1.30" becomes "1:18"), so
// a person sees what will be stored before pressing OK.
class TTimeSpin : public QAbstractSpinBox {
  Q_OBJECT
public:
  explicit TTimeSpin(QWidget *parent = nullptr);

  static constexpr int MaxHours = 999;
  static constexpr int MaxLength = 6;

  void SetText(const QString &text);
  // Replaces the typed text with the time it reads as.
  void ShowReading();
  void SetTime(qint32 hours, qint32 minutes);
  // The text read as hours and minutes, carried and limited.
  qint32 Hours() const;
  qint32 Minutes() const;
  // The text read as a real number of hours.
  double Value() const;

  // The value after `steps` quarter-hour steps from `hours`, first rounded to a quarter hour.
  static double SteppedValue(double hours, int steps, double minimum, double maximum);

  void stepBy(int steps) override;
  QValidator::State validate(QString &input, int &pos) const override;

  StepEnabled stepEnabled() const override;
};

// Keeps the characters of a typed text that `keep` accepts, at most `maxLength` of them, and
// moves the cursor position with the text before it. The time and clock spin edits filter their
// typing this way.
void KeepTypedCharacters(QString &input, int &pos, int maxLength, const std::function<bool(QChar)> &keep);
