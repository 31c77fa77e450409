#pragma once

#include "BaseData.h"
#include "RecordedSpan.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

class TDayData;

// A fixed array indexed from 1, as the records of a month are numbered by day and the months of
// a range by their position in it.
template <class T, int N> class TOneBased {
public:
  T &operator[](int i) {
    Q_ASSERT(i >= 1 && i <= N);
    return m_items[static_cast<size_t>(i - 1)];
  }
  const T &operator[](int i) const {
    Q_ASSERT(i >= 1 && i <= N);
    return m_items[static_cast<size_t>(i - 1)];
  }
  static constexpr int size() { return N; }
  auto begin() { return m_items.begin(); }
  auto end() { return m_items.end(); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

private:
  std::array<T, N> m_items{};
};

// What is recorded for a day, and what a month total adds up: time, eight counts and the studies
// held, as the IDs each followed by "|".
class TBaseDay {
public:
  TBaseDay() = default;
  TBaseDay(const TBaseDay &) = default;
  TBaseDay &operator=(const TBaseDay &) = default;
  virtual ~TBaseDay() = default;

  virtual void Clear();

  bool IsEmpty() const;
  bool HasTime() const;
  bool HasUntimedActivity() const;

  qint32 Hours = 0;
  qint32 Minutes = 0;
  qint32 Magazines = 0;
  qint32 Books = 0;
  qint32 Brochures = 0;
  qint32 Subscriptions = 0;
  qint32 ReturnVisits = 0;
  qint32 Tracts = 0;
  qint32 Miscellaneous = 0;
  qint32 VideoShowings = 0;
  QString Studies;
  TDayData *DayData = nullptr; // the wrapper holding the record; not owned
};

// One day of the shown month.
class TDay : public TBaseDay {};

// ---------------------------------------------------------------------------------------------

class TMonthData;
class TStudyData;
class TStoreTree;
class TTotals;
struct TMonthSums;
struct TTreeNode;

// The Days table: the days of the shown month, one row per day that has any entry.
class TDayData : public TBaseData, public TRecordedSpanSource {
public:
  explicit TDayData(TStoreOwner &owner);
  ~TDayData() override;

  // Days[d] is day d of LoadedMonth; days past the month's end stay cleared.
  TOneBased<TDay, 31> Days;
  // The month whose days Days holds; the zero month before the first load.
  TMonth LoadedMonth;
  // The shown month (future included), the range of the review and chart with its future months,
  // and the same range without them.
  std::unique_ptr<TTotals> MonthTotals;
  std::unique_ptr<TTotals> RangeTotals;
  std::unique_ptr<TTotals> RangeTotalsToDate;
  // The month records of the same window, whose rollovers enter the totals. Set by TMonthData.
  TMonthData *MonthData = nullptr;

  void ClearDays();
  // Reads the month's rows into Days.
  void LoadDays(const TMonth &month);
  // Writes the record under its date; an empty record removes the row. A date of LoadedMonth
  // updates its entry in Days as well.
  void SaveDay(const QDate &date, const TBaseDay &record);
  // Deletes every row whose date repeats an earlier one, keeping the one written last.
  int RemoveDuplicates() override;
  // The first and last months with a row; nothing when there is none, or when the table cannot
  // be read (reported like every read).
  std::optional<TMonthRange> GetRecordedSpan() override;
  // Fills a study node of the manage tree with the dates the study was held, newest first. The
  // node's first child is the placeholder; a study held on no day loses its children.
  void ListStudyDates(TStoreTree &tree, TTreeNode *node, const TStudyData &studies);

  // Totals of a range of at most 240 months from the Days and Months tables: one aggregate query
  // over each. A table that cannot be read, or holds numbers outside what the program writes,
  // is reported as a read failure (message, FailAndClose) and leaves the totals empty.
  void CalcTotals(TTotals &totals, const TMonthRange &range, bool includeFuture);
  // MonthTotals of the month; a zero month resets them.
  void CalcMonthTotals(const TMonth &month);
  // RangeTotals and RangeTotalsToDate of the range.
  void CalcRangeTotals(const TMonthRange &range);
  // Totals the month and returns the text of the totals panel.
  QString ShowTotalsPanel(const TMonth &month);

private:
  // The month sums of the Days table and the rollovers of the Months table for a range; false,
  // after reporting the failure, when either cannot be read.
  bool ReadRange(const TMonthRange &range, QList<TMonthSums> &sums, std::array<qint32, 240> &rollovers);
};

// Whether "|" + key or a text starting with key holds the study: key is the ID followed by "|".
bool StudiesTextHolds(const QString &studies, int id);

// Deletes the rows of a date-keyed table (Days, Months) whose Date repeats an earlier one and
// returns how many went. For each date the row written last survives (the first the table gives
// when it has no Modified column); rows without a date go too. Any failure gives 0.
int RemoveDuplicateDates(TBaseData &data);
