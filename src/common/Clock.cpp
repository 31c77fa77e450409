/*
 * Keeps one replaceable clock function in a function-local static: Now and Today call it when set
 * and the system clock otherwise, and TClockOverride sets it for a scope.
 */
#include "Clock.h"

namespace {
std::function<QDateTime()> &ClockFunction() {
  static std::function<QDateTime()> clock;
  return clock;
}
} // namespace

QDateTime Now() {
  const auto &clock = ClockFunction();
  return clock ? clock() : QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

void SetClock(std::function<QDateTime()> clock) { ClockFunction() = std::move(clock); }

TClockOverride::TClockOverride(const QDateTime &fixed) {
  SetClock([fixed] { return fixed; });
}

// A bare day becomes noon of that day, so 15 March 2011 reads as 15 March 2011 12:00.
TClockOverride::TClockOverride(const QDate &fixedDay) : TClockOverride(QDateTime(fixedDay, QTime(12, 0))) {}

// Clears the clock rather than restoring an earlier one, so an outer override ends when a nested
// one does.
TClockOverride::~TClockOverride() { SetClock({}); }
