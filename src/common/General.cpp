#include "General.h"

#include "Clock.h"
#include "ConfigClass.h"
#include "RecordedSpan.h"

#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 MaxTextHours = 999;

// A whole number as the user typed it; anything that is not one reads as 0, so a stray letter in
// the time box never stops the dialog.
qint64 WholeNumber(const QString &text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? value : 0;
}

// The position of the first hour letter in a time format, skipping quoted literals.
qsizetype FirstHourLetter(const QString &format) {
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (c == u'\'')
      quoted = !quoted;
    else if (!quoted && (c == u'h' || c == u'H'))
      return i;
  }
  return -1;
}

// The first character after position `from` that is neither a letter, a blank, a quote nor an
// invisible direction mark (Arabic date formats put one before each "/").
QChar FirstSeparatorAfter(const QString &format, qsizetype from, QChar fallback) {
  for (qsizetype i = from; i < format.size(); ++i) {
    const QChar c = format.at(i);
    if (!c.isLetter() && !c.isSpace() && c != u'\'' && c.category() != QChar::Other_Format)
      return c;
  }
  return fallback;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Time values

QString TimeToText(qint32 hours, qint32 minutes) {
  // Truncating division and remainder: the minutes keep the sign of what was passed.
  const qint64 h = qint64(hours) + minutes / 60;
  const qint32 m = minutes % 60;
  return QString::asprintf("%.1lld", static_cast<long long>(h)) + TimeSeparator() +
         QString::asprintf("%.2d", m);
}

TTime TextToTime(const QString &text) {
  const QString decimal = DecimalSeparator();
  const qsizetype p = decimal.isEmpty() ? -1 : text.indexOf(decimal);
  const qsizetype q = text.indexOf(TimeSeparator());

  qint64 hours = 0;
  qint64 minutes = 0;
  if (p >= 0) {
    // Decimal hours win when both separators are present.
    hours = WholeNumber(text.left(p));
    const QString fraction = text.mid(p);
    if (fraction.size() > decimal.size()) {
      bool ok = false;
      const double x = QLocale().toDouble(fraction.trimmed(), &ok);
      if (ok && std::isfinite(x)) {
        // Keep absurd fractions ("0.5e300") inside the integer range; they end at 999 hours anyway.
        const double m = std::trunc(x * 60.0);
        minutes = qint64(std::clamp(m, -1e12, 1e12));
      }
    }
  } else if (q < 0) {
    hours = WholeNumber(text);
  } else {
    hours = WholeNumber(text.left(q));
    minutes = WholeNumber(text.mid(q + 1, 2));
  }

  hours = std::max<qint64>(hours, 0);
  minutes = std::max<qint64>(minutes, 0);
  // A huge hour count must not overflow while the minutes are carried into it.
  hours = std::min(hours, MaxTextHours) + minutes / 60;
  minutes %= 60;
  hours = std::min(hours, MaxTextHours);
  return {qint32(hours), qint32(minutes)};
}

TTime HoursToTime(double x) {
  // An average over no months, or a total past any real count, must not reach the integer cast.
  if (!std::isfinite(x))
    return {};
  x = std::clamp(x, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max()));
  const double whole = std::trunc(x);
  return {qint32(whole), qint32(RoundHalfEven((x - whole) * 60.0))};
}

qint64 RoundHalfEven(double x) {
  const double down = std::floor(x);
  const double diff = x - down;
  double result = down;
  if (diff > 0.5)
    result = down + 1.0;
  else if (diff == 0.5)
    result = std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
  return qint64(result);
}

// ---------------------------------------------------------------------------------------------
// Locale values

QString DecimalSeparator() {
  return QLocale().decimalPoint();
}

QChar TimeSeparator() {
  const QString format = QLocale().timeFormat(QLocale::ShortFormat);
  const qsizetype hour = FirstHourLetter(format);
  const QChar separator = hour < 0 ? QChar(u':') : FirstSeparatorAfter(format, hour, u':');
  // Where the clock and decimal hours share one character ("HH.mm" beside "2.5"), a time typed
  // or written as "3.15" could only be read back as decimal hours, 3 h 9 min; ':' keeps them apart.
  if (QString(separator) == DecimalSeparator())
    return u':';
  return separator;
}

QChar DateSeparator() {
  const QString format = QLocale().dateFormat(QLocale::ShortFormat);
  return FirstSeparatorAfter(format, 0, u'/');
}

// ---------------------------------------------------------------------------------------------
// Months and weeks

TMonthInfo MonthInfo(int year, int month) {
  const QDate first(year, month, 1);
  TMonthInfo info;
  info.Days = first.daysInMonth();
  const int dayOfWeek = first.dayOfWeek(); // Monday 1 .. Sunday 7
  info.FirstColumn = IsSundayFirst() ? dayOfWeek % 7 + 1 : dayOfWeek;
  return info;
}

bool IsSundayFirst() {
  const bool localeSunday = QLocale().firstDayOfWeek() == Qt::Sunday;
  return localeSunday != Config.AltWeekStart;
}

QString WeekdayName(int column) {
  // 1 December 2002 was a Sunday, 1 July 2002 a Monday.
  if (column < 1 || column > 7)
    return {};
  const QDate date = IsSundayFirst() ? QDate(2002, 12, column) : QDate(2002, 7, column);
  return QLocale().standaloneDayName(date.dayOfWeek(), QLocale::ShortFormat);
}

int MonthDiff(int year1, int month1, int year2, int month2) {
  return month1 + (year1 - year2) * 12 - month2;
}

int MonthIndexOf(int startYear, int startMonth, const QDate &date) {
  return MonthDiff(date.year(), date.month(), startYear, startMonth);
}

int MonthsBetween(const QDate &dateA, const QDate &dateB) {
  return MonthDiff(dateB.year(), dateB.month(), dateA.year(), dateA.month());
}

QDate MonthStartAfter(int n, const QDate &date) {
  const int m = date.month() + n;
  return QDate(date.year() + (m - 1) / 12, (m - 1) % 12 + 1, 1);
}

void RelativeMonth(TJumpKind which, int &year, int &month) {
  const QDate today = Today();
  switch (which) {
  case jkThisMonth:
    year = today.year();
    month = today.month();
    break;
  case jkNextMonth:
    year = today.month() == 12 ? today.year() + 1 : today.year();
    month = today.month() == 12 ? 1 : today.month() + 1;
    break;
  case jkLastMonth:
    year = today.month() == 1 ? today.year() - 1 : today.year();
    month = today.month() == 1 ? 12 : today.month() - 1;
    break;
  default:
    break;
  }
}

// ---------------------------------------------------------------------------------------------
// Ranges of months

TRangeKind RangeKindFromStored(qint64 stored) {
  return stored >= rkPastTwelveMonths && stored <= rkPastSixMonths ? static_cast<TRangeKind>(stored)
                                                                   : rkPastTwelveMonths;
}

std::optional<TMonthRange> GetRangeBounds(TRangeKind kind, TRecordedSpanSource *dayData) {
  const QDate today = Today();
  const int y = today.year();
  const int m = today.month();
  switch (kind) {
  case rkPastTwelveMonths:
    return m - 11 < 1 ? TMonthRange{y - 1, m + 1, y, m} : TMonthRange{y, m - 11, y, m};
  case rkPastSixMonths:
    return m - 5 < 1 ? TMonthRange{y - 1, m + 7, y, m} : TMonthRange{y, m - 5, y, m};
  case rkThisCalendarYear:
    return TMonthRange{y, 1, y, 12};
  case rkLastCalendarYear:
    return TMonthRange{y - 1, 1, y - 1, 12};
  case rkThisServiceYear:
    return m >= 9 ? TMonthRange{y, 9, y + 1, 8} : TMonthRange{y - 1, 9, y, 8};
  case rkLastServiceYear:
    return m >= 9 ? TMonthRange{y - 1, 9, y, 8} : TMonthRange{y - 2, 9, y - 1, 8};
  case rkEntireHistory: {
    std::optional<TMonthRange> range;
    if (dayData)
      range = dayData->GetRecordedSpan();
    // Keep exactly the last 240 months.
    if (range && range->Count() > MaxRangeMonths)
      range->First = range->Last.AddMonths(1 - MaxRangeMonths);
    return range;
  }
  default:
    return std::nullopt;
  }
}

bool IsRangeKind(TRangeKind kind, const TMonthRange &range, TRecordedSpanSource *dayData) {
  const std::optional<TMonthRange> bounds = GetRangeBounds(kind, dayData);
  return bounds && *bounds == range;
}

QString RangeKindCaption(TRangeKind kind) {
  switch (kind) {
  case rkPastTwelveMonths:
    return QStringLiteral("The Past Twelve Months");
  case rkThisCalendarYear:
    return QStringLiteral("This Calendar Year");
  case rkLastCalendarYear:
    return QStringLiteral("Last Calendar Year");
  case rkThisServiceYear:
    return QStringLiteral("This Service Year");
  case rkLastServiceYear:
    return QStringLiteral("Last Service Year");
  case rkEntireHistory:
    return QStringLiteral("Entire Recorded History");
  case rkPastSixMonths:
    return QStringLiteral("The Past Six Months");
  default:
    return {};
  }
}

QString RangeCaption(const TMonthRange &range, int monthsShown, TRecordedSpanSource *dayData) {
  // Earlier kinds win where two coincide: in December the past twelve months are also this
  // calendar year, and the shorter name reads better.
  static constexpr TRangeKind order[] = {rkPastTwelveMonths, rkPastSixMonths,    rkThisServiceYear,
                                         rkLastServiceYear,  rkThisCalendarYear, rkLastCalendarYear,
                                         rkEntireHistory};
  const QString shown = QString::number(monthsShown) + QStringLiteral(" Months Shown");
  for (const TRangeKind kind : order) {
    if (!IsRangeKind(kind, range, dayData))
      continue;
    QString caption = RangeKindCaption(kind);
    if (kind == rkEntireHistory) {
      if (monthsShown == MaxRangeMonths)
        caption += QStringLiteral(" **May Be Truncated**");
      caption += QStringLiteral(" (") + shown + u')';
    }
    return caption;
  }
  return shown;
}

// ---------------------------------------------------------------------------------------------
// Small routines

QString SplitFirst(QString &text, QChar separator) {
  const qsizetype at = text.indexOf(separator);
  if (at < 0) {
    QString head = text;
    text.clear();
    return head;
  }
  QString head = text.left(at);
  text = text.mid(at + 1);
  if (text.size() == 1 && text.at(0) == separator)
    text.clear();
  return head;
}

QString MonthCaption(int year, int month) {
  const QLocale locale;
  return locale.standaloneMonthName(month) + QLatin1Char(' ') +
         locale.toString(QDate(year, month, 1), QStringLiteral("yyyy"));
}

QString DayMonthFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  if (format.isEmpty())
    format = QStringLiteral("M/d/yyyy");
  format = format.toUpper();
  // Positions count from 1; a missing day counts as 0 and so comes first.
  const qsizetype dayAt = format.indexOf(u'D') + 1;
  const qsizetype monthAt = format.indexOf(u'M') + 1;
  const QChar separator = DateSeparator();
  if (dayAt < monthAt)
    return QStringLiteral("dd") + separator + QStringLiteral("MM");
  return QStringLiteral("MM") + separator + QStringLiteral("dd");
}

QString ColorToHtml(quint32 rgb) {
  const quint32 red = rgb & 0xFF;
  const quint32 green = (rgb >> 8) & 0xFF;
  const quint32 blue = (rgb >> 16) & 0xFF;
  return QString::asprintf("%06X", (red << 16) | (green << 8) | blue);
}

QString StripTags(const QString &text) {
  QString result;
  result.reserve(text.size());
  bool inTag = false;
  for (const QChar c : text) {
    if (c == u'<')
      inTag = true;
    else if (c == u'>')
      inTag = false;
    else if (!inTag)
      result += c;
  }
  return result;
}

bool IsNameCharacter(char32_t c) {
  switch (c) {
  case U' ':
  case U'-':
  case U'\u2010': // hyphen
  case U'\'':
  case U'\u2019': // right single quotation mark, the apostrophe most keyboards and editors give
    return true;
  default:
    return QChar::isLetter(c) || QChar::isMark(c) || QChar::isDigit(c);
  }
}

bool IsNameText(QStringView text) {
  const QList<uint> characters = text.toUcs4();
  // A lone surrogate comes out as U+FFFD, which is no letter.
  return std::all_of(characters.cbegin(), characters.cend(), [](uint c) { return IsNameCharacter(c); });
}

QString NameCharactersOnly(QStringView text) {
  QList<uint> characters = text.toUcs4();
  characters.removeIf([](uint c) { return !IsNameCharacter(c); });
  return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size());
}
