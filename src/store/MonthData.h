#pragma once

#include "BaseData.h"
#include "Totals.h"

#include <QString>

class TDayData;

// The Months table: rollover minutes, goal and notes of the shown month. A row exists only for a
// month with something to keep, and always for the current month once it has been shown.
class TMonthData : public TBaseData {
public:
  // Links itself to the day records of the same window, whose totals need the rollovers.
  TMonthData(TStoreOwner &owner, TDayData &dayData);
  ~TMonthData() override;

  TDayData &DayData;
  // The month whose record the fields hold; the zero month before the first load.
  TMonth LoadedMonth;
  qint32 Rollover = 0; // minutes moved in (positive) or out to the next month (negative)
  QString Notes;
  qint32 Goal = 0; // whole hours; 0 = none

  void Clear();
  // Reads the month; a current month without a row takes the previous month's goal.
  void Load(const TMonth &month);
  // Writes the fields as the month's record, or removes its row when there is nothing to keep.
  void Save(const TMonth &month);
  // Nothing to keep for the month: the fields are empty and it is not the current month.
  bool IsEmpty(const TMonth &month) const;
  // rollovers[i] := the Rollover of the i-th month of the range; the caller zeroes the array.
  // Failures reach the caller as EDatabaseError.
  void LoadRollovers(const TMonthRange &range, TRollovers &rollovers);
  int RemoveDuplicates() override;

  // The minutes past the whole hours of the month before this one, 0 to 59.
  qint32 LeftoverMinutes(const TMonth &month);
  // The partial-hour panel of the loaded month: its text and whether it shows at all.
  TPartialHourPanel ShowPartialHourPanel(const TMonth &month);
  // Moves the previous month's leftover minutes into the month, whose record the fields hold;
  // both rows are written in one transaction.
  void TransferMinutes(const TMonth &month);
  // The goal panel; reads the month's totals (DayData.MonthTotals) and its days, so both must be
  // of this month.
  QString ShowGoalPanel(const TMonth &month);

private:
  static bool IsCurrentMonth(const TMonth &month);
  // Writes or removes the month's row on an open table.
  void WriteMonth(TDbTable &table, const TMonth &month);
};
