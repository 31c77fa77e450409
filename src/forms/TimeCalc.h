#pragma once

#include "BaseForm.h"

#include <QWidget>

class QLabel;
class TClockSpin;

// Adds the span between a start and a stop time of day to the time already entered. Opens at
// 9:30 to 12:00, centred on its owner; OK refuses a start that is not earlier than the stop.
class Tfrm_TimeCalc : public Tfrm_Base {
  Q_OBJECT
public:
  explicit Tfrm_TimeCalc(QWidget *owner = nullptr);

  QLabel *lab_Start;
  TClockSpin *spin_Start;
  QLabel *lab_Stop;
  TClockSpin *spin_Stop;

  // Stop minus start in hours.
  double Span() const;

  void cmd_OKClick();

protected:
  void showEvent(QShowEvent *event) override;
};

// The small button beside the time that runs the calculator. It is no tab stop; it runs when
// clicked and when its label's shortcut gives it the focus.
class TCalcButton : public QWidget {
  Q_OBJECT
public:
  explicit TCalcButton(QWidget *parent = nullptr);
  QSize sizeHint() const override { return {24, 21}; }

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;

private:
  bool m_down = false;
};

// The time text with the calculator's span added: hours and minutes of `timeText` plus the whole
// hours and rounded minutes of `span`, minutes of 60 or more carried, at most 999 hours.
QString AddSpanToTimeText(const QString &timeText, double span);
