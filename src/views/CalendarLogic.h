#pragma once

#include <QColor>
#include <QDate>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

class TBaseDay;

// The month calendar's arithmetic, apart from its widgets: which day each of the 42 cells
// shows, where every control goes for a panel size, the font sizes, the corner mark and the
// hint texts. Week order and weekday names follow the locale and the AltWeekStart setting.

inline constexpr int CalendarCellCount = 42;
inline constexpr int CalendarMargin = 8;

// One day cell. Cells are numbered 1 to 42, row by row from the top left, seven per row.
struct TCalendarCell {
  int Day = 0;           // day of the month shown, 0 outside the month
  bool Visible = false;  // the cell belongs to the month
  bool Editable = false; // a click opens the day: not later than today, or future days allowed
  bool IsToday = false;
};

// The 42 cells of a month; element i - 1 is cell i.
std::array<TCalendarCell, CalendarCellCount> CalendarCells(int year, int month, const QDate &today,
                                                           bool allowEditFuture);

// The month caption: the locale's full month name and the four-digit year ("March 2015").
QString CalendarCaption(int year, int month);

// Where the fifty controls go on a panel of the given size: a margin of 8 around a grid of
// seven and a half rows (the caption one row, the weekday captions half a row, six rows of days).
struct TCalendarLayout {
  int RowHeight = 0;
  int ColumnWidth = 0;
  QRect MonthCaption;
  std::array<QRect, 7> Headers;               // element i - 1 is weekday caption i
  std::array<QRect, CalendarCellCount> Cells; // element i - 1 is cell i
};
TCalendarLayout CalendarLayout(const QSize &panel);

// Point sizes of the three kinds of text for a control of w x h pixels.
int MonthCaptionFontSize(int w, int h);
int WeekdayFontSize(int w, int h);
int DayNumberFontSize(int w, int h);

// The colours of a day cell.
inline const QColor CalendarCellBack = QColor(255, 255, 255);
inline const QColor CalendarCellFrame = QColor(128, 128, 128);
inline const QColor CalendarToday = QColor(255, 0, 0);
inline const QColor CalendarTimeMark = QColor(128, 0, 128);
inline const QColor CalendarActivityMark = QColor(0, 128, 0);

// The corner mark of a day: purple when time is recorded, green for anything else recorded,
// an invalid colour for an empty day (no mark).
QColor DayMarkColor(const TBaseDay &day);
// The mark's triangle in the bottom-right corner of a w x h cell, legs along the bottom and right
// edges, each min(w, h) div 2 long (less the two-pixel inset).
QPolygon CornerMarkPolygon(int w, int h);

// A day's hint split in two: the pop-up text, one item per line, and the status-bar text.
struct TDayHint {
  QString Popup;
  QString Status;
};
TDayHint DayHint(const TBaseDay &day);
TDayHint SplitDayHint(const QString &summary);
