#pragma once

#include "Month.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

class TRecordedSpanSource;

// Time values, month and week arithmetic, the range kinds with their bounds and captions, and a
// few small text routines shared across the program. Nothing here keeps state: every locale value
// is read from QLocale() at the moment of the call, "today" from Today() (Clock.h).

// ---------------------------------------------------------------------------------------------
// Time values

// Hours and minutes; in carried form the minutes are 0 to 59.
struct TTime {
  qint32 Hours = 0;
  qint32 Minutes = 0;
  friend bool operator==(const TTime &, const TTime &) = default;
};

// Hours, the locale's time separator and two-digit minutes, after carrying the minutes into the
// hours: (2, 75) gives "3:15", (0, 5) gives "0:05". No upper limit on hours.
QString TimeToText(qint32 hours, qint32 minutes);
// Reads decimal hours ("2.5", ".75", in the locale's decimal separator), h:mm in the locale's time
// separator ("1:30", at most two minute digits) or whole hours ("12"). Negative parts become 0,
// minutes of 60 or more are carried, hours are at most 999. Never throws: a part that is not a
// number reads as 0.
TTime TextToTime(const QString &text);
// A real number of hours: the hours are its integer part, the minutes the rest times 60 rounded
// half to even. 60 minutes are not carried here (1.999 gives 1 h 60 min); TimeToText carries them.
// A value that is not a number gives 0 h 0 min; hours stay within 32 bits.
TTime HoursToTime(double x);

// Nearest integer, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
qint64 RoundHalfEven(double x);

// ---------------------------------------------------------------------------------------------
// Locale values

// The locale's decimal separator (the first character of QLocale().decimalPoint()).
QString DecimalSeparator();
// The character between hours and minutes in the locale's short time format; ':' when it has none
// or when it is the locale's decimal separator, which would turn every time into decimal hours.
QChar TimeSeparator();
// The first character between the fields of the locale's short date format; '/' when it has none.
QChar DateSeparator();

// ---------------------------------------------------------------------------------------------
// Months and weeks

struct TMonthInfo {
  int Days = 0;        // days in the month, Gregorian calendar
  int FirstColumn = 0; // weekday column 1 to 7 of the first day (see IsSundayFirst)
};

TMonthInfo MonthInfo(int year, int month);
// True when calendar weeks start on Sunday: the locale's first day of the week is Sunday, with the
// AltWeekStart setting swapping that choice. Any other first day counts as Monday.
bool IsSundayFirst();
// The locale's short weekday name for calendar column 1 to 7.
QString WeekdayName(int column);

// month1 + (year1 - year2) * 12 - month2.
int MonthDiff(int year1, int month1, int year2, int month2);
// Months from the start month to the date's month: 0 for the start month itself.
int MonthIndexOf(int startYear, int startMonth, const QDate &date);
// Months from dateA's month to dateB's month.
int MonthsBetween(const QDate &dateA, const QDate &dateB);
// The first day of the month n months after the date's month (n >= 0).
QDate MonthStartAfter(int n, const QDate &date);
// Where Jump To leads, in the order of its menu's numbers.
enum TJumpKind : int {
  jkThisMonth = 0,
  jkNextMonth = 1,
  jkLastMonth = 2,
  jkFirstRecordedMonth = 3,
  jkLastRecordedMonth = 4,
};

// From today: this month, next month or last month. The recorded months depend on the user's
// records and leave year and month alone here.
void RelativeMonth(TJumpKind which, int &year, int &month);

// ---------------------------------------------------------------------------------------------
// Ranges of months

// The range kinds, by the numbers the user record stores.
enum TRangeKind : int {
  rkPastTwelveMonths = 0,
  rkThisCalendarYear = 1,
  rkLastCalendarYear = 2,
  rkThisServiceYear = 3,
  rkLastServiceYear = 4,
  rkEntireHistory = 5,
  rkPastSixMonths = 6,
};

// The longest range the entire recorded history may cover; older months are cut off.
inline constexpr int MaxRangeMonths = 240;

// The kind a stored number names; a number outside 0..6 (a damaged or hand-edited row) reads as
// the past twelve months, so no range is ever computed from it.
TRangeKind RangeKindFromStored(qint64 stored);

// The bounds of a range kind as of today. dayData is asked only for kind 5 (entire recorded
// history, at most the last 240 months); without it, or with nothing recorded, kind 5 has no
// bounds. Nor has a kind outside 0..6.
std::optional<TMonthRange> GetRangeBounds(TRangeKind kind, TRecordedSpanSource *dayData);
// True when the kind's bounds are exactly these months; false for a kind outside 0..6.
bool IsRangeKind(TRangeKind kind, const TMonthRange &range, TRecordedSpanSource *dayData);
// The caption of a kind ("The Past Twelve Months" ...); empty for a kind outside 0..6.
QString RangeKindCaption(TRangeKind kind);
// The caption of a range: the first matching kind in the order 0, 6, 3, 4, 1, 2, 5, the entire
// history with the months shown (and a truncation note at 240), or "N Months Shown".
QString RangeCaption(const TMonthRange &range, int monthsShown, TRecordedSpanSource *dayData);

// ---------------------------------------------------------------------------------------------
// Small routines

// Returns the text before the first separator and leaves in `text` what follows it (a remainder
// of exactly one separator becomes empty). Without a separator returns the whole text and
// leaves `text` empty. "3|17|" gives "3" and leaves "17|".
QString SplitFirst(QString &text, QChar separator);
// A day-and-month date pattern for QDate::toString in the locale's order: "dd.MM" or "MM/dd",
// with the locale's date separator.
QString DayMonthFormat();

// The month and year as month captions show them, in the current locale: "March 2010". The
// month's own name, since some languages change it inside a full date ("15 marca 2011") while a
// month and year alone read "marzec 2011".
QString MonthCaption(int year, int month);
// Six upper-case hex digits, red first, of a colour stored with red in the low byte (as
// Config.ReportTextColor): 0x0000FF gives "FF0000".
// Not a QRgb, whose red is in the high byte: a QColor goes to the GUI layer's overload.
QString ColorToHtml(quint32 rgb);
// A named Qt colour would silently convert to a small number here; spell it as a QColor.
QString ColorToHtml(Qt::GlobalColor) = delete;
// The text without its mark-up: everything from a "<" to the next ">" is dropped. Entities are
// left as they are.
QString StripTags(const QString &text);

// ---------------------------------------------------------------------------------------------
// Names of users and studies

// Whether a character may go into the name of a user or a study: a letter or combining mark of
// any script, a decimal digit, a blank, a hyphen ("-", U+2010) or an apostrophe ("'", U+2019).
// Never "(", "/", a backslash, a control character or any other sign, so a user's name can name
// only its own tables inside the data folder.
bool IsNameCharacter(char32_t c);
// True when every character of the text may go into a name; a lone surrogate may not.
bool IsNameText(QStringView text);
// The text without the characters that may not go into a name.
QString NameCharactersOnly(QStringView text);
