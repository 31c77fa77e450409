/*
 * Computes the calendar without widgets: which day each cell shows, the rectangles for a panel
 * size, font sizes, the corner triangle and the hint texts, all from plain arguments and day
 * records.
 */
#include "CalendarLogic.h"

#include "General.h"
#include "Totals.h"

#include <QLocale>
#include <algorithm>

std::array<TCalendarCell, CalendarCellCount> CalendarCells(int year, int month, const QDate &today,
                                                           bool allowEditFuture) {
  std::array<TCalendarCell, CalendarCellCount> cells{};
  // Before the window has set a month every cell stays hidden.
  if (!QDate(year, month, 1).isValid())
    return cells;
  const TMonthInfo info = MonthInfo(year, month);
  for (int i = 1; i <= CalendarCellCount; ++i) {
    TCalendarCell &cell = cells[size_t(i - 1)];
    // Example: FirstColumn 3 and 30 days show cells 3 to 32, where cell 3 is day 1 and cell 32 is
    // day 30.
    if (i < info.FirstColumn || i > info.FirstColumn + info.Days - 1)
      continue;
    cell.Visible = true;
    cell.Day = i - info.FirstColumn + 1;
    const QDate date(year, month, cell.Day);
    cell.IsToday = date == today;
    // Today and earlier days are always editable; later days only with allowEditFuture.
    cell.Editable = date <= today || allowEditFuture;
  }
  return cells;
}

QString CalendarCaption(int year, int month) {
  return MonthCaption(year, month);
}

TCalendarLayout CalendarLayout(const QSize &panel) {
  TCalendarLayout layout;
  const int w = panel.width() - 2 * CalendarMargin;
  const int h = panel.height() - 2 * CalendarMargin;
  // Example: a 300 x 256 panel gives h = 240 and rowH = 32, then w = 284 and colW = 40; headers
  // are 16 high, and the days start at 48 + 8 = 56 and end at 248.
  const int rowH = std::max(0, int(RoundHalfEven(h / 7.5)));
  const int colW = std::max(0, w / 7);
  layout.RowHeight = rowH;
  layout.ColumnWidth = colW;

  layout.MonthCaption = QRect(CalendarMargin, CalendarMargin, std::max(0, w), rowH);
  const int headerH = int(RoundHalfEven(rowH / 2.0));
  for (int i = 1; i <= 7; ++i)
    layout.Headers[size_t(i - 1)] =
        QRect((i - 1) * colW + CalendarMargin, rowH + CalendarMargin, colW, headerH);
  const int daysTop = int(RoundHalfEven(rowH * 1.5)) + CalendarMargin;
  for (int i = 1; i <= CalendarCellCount; ++i)
    layout.Cells[size_t(i - 1)] =
        QRect(((i - 1) % 7) * colW + CalendarMargin, daysTop + ((i - 1) / 7) * rowH, colW, rowH);
  return layout;
}

int MonthCaptionFontSize(int w, int h) {
  // Example: 284 x 32 gives min(16, 23.67), which is 16 points.
  return int(std::min(h / 2.0, w / 12.0));
}

int WeekdayFontSize(int w, int h) {
  return int(std::min(double(h), w / 1.5) * 0.5);
}

int DayNumberFontSize(int w, int h) {
  return int(std::min(double(h), w / 1.5) * 0.4);
}

QColor DayMarkColor(const TBaseDay &day) {
  if (day.HasTime())
    return CalendarTimeMark;
  if (!day.IsEmpty())
    return CalendarActivityMark;
  return {};
}

QPolygon CornerMarkPolygon(int w, int h) {
  // Example: a 40 x 32 cell gives a = 16 and the points (24,30), (38,30), (38,16).
  const int a = std::min(w, h) / 2;
  return QPolygon({QPoint(w - a, h - 2), QPoint(w - 2, h - 2), QPoint(w - 2, h - a)});
}

TDayHint SplitDayHint(const QString &summary) {
  const qsizetype bar = summary.indexOf(QLatin1Char('|'));
  TDayHint hint;
  // Without a '|' both texts are the whole summary.
  hint.Popup = bar < 0 ? summary : summary.left(bar);
  hint.Status = bar < 0 ? summary : summary.mid(bar + 1);
  // The items of the pop-up are separated by carriage returns; a tooltip breaks at line feeds.
  hint.Popup.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return hint;
}

TDayHint DayHint(const TBaseDay &day) {
  return SplitDayHint(DaySummary(day));
}
