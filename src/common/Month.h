#pragma once

#include <QDate>
#include <compare>

// A month of the calendar: a year and a month 1 to 12. The zero month (both 0) stands for "no
// month yet". An aggregate, so {2011, 3} makes March 2011.
struct TMonth {
  int Year = 0;
  int Month = 0;

  // Months since January of the year 0: consecutive months have consecutive indexes.
  static constexpr TMonth FromIndex(int index) { return {FloorDiv(index, 12), FloorMod(index, 12) + 1}; }
  constexpr int Index() const { return Year * 12 + Month - 1; }
  // The month a date falls in; the zero month for a null date.
  static TMonth Of(const QDate &date) {
    return date.isValid() ? TMonth{date.year(), date.month()} : TMonth{};
  }

  // A real month: not the zero month, the month 1 to 12.
  constexpr bool IsValid() const { return Year != 0 && Month >= 1 && Month <= 12; }
  constexpr TMonth AddMonths(int n) const { return FromIndex(Index() + n); }
  QDate FirstDay() const { return QDate(Year, Month, 1); }
  QDate LastDay() const { return QDate(Year, Month, FirstDay().daysInMonth()); }
  // The date of day `day` of this month; null when the month has no such day.
  QDate Day(int day) const { return QDate(Year, Month, day); }
  int DaysInMonth() const { return FirstDay().daysInMonth(); }

  // Year first, then month: the calendar's order.
  friend constexpr auto operator<=>(const TMonth &, const TMonth &) = default;

private:
  static constexpr int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
  static constexpr int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }
};

// A first and a last month, both included. {2010, 9, 2011, 8} makes a service year.
struct TMonthRange {
  TMonth First;
  TMonth Last;

  // Months in the range, both ends counted; 0 when the last month comes before the first.
  constexpr int Count() const { return Last < First ? 0 : Last.Index() - First.Index() + 1; }
  constexpr bool Contains(const TMonth &month) const { return First <= month && month <= Last; }
  // The range of a single month.
  static constexpr TMonthRange Single(const TMonth &month) { return {month, month}; }

  friend constexpr bool operator==(const TMonthRange &, const TMonthRange &) = default;
};
