#pragma once

#include "DayData.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// The total of one month of a range, or the grand total of the range.
class TTotal : public TBaseDay {
public:
  void Clear() override;

  QDate MonthStart;           // first day of the month; null in the grand total
  qint32 StudiesSum = 0;      // grand total only: the months' distinct studies added up
  qint32 DistinctStudies = 0; // different studies among the Studies entries
};

// Month totals of a range of up to 240 months and their grand total. Months after Count (the
// future months of a range totalled without them) hold nothing worth reading.
class TTotals {
public:
  static constexpr int MaxMonths = 240;

  explicit TTotals(TDayData *dayData = nullptr);

  void Reset();

  TOneBased<TTotal, MaxMonths> Months;
  TTotal Grand;
  qint32 Count = 0;
  qint32 FutureMonths = 0;
  TMonthRange Range;
};

// One month's sums as read from the tables, before its rollover is applied and its minutes are
// carried. Index 0 is the first month of the range.
struct TMonthSums : TBaseDay {
  int Index = 0;
};

// The rollovers of a range by month index from its first month.
using TRollovers = std::array<qint32, TTotals::MaxMonths>;

// The months of a range that totals hold: all of them, or the newest 240 of a longer range.
TMonthRange KeptRange(const TMonthRange &range);

// Fills totals for a range from the month sums of the Days table and the rollovers of the Months
// table. The range bounds and `today` decide Count and FutureMonths. Of a range longer than 240
// months the newest are kept (KeptRange), and the sums' indexes and the rollovers count from the
// first kept month. Kept apart from the tables so the arithmetic can be checked on its own.
void FillTotals(TTotals &totals, const TMonthRange &range, bool includeFuture, const QDate &today,
                const QList<TMonthSums> &sums, const TRollovers &rollovers);

// Adds minutes to hours so that the minutes end up 0 to 59; negative minutes borrow from the
// hours (2:10 with -30 minutes gives 1:40).
void CarryMinutes(qint32 &hours, qint32 &minutes);

// The texts of the three side panels of the calendar tab.
QString TotalsPanelText(const TTotal &month);

struct TPartialHourPanel {
  bool Visible = false;
  QString Text;
};
// rollover: the shown month's Rollover; leftover: the minutes that could still move in (only
// ever above 0 for the current month).
TPartialHourPanel PartialHourPanelText(qint32 rollover, qint32 leftover);

// goal in whole hours; hours and minutes of the month's total. remainingDays only for the current
// month: the days after today, and today while nothing is recorded for it.
QString GoalPanelText(qint32 goal, qint32 hours, qint32 minutes, std::optional<int> remainingDays);

// The calendar's hint for a day: the items one per line, "|", the same items joined by ", ".
QString DaySummary(const TBaseDay &day);

// Nothing that goes on the Service Report (tracts and miscellaneous do not count; minutes only
// when partial hours are shown).
bool IsReportEmpty(const TTotal &total);
bool HasNoStudies(const TTotal &total);
