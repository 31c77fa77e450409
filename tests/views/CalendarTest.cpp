/*
 * Tests the calendar in two layers. The first is the pure functions that place a month into the
 * cell grid, size the panel's rows and columns, and turn a day record into a corner-mark colour
 * and hint texts. The second is the TCalendar widget on a shown panel, driven through a fake owner
 * holding 31 day records. Locale, clock and the two settings the calendar reads are pinned by
 * override objects that restore them on destruction. The widget tests click, resize and send enter
 * events, then check edits, captions, geometry and painted bitmaps.
 */
#include "CalendarClass.h"
#include "CalendarLogic.h"
#include "Clock.h"
#include "ConfigClass.h"
#include "DayData.h"
#include "General.h"
#include "TestSupport.h"

#include <QStatusTipEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Weeks start on Sunday, Monday and Saturday in these locales; the cases show that a Saturday
// start is placed like a Monday start.
const QLocale SundayFirst(QLocale::English, QLocale::UnitedStates);
const QLocale MondayFirst(QLocale::German, QLocale::Germany);
const QLocale SaturdayFirst(QLocale::Arabic, QLocale::Egypt);

// Keeps the settings the calendar reads, and restores them after the test.
class TCalendarSettings {
public:
  // Saves the current values first, so the destructor puts them back even when an assertion fails.
  TCalendarSettings(bool altWeekStart, bool allowEditFuture)
      : m_alt(Config.AltWeekStart), m_future(Config.AllowEditFuture) {
    Config.AltWeekStart = altWeekStart;
    Config.AllowEditFuture = allowEditFuture;
  }
  ~TCalendarSettings() {
    Config.AltWeekStart = m_alt;
    Config.AllowEditFuture = m_future;
  }

private:
  bool m_alt, m_future;
};

// The visible cells as the range first..last, checking there are no gaps.
std::pair<int, int> VisibleSpan(const std::array<TCalendarCell, CalendarCellCount> &cells) {
  // Cells are numbered from 1, and first stays 0 until a visible cell is seen. Each visible cell
  // must follow the last one and show day i - first + 1; for example, first 7 puts day 31 at cell
  // 37.
  int first = 0, last = 0;
  for (int i = 1; i <= CalendarCellCount; ++i) {
    if (!cells[size_t(i - 1)].Visible)
      continue;
    if (!first)
      first = i;
    EXPECT_EQ(last == 0 ? i : last + 1, i) << "gap before cell " << i;
    EXPECT_EQ(cells[size_t(i - 1)].Day, i - first + 1);
    last = i;
  }
  return {first, last};
}

// Day 1 lands in its weekday's column for the week order given by the locale, which AltWeekStart
// swaps between Sunday and Monday first. 1 March 2015 was a Sunday: column 1 with Sunday first and
// column 7 with Monday first, so its 31 days fill cells 7 to 37.
TEST(CalendarCells, MonthsFallIntoTheCellsOfTheirWeekOrder) {
  struct Case {
    const char *what;
    QLocale locale;
    bool altWeekStart;
    int year, month;
    int firstCell, lastCell;
  } cases[] = {
      // A 31-day month starting in column 6 or 7 needs the sixth row.
      {"Sat 1 March 2014, Sunday first", SundayFirst, false, 2014, 3, 7, 37},
      {"Sat 1 March 2014, Monday first", MondayFirst, false, 2014, 3, 6, 36},
      {"Sun 1 August 2010, Monday first", MondayFirst, false, 2010, 8, 7, 37},
      // A 28-day February from column 1 fills four rows exactly.
      {"Mon 1 February 2010, Monday first", MondayFirst, false, 2010, 2, 1, 28},
      {"Sun 1 February 2015, Sunday first", SundayFirst, false, 2015, 2, 1, 28},
      // 1 March 2015 was a Sunday.
      {"Sunday-first locale", SundayFirst, false, 2015, 3, 1, 31},
      {"Sunday-first locale, swapped", SundayFirst, true, 2015, 3, 7, 37},
      {"Monday-first locale", MondayFirst, false, 2015, 3, 7, 37},
      {"Monday-first locale, swapped", MondayFirst, true, 2015, 3, 1, 31},
      {"Saturday-first locale counts as Monday first", SaturdayFirst, false, 2015, 3, 7, 37},
      {"Saturday-first locale, swapped", SaturdayFirst, true, 2015, 3, 1, 31},
      {"leap February", MondayFirst, false, 2016, 2, 1, 29},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TLocaleOverride locale(c.locale);
    TCalendarSettings settings(c.altWeekStart, false);
    // With today in 2030, every tested month lies in the past.
    const auto cells = CalendarCells(c.year, c.month, QDate(2030, 1, 1), false);
    const auto [first, last] = VisibleSpan(cells);
    EXPECT_EQ(first, c.firstCell);
    EXPECT_EQ(last, c.lastCell);
    // Cells outside the month hold day 0 and are never editable.
    for (int i = 1; i <= CalendarCellCount; ++i) {
      const TCalendarCell &cell = cells[size_t(i - 1)];
      if (!cell.Visible) {
        EXPECT_EQ(cell.Day, 0) << "cell " << i;
        EXPECT_FALSE(cell.Editable) << "cell " << i;
      }
    }
  }
}

// Days up to today are editable and later days only when allowFuture is set; only the 15th is
// marked as today.
TEST(CalendarCells, TodayAndPastDaysAreEditableFutureOnlyWhenAllowed) {
  TLocaleOverride locale(MondayFirst);
  TCalendarSettings settings(false, false);
  const QDate today(2011, 3, 15);
  for (const bool allowFuture : {false, true}) {
    const auto cells = CalendarCells(2011, 3, today, allowFuture);
    for (const TCalendarCell &cell : cells) {
      if (!cell.Visible)
        continue;
      EXPECT_EQ(cell.IsToday, cell.Day == 15) << cell.Day;
      EXPECT_EQ(cell.Editable, cell.Day <= 15 || allowFuture) << cell.Day << " future " << allowFuture;
    }
  }
  // A month wholly in the past or the future.
  for (const TCalendarCell &cell : CalendarCells(2011, 2, today, false))
    EXPECT_TRUE(!cell.Visible || (cell.Editable && !cell.IsToday));
  for (const TCalendarCell &cell : CalendarCells(2011, 4, today, false))
    EXPECT_FALSE(cell.Editable);
  // No month set yet (the window starts with year and month 0).
  for (const TCalendarCell &cell : CalendarCells(0, 0, today, true))
    EXPECT_FALSE(cell.Visible || cell.Editable || cell.Day);
}

// H is the height less two 8-pixel margins, shared as 7.5 rows: one for the caption, half for the
// weekday headers and six for the days. The header is row / 2 and the day top is 8 + 1.5 × row,
// with halves going to the even number (76.5 gives 76, so the top is 84). Column width is (width -
// 16) / 7 cut down: 484 / 7 = 69.1 gives 69, and 284 / 7 = 40.6 gives 40.
TEST(CalendarLayout, SharesSevenAndAHalfRowsWithHalvesGoingToEven) {
  struct Case {
    QSize panel;
    int rowH, colW, headerH, daysTop;
  } cases[] = {
      // H = 384: 51.2 rows; 51 / 2 = 25.5 gives 26, 51 * 1.5 = 76.5 gives 76.
      {QSize(500, 400), 51, 69, 26, 84},
      // H = 397: 52.93 gives 53; 26.5 gives 26, 79.5 gives 80.
      {QSize(500, 413), 53, 69, 26, 88},
      {QSize(300, 166), 20, 40, 10, 38},
  };
  for (const Case &c : cases) {
    const TCalendarLayout layout = CalendarLayout(c.panel);
    SCOPED_TRACE(c.panel.height());
    EXPECT_EQ(layout.RowHeight, c.rowH);
    EXPECT_EQ(layout.ColumnWidth, c.colW);
    EXPECT_EQ(layout.MonthCaption, QRect(8, 8, c.panel.width() - 16, c.rowH));
    for (int i = 1; i <= 7; ++i)
      EXPECT_EQ(layout.Headers[size_t(i - 1)], QRect((i - 1) * c.colW + 8, c.rowH + 8, c.colW, c.headerH));
    EXPECT_EQ(layout.Cells[0], QRect(8, c.daysTop, c.colW, c.rowH));
    EXPECT_EQ(layout.Cells[8], QRect(8 + c.colW, c.daysTop + c.rowH, c.colW, c.rowH)); // cell 9
    EXPECT_EQ(layout.Cells[41], QRect(8 + 6 * c.colW, c.daysTop + 5 * c.rowH, c.colW, c.rowH));
  }
  // Text sizes follow the control sizes: caption bold min(h/2, w/12), weekdays and day numbers
  // a half and 0.4 of min(h, w/1.5).
  EXPECT_EQ(MonthCaptionFontSize(484, 51), 25);
  // Here the width wins: 200 / 12 = 16.7 gives 16, below 51 / 2 = 25.5, which gave 25 above.
  EXPECT_EQ(MonthCaptionFontSize(200, 51), 16);
  EXPECT_EQ(WeekdayFontSize(69, 26), 13);
  // min(51, 69 / 1.5 = 46) × 0.4 = 18.4 gives 18.
  EXPECT_EQ(DayNumberFontSize(69, 51), 18);
}

// Studies is a list in which each entry ends with |, so "3|17|" counts as 2 studies.
TDay MakeDay(int hours, int minutes, int magazines, int tracts, const char *studies) {
  TDay day;
  day.Hours = hours;
  day.Minutes = minutes;
  day.Magazines = magazines;
  day.Tracts = tracts;
  day.Studies = QString::fromLatin1(studies);
  return day;
}

// Time gives the time mark even when other activity is recorded, while tracts or studies alone
// give the activity mark. The popup puts one item on each line and the status text joins them with
// commas; an empty day has no colour and empty hints.
TEST(CalendarDayMark, ColourAndHintFollowWhatWasRecorded) {
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
  const QColor none;
  struct Case {
    TDay day;
    QColor mark;
    const char *popup;
    const char *status;
  } cases[] = {
      {MakeDay(0, 30, 0, 0, ""), CalendarTimeMark, "Time = 0:30", "Time = 0:30"},
      {MakeDay(0, 0, 0, 1, ""), CalendarActivityMark, "Tracts = 1", "Tracts = 1"},
      {MakeDay(0, 0, 0, 0, "3|"), CalendarActivityMark, "Studies = 1", "Studies = 1"},
      {MakeDay(1, 5, 2, 0, "3|17|"), CalendarTimeMark, "Time = 1:05\nMagazines = 2\nStudies = 2",
       "Time = 1:05, Magazines = 2, Studies = 2"},
      {MakeDay(0, 0, 0, 0, ""), none, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(DayMarkColor(c.day), c.mark);
    const TDayHint hint = DayHint(c.day);
    EXPECT_EQ(hint.Popup, QString::fromLatin1(c.popup));
    EXPECT_EQ(hint.Status, QString::fromLatin1(c.status));
  }
  // A hint that is only the separator splits into empty popup and status texts.
  EXPECT_EQ(SplitDayHint(QStringLiteral("|")).Popup, QString());
  EXPECT_EQ(SplitDayHint(QStringLiteral("|")).Status, QString());
}

// ---------------------------------------------------------------------------------------------
// The widgets

class TFakeCalendarOwner : public TCalendarOwner {
public:
  // Day numbers start at 1, while records are indexed from 0.
  const TBaseDay &CalendarDayRecord(int day) const override { return Days[size_t(day - 1)]; }
  void EditDay(TCalendarDay *cell) override { Edited << cell->Day; }
  void CalendarCaptionClick() override { ++CaptionClicks; }

  std::array<TDay, 31> Days{};
  QList<int> Edited;
  int CaptionClicks = 0;
};

// Records the status texts that reach the panel, as the main window's status bar would.
class TStatusSpy : public QObject {
public:
  // Collects status tips that reach the panel; returning false lets each event go on.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::StatusTip)
      Tips << static_cast<QStatusTipEvent *>(event)->tip();
    return false;
  }
  QStringList Tips;
};

class CalendarWidgetTest : public ::testing::Test {
protected:
  // Locale, clock and settings are declared before the panel and calendar, so they are already in
  // force when the calendar is built: en_GB, today 15 March 2011, future editing off.
  CalendarWidgetTest()
      : locale(QLocale(QLocale::English, QLocale::UnitedKingdom)), clock(QDate(2011, 3, 15)),
        settings(false, false) {}

  void SetUp() override {
    // Each test starts with March 2011 on a shown 500 by 400 panel.
    panel.resize(500, 400);
    panel.show();
    calendar.Year = 2011;
    calendar.Month = 3;
    calendar.Refresh();
  }

  TLocaleOverride locale;
  TClockOverride clock;
  TCalendarSettings settings;
  QWidget panel;
  TFakeCalendarOwner owner;
  TCalendar calendar{&owner, &panel};
};

TEST_F(CalendarWidgetTest, RefreshShowsTheMonthWithCaptionsAndClickableDays) {
  // 1 March 2011 was a Tuesday; en_GB weeks start on Monday.
  EXPECT_EQ(calendar.Caption, QStringLiteral("March 2011"));
  {
    TLocaleOverride polish{QLocale(QStringLiteral("pl_PL"))};
    EXPECT_EQ(CalendarCaption(2011, 3), QStringLiteral("marzec 2011")); // the month's own name
  }
  EXPECT_EQ(calendar.Header(1)->Caption, WeekdayName(1));
  EXPECT_EQ(calendar.Header(1)->Caption, QLocale().toString(QDate(2011, 3, 7), QStringLiteral("ddd")));
  EXPECT_TRUE(calendar.Cell(1)->isHidden());
  EXPECT_EQ(calendar.Cell(1)->Day, 0);
  EXPECT_EQ(calendar.Cell(2)->Day, 1);
  // Day 1 is a Tuesday, in cell 2 of a Monday-first week, so day 15 is cell 16.
  EXPECT_EQ(calendar.CellOfDay(15), calendar.Cell(16));
  // 31 days from cell 2 end at cell 32, so cell 33 is hidden.
  EXPECT_TRUE(calendar.Cell(33)->isHidden());
  EXPECT_TRUE(calendar.IsCurrentMonth());

  TCalendarDay *today = calendar.CellOfDay(15);
  TCalendarDay *tomorrow = calendar.CellOfDay(16);
  // Today shows a hand cursor; tomorrow, a future day, shows an arrow while future editing is off.
  EXPECT_EQ(today->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(tomorrow->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseClick(tomorrow, Qt::LeftButton);
  QTest::mouseClick(today, Qt::LeftButton);
  QTest::mouseClick(calendar.Cell(1), Qt::LeftButton); // outside the month
  // Only the click on today reached the owner, because the future day and the cell outside the
  // month are not editable.
  EXPECT_EQ(owner.Edited, QList<int>{15});

  QTest::mouseClick(calendar.MonthLabel(), Qt::LeftButton);
  EXPECT_EQ(owner.CaptionClicks, 1);

  Config.AllowEditFuture = true;
  calendar.Refresh();
  // Refresh keeps the same cell objects, so the pointer taken earlier sees the new cursor.
  EXPECT_EQ(tomorrow->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(tomorrow, Qt::LeftButton);
  EXPECT_EQ(owner.Edited, (QList<int>{15, 16}));

  // Another month moves the days and hides what no longer belongs.
  calendar.Month = 2;
  calendar.Refresh();
  EXPECT_FALSE(calendar.IsCurrentMonth());
  EXPECT_EQ(calendar.Caption, QStringLiteral("February 2011"));
  // 1 February 2011 was also a Tuesday, so day 1 is again cell 2; February has no 31st.
  EXPECT_EQ(calendar.CellOfDay(1), calendar.Cell(2));
  EXPECT_EQ(calendar.CellOfDay(31), nullptr);
  EXPECT_TRUE(calendar.Cell(30)->isHidden());
}

TEST_F(CalendarWidgetTest, ArrangePlacesEveryControlOnThePanel) {
  const TCalendarLayout layout = CalendarLayout(panel.size());
  EXPECT_EQ(calendar.MonthLabel()->geometry(), layout.MonthCaption);
  EXPECT_EQ(calendar.Header(7)->geometry(), layout.Headers[6]);
  // Cell 42 is the last cell, Cells[41] in the layout.
  EXPECT_EQ(calendar.Cell(42)->geometry(), layout.Cells[41]);
  panel.resize(640, 480);
  calendar.Arrange();
  EXPECT_EQ(calendar.Cell(42)->geometry(), CalendarLayout(QSize(640, 480)).Cells[41]);
  // Arrange redraws each day's bitmap at its new size.
  EXPECT_EQ(calendar.CellOfDay(1)->Picture().size(), calendar.CellOfDay(1)->size());
}

// The painted bitmap: grey frame, white inside, the corner mark in its colour, today's number red.
TEST_F(CalendarWidgetTest, PaintedCellShowsFrameCornerMarkAndTodayInRed) {
  owner.Days[14] = MakeDay(0, 30, 0, 0, ""); // 15th, today: time
  owner.Days[9] = MakeDay(0, 0, 0, 1, "");   // 10th: a tract
  calendar.Arrange();

  struct Case {
    int day;
    QColor mark;
  } cases[] = {{15, CalendarTimeMark}, {10, CalendarActivityMark}, {11, CalendarCellBack}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.day);
    const QImage picture = calendar.CellOfDay(c.day)->Picture();
    const int w = picture.width(), h = picture.height();
    ASSERT_GT(w, 20);
    // The frame runs along the edge pixels, while a point just inside the top-right corner stays
    // background.
    EXPECT_EQ(picture.pixelColor(0, 0), CalendarCellFrame);
    EXPECT_EQ(picture.pixelColor(w - 1, h - 1), CalendarCellFrame);
    EXPECT_EQ(picture.pixelColor(w - 1, h / 2), CalendarCellFrame);
    EXPECT_EQ(picture.pixelColor(w - 5, 3), CalendarCellBack);
    EXPECT_EQ(picture.pixelColor(w - 4, h - 4), c.mark);
    // Inside the mark's triangle, near its long edge; outside it on the other side.
    const int a = std::min(w, h) / 2;
    // a is half the shorter side; these two points lie on either side of the mark's long edge.
    EXPECT_EQ(picture.pixelColor(w - a / 2, h - a / 2 + 2), c.mark);
    EXPECT_EQ(picture.pixelColor(w - a / 2 - 3, h - a / 2 - 3), CalendarCellBack);
  }

  // The red number is searched for in the top-left quarter only, away from the corner mark.
  auto hasRed = [](const QImage &picture) {
    for (int y = 0; y < picture.height() / 2; ++y)
      for (int x = 0; x < picture.width() / 2; ++x)
        if (picture.pixelColor(x, y) == CalendarToday)
          return true;
    return false;
  };
  EXPECT_TRUE(hasRed(calendar.CellOfDay(15)->Picture()));
  EXPECT_FALSE(hasRed(calendar.CellOfDay(14)->Picture()));
}

TEST_F(CalendarWidgetTest, HintsGoToTheTooltipAndTheStatusBar) {
  owner.Days[4] = MakeDay(1, 5, 2, 0, "3|17|");
  calendar.Arrange();
  TCalendarDay *busy = calendar.CellOfDay(5);
  TCalendarDay *empty = calendar.CellOfDay(6);
  EXPECT_EQ(busy->toolTip(), QStringLiteral("Time = 1:05\nMagazines = 2\nStudies = 2"));
  EXPECT_EQ(busy->statusTip(), QStringLiteral("Time = 1:05, Magazines = 2, Studies = 2"));
  // The hint stays up for 30 seconds.
  EXPECT_EQ(busy->toolTipDuration(), 30000);
  EXPECT_TRUE(empty->toolTip().isEmpty());

  TStatusSpy spy;
  panel.installEventFilter(&spy);
  // Enter events go straight to the cells, and the status tips they raise reach the panel, where
  // the spy records them.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QCoreApplication::sendEvent(busy, &enter);
  QCoreApplication::sendEvent(empty, &enter);
  panel.removeEventFilter(&spy);
  // Entering an empty day clears what the busy day put there.
  ASSERT_FALSE(spy.Tips.isEmpty());
  EXPECT_EQ(spy.Tips.first(), busy->statusTip());
  EXPECT_EQ(spy.Tips.last(), QString());
}

TEST_F(CalendarWidgetTest, RepaintingOneCellShowsItsNewRecord) {
  TCalendarDay *cell = calendar.CellOfDay(3);
  const QImage before = cell->Picture();
  owner.Days[2] = MakeDay(2, 0, 0, 0, "");
  // Nothing is drawn on demand: showing the cell again keeps the old bitmap.
  cell->repaint();
  EXPECT_EQ(cell->Picture(), before);
  // Paint reads the owner's record again and redraws the mark and the hints from it.
  cell->Paint(CalendarCellBack, CalendarCellFrame);
  EXPECT_EQ(cell->Picture().pixelColor(cell->width() - 4, cell->height() - 4), CalendarTimeMark);
  EXPECT_EQ(cell->toolTip(), QStringLiteral("Time = 2:00"));
}

} // namespace
