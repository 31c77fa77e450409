#pragma once

#include "Engine.h"
#include "General.h"
#include "Month.h"
#include "SessionOwner.h"
#include "StoreOwner.h"
#include "Totals.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class TBaseDay;
class TDayData;
class TMonthData;
class TStudyData;
class TUserData;
struct TStudy;

// One open user: the connection to the data folder, the four table wrappers, the month shown and
// the range of months chosen. Every change a person makes to the user's records goes through
// here, and each is announced by a signal, so the views only read the session and refresh on its
// signals. Holds no widget; what must be asked of the person goes to its TSessionOwner.
class TUserSession : public QObject, public TStoreOwner {
  Q_OBJECT
public:
  TUserSession(const QString &userName, const QString &dataFolder, TSessionOwner &owner,
               QObject *parent = nullptr);
  ~TUserSession() override;

  // Reads the user record; refuses data of a newer version and asks for the password before
  // anything is written or maintained; then runs the scans and the compaction (Ctrl or Alt held
  // at opening), loads the studies, shows this month and applies the last range kind. True when
  // the user is open.
  bool Open(bool ctrlHeld, bool altHeld);
  bool IsOpen() const { return m_open && !m_failed; }
  bool Unlocked() const { return m_unlocked; }

  TDayData &DayData() { return *m_dayData; }
  TMonthData &MonthData() { return *m_monthData; }
  TStudyData &StudyData() { return *m_studyData; }
  TUserData &UserData() { return *m_userData; }
  const TDayData &DayData() const { return *m_dayData; }
  const TMonthData &MonthData() const { return *m_monthData; }
  const TStudyData &StudyData() const { return *m_studyData; }

  // The month shown; the zero month before the first one.
  TMonth Shown() const { return m_shown; }
  // The range of the review and chart.
  TMonthRange Range() const { return m_range; }

  // Stores the shown month's record (its notes) and loads the month, announcing monthShown. A
  // month already shown is loaded afresh.
  void ShowMonth(const TMonth &month);
  // The month a jump kind leads to; nothing for a recorded month while nothing is recorded.
  std::optional<TMonth> JumpTarget(TJumpKind kind);
  // The first and last months with a day recorded; nothing when there is none.
  std::optional<TMonthRange> RecordedSpan();

  // The side panels of the shown month: totals, partial hour, goal. Empty after a failure.
  QString TotalsPanel();
  TPartialHourPanel PartialHourPanel();
  QString GoalPanel();

  // Writes the day of `date`, which need not be in the shown month. True when written.
  bool SaveDay(const QDate &date, const TBaseDay &record);
  // The goal of a month; another month than the one shown is read, changed and written on its own.
  bool SetGoal(const TMonth &month, int goal);
  // Moves the previous month's leftover minutes into the shown month.
  bool TransferPartialHour();
  // The shown month's notes, kept until the month is stored. Unchanged text marks nothing.
  void SetNotes(const QString &text);
  // Stores the shown month's record now. False after a failure (already reported).
  bool SaveMonth();

  // Adds a study (its ID is the table's); its position in the list, or 0 when it was not written.
  int AddStudy(const TStudy &study);
  // Rewrites the study at the position with the given texts and hidden flag; true when written.
  bool UpdateStudy(int position, const TStudy &study);

  // The bounds of a range kind; the entire history of a user with nothing recorded gives the
  // past twelve months instead. Stores the kind as the user's last range.
  void ApplyRangeKind(TRangeKind kind);
  // Moves one end of the range. The other end follows to keep the range at most 240 months; a
  // first month after the last (or a last before the first) is pulled back to the other end, and
  // false tells the caller it had to be.
  bool SetRangeFirst(const TMonth &month);
  bool SetRangeLast(const TMonth &month);
  // Calculates the range totals afresh (announcing rangeTotalsChanged).
  void RefreshRangeTotals();
  // This user's totals of another window's range, with and without its future months, leaving
  // the user's own range totals as they are. False after a failure (already reported).
  bool CalcTotalsFor(const TMonthRange &range, TTotals &rangeTotals, TTotals &rangeTotalsToDate);

  // Keeps the window that shows the session while a flow runs a dialog or another nested event
  // loop: a failure inside announces failed() at once, but the window goes only once every hold
  // has been released (released()), so nothing a dialog still uses is freed under it.
  class THold {
  public:
    explicit THold(TUserSession &session) : m_session(session) { ++m_session.m_holds; }
    ~THold() {
      if (--m_session.m_holds == 0)
        emit m_session.released();
    }
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;

  private:
    TUserSession &m_session;
  };
  bool Held() const { return m_holds > 0; }

  // TStoreOwner: what the table wrappers ask.
  QString UserName() const override { return m_userName; }
  TDbConnection &Connection() override { return m_connection; }
  bool Failed() const override { return m_failed; }
  void FailAndClose() override;
  void ShowTableError(const QString &message) override { m_owner.ShowTableError(message); }
  void ShowInformation(const QString &message) override { m_owner.ShowInformation(message); }
  void ShowProgress(const QString &text) override { m_owner.ShowProgress(text); }
  bool CtrlHeldAtOpening() const override { return m_ctrlAtOpening; }
  bool AltHeldAtOpening() const override { return m_altAtOpening; }
  TScanChoice AskScanDatabase(bool daysTicked, bool monthsTicked) override {
    return m_owner.AskScanDatabase(daysTicked, monthsTicked);
  }

signals:
  // The month's records were loaded and are now shown.
  void monthShown(const TMonth &month);
  // A day was written; views of its month and of the range read it afresh.
  void daySaved(const QDate &date);
  // The shown month's own record (goal, partial hour) changed.
  void monthRecordChanged(const TMonth &month);
  // A study was added or changed.
  void studiesChanged();
  // The range moved; its totals are calculated already.
  void rangeChanged(const TMonthRange &range);
  // The range totals were calculated afresh for records that changed within the same range.
  void rangeTotalsChanged();
  // A table failed: nothing loads or saves any more, and the window lets the user go.
  void failed();
  // The last hold went.
  void released();

private:
  // Runs a read that reports its failures as EDatabaseError; a failure is shown and fails the
  // session. True when it ran through.
  template <class F> bool Guarded(F &&read);
  void SetRange(const TMonthRange &range);
  void CalcRangeTotals();

  TSessionOwner &m_owner;
  QString m_userName;
  TDbConnection m_connection;
  std::unique_ptr<TDayData> m_dayData;
  std::unique_ptr<TMonthData> m_monthData;
  std::unique_ptr<TStudyData> m_studyData;
  std::unique_ptr<TUserData> m_userData;
  TMonth m_shown;
  TMonthRange m_range;
  bool m_ctrlAtOpening = false;
  bool m_altAtOpening = false;
  bool m_failed = false;
  bool m_open = false;
  bool m_unlocked = false;
  int m_holds = 0;
};
