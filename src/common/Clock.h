#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// Every "today" and "now" in the program reads these two functions, so tests can fix the
// moment ("on 15 March 2011 ...") without touching the system clock.
QDateTime Now();
QDate Today();

// Replaces the clock until the next call; an empty function restores the system clock.
void SetClock(std::function<QDateTime()> clock);

// Sets the clock for the scope of a test and restores the system clock afterwards.
class TClockOverride {
public:
  explicit TClockOverride(const QDateTime &fixed);
  explicit TClockOverride(const QDate &fixedDay);
  ~TClockOverride();
  TClockOverride(const TClockOverride &) = delete;
  TClockOverride &operator=(const TClockOverride &) = delete;
};
