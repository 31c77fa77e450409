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
  qint32 Rollover = 0; // minutes moved in (positive) or out to the next month (negative)
  QString Notes;
  qint32 Goal = 0; // whole hours; 0 = none

  void Clear();
  // Reads the shown month; a current month without a row takes the previous month's goal.
  void Load();
  // Writes the shown month, or removes its row when there is nothing to keep.
  void Save();
  // Nothing to keep, and not the current month.
  bool IsEmpty() const;
  // rollovers[i] := the Rollover of the i-th month of the range; the caller zeroes the array.
  // Failures reach the caller as EDatabaseError.
  void LoadRollovers(int firstYear, int firstMonth, int lastYear, int lastMonth, TRollovers &rollovers);
  int RemoveDuplicates() override;

  // The minutes past the whole hours of the month before the shown one, 0 to 59.
  qint32 LeftoverMinutes();
  // The partial-hour panel: its text and whether it shows at all.
  TPartialHourPanel ShowPartialHourPanel();
  // Moves the previous month's leftover minutes into the shown month; both rows are written in
  // one transaction.
  void TransferMinutes();
  // The goal panel; reads the shown month's totals, so they must be calculated first.
  QString ShowGoalPanel();

private:
  bool ShownMonth(int &year, int &month) const;
  bool IsCurrentMonth() const;
  // Writes or removes the shown month's row on an open table.
  void WriteShownMonth(TDbTable &table, const QDate &monthStart);
};
