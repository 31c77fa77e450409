/*
 * Widgets of the month calendar: each control draws into its own bitmap, and paintEvent only
 * copies that bitmap to the screen. TCalendar creates a caption, seven weekday captions and 42 day
 * cells on the panel. Refresh takes day numbers and clickability from CalendarCells, then Arrange
 * takes each control's rectangle from CalendarLayout and repaints the control. A day cell asks the
 * owner for its day record to get the corner mark and the hint. Clicks on a cell or on the caption
 * are passed to the owner.
 */
#include "CalendarClass.h"

#include "CalendarLogic.h"
#include "Clock.h"
#include "ConfigClass.h"
#include "DayData.h"
#include "General.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>

namespace {
// Tooltips of day cells stay up for 30000 ms.
constexpr int PopupHintMs = 30000;
}

// ---------------------------------------------------------------------------------------------
// Image controls

TCalendarImage::TCalendarImage(TCalendar *calendar, QWidget *parent) : QWidget(parent), Calendar(calendar) {
  // The control shows its finished bitmap and nothing behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// A null bitmap (before the first drawing, or at zero size) shows the panel background instead.
void TCalendarImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // Before its first drawing a control shows the panel's background.
  if (m_picture.isNull())
    painter.fillRect(rect(), palette().window());
  else
    painter.drawImage(QPoint(0, 0), m_picture);
}

QImage TCalendarImage::NewPicture() const {
  // Example: a 100 x 20 control at ratio 1.5 gets a 150 x 30 image; setting the ratio lets the
  // painter keep using logical coordinates.
  const qreal ratio = devicePixelRatioF();
  QImage picture(size() * ratio, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  return picture;
}

void TCalendarImage::PaintCaption(const QString &text, int pointSize, bool bold, bool italic,
                                  const QColor &textColor, const QColor &highlight) {
  const int w = width(), h = height();
  m_picture = NewPicture();
  // A zero-sized control gives a null image; it is left null and the control shows the background.
  if (m_picture.isNull()) {
    update();
    return;
  }
  m_picture.fill(palette().color(QPalette::Button));
  QFont captionFont = font();
  captionFont.setPointSize(std::max(1, pointSize));
  captionFont.setBold(bold);
  captionFont.setItalic(italic);

  QPainter painter(&m_picture);
  painter.setFont(captionFont);
  const QFontMetrics metrics(captionFont, &m_picture);
  const int tw = metrics.horizontalAdvance(text);
  const int th = metrics.height();
  // Integer division truncating toward zero, as the positions were laid out.
  const int x = (w - tw) / 2;
  const int y = (h - th) / 2;
  painter.setPen(highlight);
  // The highlight copy sits one pixel left of the text copy and one pixel higher, which makes the
  // caption look raised.
  painter.drawText(x - 1, y + metrics.ascent(), text);
  painter.setPen(textColor);
  painter.drawText(x, y + 1 + metrics.ascent(), text);
  painter.end();
  update();
}

// ---------------------------------------------------------------------------------------------

TMonthLabel::TMonthLabel(TCalendar *calendar, QWidget *parent) : TCalendarImage(calendar, parent) {
  setObjectName(QStringLiteral("lab_CalendarMonth"));
}

void TMonthLabel::Paint(const QColor &textColor, const QColor &highlight) {
  PaintCaption(Calendar->Caption, MonthCaptionFontSize(width(), height()), true, false, textColor, highlight);
}

void TMonthLabel::mouseReleaseEvent(QMouseEvent *event) {
  TCalendarImage::mouseReleaseEvent(event);
  // Only a release inside the control counts, so a press dragged off the caption does nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Calendar->Owner)
    Calendar->Owner->CalendarCaptionClick();
}

TCalendarHeader::TCalendarHeader(TCalendar *calendar, QWidget *parent) : TCalendarImage(calendar, parent) {}

void TCalendarHeader::Paint(const QColor &textColor, const QColor &highlight) {
  PaintCaption(Caption, WeekdayFontSize(width(), height()), false, true, textColor, highlight);
}

// ---------------------------------------------------------------------------------------------

TCalendarDay::TCalendarDay(TCalendar *calendar, QWidget *parent) : TCalendarImage(calendar, parent) {
  setToolTipDuration(PopupHintMs);
}

void TCalendarDay::SetClickable(bool clickable) {
  m_clickable = clickable;
  setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TCalendarDay::Paint(const QColor &back, const QColor &frame) {
  // Hidden cells, cells outside the month (Day 0) and a calendar without an owner keep their old
  // bitmap.
  if (isHidden() || Day < 1 || !Calendar->Owner)
    return;
  const int w = width(), h = height();
  m_picture = NewPicture();
  if (m_picture.isNull()) {
    update();
    return;
  }
  QPainter painter(&m_picture);
  painter.setBrush(back);
  painter.setPen(frame);
  // Using w - 1 and h - 1 keeps the one-pixel frame inside the bitmap.
  painter.drawRect(0, 0, w - 1, h - 1);

  QFont numberFont = font();
  numberFont.setPointSize(std::max(1, DayNumberFontSize(w, h)));
  painter.setFont(numberFont);
  const bool isToday = QDate(Calendar->Year, Calendar->Month, Day) == Today();
  painter.setPen(isToday ? CalendarToday : palette().color(QPalette::WindowText));
  const QFontMetrics metrics(numberFont, &m_picture);
  painter.drawText(3, 1 + metrics.ascent(), QString::number(Day));
  // The painter must end here, because DrawCorner opens its own painter on the same image and an
  // image takes one active painter at a time.
  painter.end();

  const TBaseDay &record = Calendar->Owner->CalendarDayRecord(Day);
  const QColor mark = DayMarkColor(record);
  // An invalid colour means an empty day, which gets no mark.
  if (mark.isValid())
    DrawCorner(mark, mark);

  const TDayHint hint = DayHint(record);
  // The tip texts are set again on each paint, so they follow the record after a day edit.
  setToolTip(hint.Popup);
  setStatusTip(hint.Status);
  update();
}

void TCalendarDay::DrawCorner(const QColor &fill, const QColor &pen) {
  if (m_picture.isNull())
    return;
  QPainter painter(&m_picture);
  painter.setBrush(fill);
  painter.setPen(pen);
  painter.drawPolygon(CornerMarkPolygon(width(), height()));
  painter.end();
  update();
}

void TCalendarDay::mouseReleaseEvent(QMouseEvent *event) {
  TCalendarImage::mouseReleaseEvent(event);
  if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      Calendar->Owner)
    Calendar->Owner->EditDay(this);
}

void TCalendarDay::enterEvent(QEnterEvent *event) {
  TCalendarImage::enterEvent(event);
  // A day with nothing recorded has no status text; entering it still clears the status bar.
  if (statusTip().isEmpty()) {
    // An empty status-tip event clears the status bar, which a cell without a status text would
    // otherwise leave showing.
    QStatusTipEvent tip{QString()};
    QCoreApplication::sendEvent(this, &tip);
  }
}

// ---------------------------------------------------------------------------------------------
// Calendar

TCalendar::TCalendar(TCalendarOwner *owner, QWidget *panel) : Owner(owner), Panel(panel) {
  // The captions are always shown, also when the panel is already on screen.
  Controls[0] = new TMonthLabel(this, panel);
  Controls[0]->show();
  for (int i = 1; i <= 7; ++i) {
    auto *header = new TCalendarHeader(this, panel);
    header->setObjectName(QStringLiteral("lab_Weekday%1").arg(i));
    header->show();
    // Weekday captions go to indexes 43 to 49, after the 42 cells.
    Controls[size_t(42 + i)] = header;
  }
  for (int i = 1; i <= CalendarCellCount; ++i) {
    auto *cell = new TCalendarDay(this, panel);
    cell->setObjectName(QStringLiteral("img_Day%1").arg(i));
    // Cells stay hidden until Refresh decides which ones belong to the month.
    cell->hide();
    Controls[size_t(i)] = cell;
  }
}

TCalendar::~TCalendar() {
  // Deletes in reverse order of creation and nulls each entry; deleting a child widget also
  // removes it from the panel.
  for (int i = CalendarCellCount; i >= 1; --i) {
    delete Controls[size_t(i)];
    Controls[size_t(i)] = nullptr;
  }
  for (int i = 7; i >= 1; --i) {
    delete Controls[size_t(42 + i)];
    Controls[size_t(42 + i)] = nullptr;
  }
  delete Controls[0];
  Controls[0] = nullptr;
}

TMonthLabel *TCalendar::MonthLabel() const {
  return static_cast<TMonthLabel *>(Controls[0]);
}

TCalendarDay *TCalendar::Cell(int i) const {
  return static_cast<TCalendarDay *>(Controls[size_t(i)]);
}

TCalendarHeader *TCalendar::Header(int i) const {
  return static_cast<TCalendarHeader *>(Controls[size_t(42 + i)]);
}

TCalendarDay *TCalendar::CellOfDay(int day) const {
  for (int i = 1; i <= CalendarCellCount; ++i)
    if (Cell(i)->Day == day && day > 0)
      return Cell(i);
  return nullptr;
}

void TCalendar::Refresh() {
  Caption = CalendarCaption(Year, Month);
  for (int i = 1; i <= 7; ++i)
    Header(i)->Caption = WeekdayName(i);
  // Example: a 31-day month starting in column 3 makes cells 3 to 33 visible.
  const auto cells = CalendarCells(Year, Month, Today(), Config.AllowEditFuture);
  for (int i = 1; i <= CalendarCellCount; ++i) {
    const TCalendarCell &c = cells[size_t(i - 1)];
    TCalendarDay *cell = Cell(i);
    cell->Day = c.Day;
    cell->SetClickable(c.Visible && c.Editable);
    cell->setVisible(c.Visible);
    // Paint returns early for hidden cells, so their old tips are cleared here.
    if (!c.Visible) {
      cell->setToolTip(QString());
      cell->setStatusTip(QString());
    }
  }
  Arrange();
}

void TCalendar::Arrange() {
  if (!Panel)
    return;
  const TCalendarLayout layout = CalendarLayout(Panel->size());
  const QPalette palette = Panel->palette();
  const QColor text = palette.color(QPalette::WindowText);
  // White serves as the caption highlight colour.
  const QColor white(255, 255, 255);

  MonthLabel()->setGeometry(layout.MonthCaption);
  MonthLabel()->Paint(text, white);
  for (int i = 1; i <= 7; ++i) {
    Header(i)->setGeometry(layout.Headers[size_t(i - 1)]);
    Header(i)->Paint(text, white);
  }
  for (int i = 1; i <= CalendarCellCount; ++i) {
    Cell(i)->setGeometry(layout.Cells[size_t(i - 1)]);
    Cell(i)->Paint(CalendarCellBack, CalendarCellFrame);
  }
}

bool TCalendar::IsCurrentMonth() const {
  int year = 0, month = 0;
  // Compares with the year and month that RelativeMonth gives for jkThisMonth.
  RelativeMonth(jkThisMonth, year, month);
  return Year == year && Month == month;
}
