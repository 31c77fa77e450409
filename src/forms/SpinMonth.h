#pragma once

#include "General.h"

#include <QLabel>
#include <QWidget>

class QToolButton;

// A month as the number of months since January 1970 (January 1970 is 0).
inline int MonthToIndex(int year, int month) {
  return (year - 1970) * 12 + (month - 1);
}
inline void IndexToMonth(int index, int &year, int &month) {
  year = index / 12 + 1970;
  month = index % 12 + 1;
}

// A pair of arrow buttons, up above down, that carries a month index in its tag. The up arrow
// moves to the earlier month and the down arrow to the later one; the window decides what a
// click does, so the arrows only report it.
class TMonthSpin : public QWidget {
  Q_OBJECT
public:
  explicit TMonthSpin(QWidget *parent = nullptr);

  int Tag() const { return m_tag; }
  void SetTag(int tag) { m_tag = tag; }

  // One month earlier; at January 1970 the information beep sounds and nothing changes.
  bool StepEarlier();
  // One month later; at the last reachable month the beep sounds and nothing changes.
  bool StepLater();

  QToolButton *UpButton() const { return m_up; }
  QToolButton *DownButton() const { return m_down; }

signals:
  void TopClick();
  void BottomClick();

private:
  int m_tag = 0;
  QToolButton *m_up;
  QToolButton *m_down;
};

// The bold caption beside a month spin ("March 2010"); a click on it opens the month picker.
class TCaptionPanel : public QLabel {
  Q_OBJECT
public:
  explicit TCaptionPanel(const QString &text, QWidget *parent = nullptr, bool clickable = true);

signals:
  void Clicked();

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  bool m_clickable;
};
