#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

class TBaseDay;
class TCalendar;
class TCalendarDay;

// What the calendar needs of the window that shows it: the shown month's day records and the
// two clicks it passes on.
class TCalendarOwner {
public:
  virtual ~TCalendarOwner() = default;
  // The record of day 1 to 31 of the shown month.
  virtual const TBaseDay &CalendarDayRecord(int day) const = 0;
  // A click on a day that may be edited.
  virtual void EditDay(TCalendarDay *cell) = 0;
  // A click on the month caption: what a click on the month toolbar's caption does.
  virtual void CalendarCaptionClick() = 0;
};

// A calendar control: it shows the bitmap it last drew and draws nothing on demand.
class TCalendarImage : public QWidget {
  Q_OBJECT
public:
  TCalendarImage(TCalendar *calendar, QWidget *parent);

  TCalendar *const Calendar;
  const QImage &Picture() const { return m_picture; }

protected:
  void paintEvent(QPaintEvent *event) override;
  // A fresh bitmap of the control's size (in device pixels for sharp text on scaled screens).
  QImage NewPicture() const;
  // Draws a caption raised: once in the highlight colour one pixel left, once in the text colour
  // one pixel down, centred, in the control's font at the given size and style.
  void PaintCaption(const QString &text, int pointSize, bool bold, bool italic, const QColor &textColor,
                    const QColor &highlight);

  QImage m_picture;
};

// The month caption above the grid.
class TMonthLabel : public TCalendarImage {
  Q_OBJECT
public:
  TMonthLabel(TCalendar *calendar, QWidget *parent);
  void Paint(const QColor &textColor, const QColor &highlight);

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
};

// One of the seven weekday captions.
class TCalendarHeader : public TCalendarImage {
  Q_OBJECT
public:
  TCalendarHeader(TCalendar *calendar, QWidget *parent);
  QString Caption;
  void Paint(const QColor &textColor, const QColor &highlight);
};

// One of the 42 day cells.
class TCalendarDay : public TCalendarImage {
  Q_OBJECT
public:
  TCalendarDay(TCalendar *calendar, QWidget *parent);

  int Day = 0; // day of the month shown, 0 outside the month

  // Redraws the cell from its day record: number, frame, corner mark, hint.
  void Paint(const QColor &back, const QColor &frame);
  void DrawCorner(const QColor &fill, const QColor &pen);
  // Whether a click opens the day (set by the calendar's Refresh).
  bool Clickable() const { return m_clickable; }
  void SetClickable(bool clickable);

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void enterEvent(QEnterEvent *event) override;

private:
  bool m_clickable = false;
};

// The month calendar of a user window: a caption, seven weekday captions and 42 day cells placed
// on the window's calendar panel. Controls[0] is the caption, [1..42] the cells row by row,
// [43..49] the weekday captions. Each control draws its bitmap only in Refresh, Arrange and when
// a day edit repaints one cell.
class TCalendar {
public:
  TCalendar(TCalendarOwner *owner, QWidget *panel);
  ~TCalendar();
  TCalendar(const TCalendar &) = delete;
  TCalendar &operator=(const TCalendar &) = delete;

  TCalendarOwner *const Owner;
  QWidget *const Panel;
  QString Caption;
  int Month = 0;
  int Year = 0;
  std::array<QWidget *, 50> Controls{};

  TMonthLabel *MonthLabel() const;
  // Cell 1 to 42.
  TCalendarDay *Cell(int i) const;
  // Weekday caption 1 to 7.
  TCalendarHeader *Header(int i) const;
  // The visible cell showing a day of the month, or nullptr.
  TCalendarDay *CellOfDay(int day) const;

  // Captions, day numbers and click behaviour for Year and Month, then Arrange.
  void Refresh();
  // Places and sizes every control for the panel's size and repaints them all.
  void Arrange();
  bool IsCurrentMonth() const;
};
