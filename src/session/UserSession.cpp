/*
 * Builds the four table wrappers over one data-folder connection and drives them for one open
 * user. The wrappers report failures by calling FailAndClose rather than throwing, so almost every
 * step checks m_failed right after a wrapper call and stops there. Reads that can throw
 * EDatabaseError go through Guarded instead. Open must succeed before the month and range methods
 * mean anything, and once the session has failed every method returns early without touching a
 * table. Signals go out only after a change has been stored.
 */
#include "UserSession.h"

#include "Clock.h"
#include "DataClass.h"
#include "Version.h"

TUserSession::TUserSession(const QString &userName, const QString &dataFolder, TSessionOwner &owner,
                           QObject *parent)
    : QObject(parent), m_owner(owner), m_userName(userName), m_connection(dataFolder),
      m_dayData(std::make_unique<TDayData>(*this)),
      m_monthData(std::make_unique<TMonthData>(*this, *m_dayData)),
      m_studyData(std::make_unique<TStudyData>(*this)), m_userData(std::make_unique<TUserData>(*this)) {
  m_userData->SetMaintenanceTables(m_dayData.get(), m_monthData.get(), m_studyData.get());
}

TUserSession::~TUserSession() {
  m_userData.reset();
  m_studyData.reset();
  // The month records point at the day records, so they go first.
  m_monthData.reset();
  m_dayData.reset();
}

// A read can fail in two ways: a wrapper calls FailAndClose without throwing, which is why the
// result is !m_failed rather than plain true, or it throws, which is turned into a Read failure of
// the day table.
template <class F> bool TUserSession::Guarded(F &&read) {
  if (m_failed)
    return false;
  try {
    read();
    return !m_failed;
  } catch (const EDatabaseError &) {
    // The reads that throw are the day records' and the totals over them.
    m_dayData->Fail(TTableError::Read);
    return false;
  }
}

void TUserSession::FailAndClose() {
  // Idempotent, so failed() is emitted at most once however many wrappers report.
  if (m_failed)
    return;
  m_failed = true;
  emit failed();
}

// ---------------------------------------------------------------------------------------------
// Opening

bool TUserSession::Open(bool ctrlHeld, bool altHeld) {
  // A second call neither reopens nor asks again; it only reports the current state.
  if (m_open || m_failed)
    return IsOpen();
  m_ctrlAtOpening = ctrlHeld;
  m_altAtOpening = altHeld;
  m_userData->LoadRecord();
  if (m_failed)
    return false;
  // Nothing is written or maintained before these two: data of a newer version stays as that
  // version left it, and a locked user's tables are not touched for a stranger.
  if (CompareVersions(m_userData->AppVer, GetFileVersionText()) == 2) {
    m_owner.ShowNewerVersion(m_userData->AppVer);
    return false;
  }
  // The password is asked only when a digest is stored; an empty Auth unlocks at once.
  m_unlocked = m_userData->Auth.isEmpty() || m_owner.AskPassword(m_userName, m_userData->Auth);
  if (!m_unlocked)
    return false;
  // The scan runs before the compaction and the studies load after both; each later step is
  // skipped once an earlier one has failed.
  m_userData->ScanDatabase();
  if (!m_failed)
    m_userData->CompactDatabase();
  if (!m_failed)
    m_studyData->Load();
  if (m_failed)
    return false;
  m_open = true;
  // Before this call m_shown is invalid, so the SaveMonth inside ShowMonth stores nothing and
  // succeeds.
  ShowMonth(TMonth::Of(Today()));
  ApplyRangeKind(m_userData->LastRange);
  return IsOpen();
}

// ---------------------------------------------------------------------------------------------
// The shown month

void TUserSession::ShowMonth(const TMonth &month) {
  if (m_failed || !month.IsValid())
    return;
  // The outgoing month's typed notes are stored first; if that save fails, the old month stays
  // shown.
  if (!SaveMonth())
    return;
  m_monthData->Load(month);
  if (m_failed)
    return;
  m_dayData->LoadDays(month);
  if (m_failed)
    return;
  // m_shown moves only after both loads succeed, so a failed load never leaves it naming a month
  // whose data was not read.
  m_shown = month;
  emit monthShown(month);
}

std::optional<TMonthRange> TUserSession::RecordedSpan() {
  std::optional<TMonthRange> span;
  Guarded([&] { span = m_dayData->GetRecordedSpan(); });
  return span;
}

std::optional<TMonth> TUserSession::JumpTarget(TJumpKind kind) {
  const TMonth today = TMonth::Of(Today());
  switch (kind) {
  case jkThisMonth:
    return today;
  case jkNextMonth:
    return today.AddMonths(1);
  case jkLastMonth:
    return today.AddMonths(-1);
  case jkFirstRecordedMonth:
  case jkLastRecordedMonth: {
    const std::optional<TMonthRange> span = RecordedSpan();
    // A failed read leaves span empty; m_failed tells a failure apart from having no records.
    if (m_failed || !span)
      return std::nullopt;
    return kind == jkFirstRecordedMonth ? span->First : span->Last;
  }
  default:
    return std::nullopt;
  }
}

QString TUserSession::TotalsPanel() {
  QString text;
  Guarded([&] { text = m_dayData->ShowTotalsPanel(m_shown); });
  return text;
}

TPartialHourPanel TUserSession::PartialHourPanel() {
  TPartialHourPanel panel;
  Guarded([&] { panel = m_monthData->ShowPartialHourPanel(m_shown); });
  return panel;
}

QString TUserSession::GoalPanel() {
  QString text;
  // The goal panel reads the month's totals, which the totals panel calculates.
  Guarded([&] {
    m_dayData->CalcMonthTotals(m_shown);
    text = m_monthData->ShowGoalPanel(m_shown);
  });
  return text;
}

bool TUserSession::SaveMonth() {
  if (m_failed)
    return false;
  // With no month shown yet there is nothing to store, which counts as success.
  if (!m_shown.IsValid())
    return true;
  m_monthData->Save(m_shown);
  return !m_failed;
}

void TUserSession::SetNotes(const QString &text) {
  m_monthData->Notes = text;
}

// ---------------------------------------------------------------------------------------------
// Changes to the records

bool TUserSession::SaveDay(const QDate &date, const TBaseDay &record) {
  if (m_failed || !date.isValid())
    return false;
  m_dayData->SaveDay(date, record);
  if (m_failed)
    return false;
  emit daySaved(date);
  // The range totals are recalculated only when the saved day falls inside the chosen range.
  if (m_range.Contains(TMonth::Of(date))) {
    CalcRangeTotals();
    if (!m_failed)
      emit rangeTotalsChanged();
  }
  return !m_failed;
}

bool TUserSession::SetGoal(const TMonth &month, int goal) {
  if (m_failed || !month.IsValid())
    return false;
  if (month == m_shown) {
    m_monthData->Goal = goal;
    m_monthData->Save(month);
  } else {
    // Another month than the one shown: its record is read, changed and written, and the shown
    // month's fields (with whatever is typed in its notes) come back as they were.
    TMonthData &data = *m_monthData;
    const TMonth loaded = data.LoadedMonth;
    const qint32 rollover = data.Rollover, shownGoal = data.Goal;
    const QString notes = data.Notes;
    data.Load(month);
    if (!m_failed) {
      data.Goal = goal;
      data.Save(month);
    }
    // These fields are restored even when the load or save failed, so the shown month's state is
    // never replaced by the other month's.
    data.LoadedMonth = loaded;
    data.Rollover = rollover;
    data.Goal = shownGoal;
    data.Notes = notes;
  }
  if (m_failed)
    return false;
  emit monthRecordChanged(month);
  return true;
}

bool TUserSession::TransferPartialHour() {
  if (m_failed || !m_shown.IsValid())
    return false;
  m_monthData->TransferMinutes(m_shown);
  if (m_failed)
    return false;
  emit monthRecordChanged(m_shown);
  CalcRangeTotals();
  if (!m_failed)
    emit rangeTotalsChanged();
  return !m_failed;
}

int TUserSession::AddStudy(const TStudy &study) {
  if (m_failed)
    return 0;
  const int position = m_studyData->Add(study);
  // A position of 0 means the study was not written, so no signal goes out.
  if (position > 0)
    emit studiesChanged();
  return position;
}

bool TUserSession::UpdateStudy(int position, const TStudy &study) {
  if (m_failed || !m_studyData->Update(position, study))
    return false;
  emit studiesChanged();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The range

void TUserSession::CalcRangeTotals() {
  // Before any range has been set, First is invalid and nothing is calculated.
  if (!m_range.First.IsValid())
    return;
  m_owner.ShowProgress(tr("Generating reports..."));
  Guarded([&] { m_dayData->CalcRangeTotals(m_range); });
}

bool TUserSession::CalcTotalsFor(const TMonthRange &range, TTotals &rangeTotals, TTotals &rangeTotalsToDate) {
  if (m_failed || !range.First.IsValid())
    return false;
  return Guarded([&] {
    m_dayData->CalcTotals(rangeTotals, range, true);
    m_dayData->CalcTotals(rangeTotalsToDate, range, false);
  });
}

void TUserSession::SetRange(const TMonthRange &range) {
  m_range = range;
  CalcRangeTotals();
  if (!m_failed)
    emit rangeChanged(m_range);
}

void TUserSession::ApplyRangeKind(TRangeKind kind) {
  if (m_failed)
    return;
  std::optional<TMonthRange> range;
  // False here means the failure was already shown and the session has failed.
  if (!Guarded([&] { range = GetRangeBounds(kind, m_dayData.get()); }))
    return;
  if (!range) {
    // Nothing recorded yet: the entire history would be no months at all.
    kind = rkPastTwelveMonths;
    // The past-twelve-months bounds are asked for without the day table.
    range = GetRangeBounds(kind, nullptr);
  }
  m_userData->LastRange = kind;
  // The kind is stored before the totals are calculated; a failed store leaves the range as it
  // was.
  m_userData->Save();
  if (!m_failed)
    SetRange(*range);
}

bool TUserSession::SetRangeFirst(const TMonth &month) {
  if (m_failed)
    return false;
  TMonthRange range{month, m_range.Last};
  bool kept = true;
  // For example, with a range of Mar–Jun, moving First to Aug gives Jun–Jun and returns false.
  if (range.Last < range.First) {
    range.First = range.Last;
    kept = false;
  } else if (range.Count() > MaxRangeMonths) {
    // With a cap of 240 months, a First of Jan 2000 and a Last of Dec 2030 (372 months) become Jan
    // 2000 to Dec 2019.
    range.Last = range.First.AddMonths(MaxRangeMonths - 1);
  }
  SetRange(range);
  return kept;
}

bool TUserSession::SetRangeLast(const TMonth &month) {
  if (m_failed)
    return false;
  TMonthRange range{m_range.First, month};
  bool kept = true;
  if (range.Last < range.First) {
    range.Last = range.First;
    kept = false;
  } else if (range.Count() > MaxRangeMonths) {
    // Counts back from the kept Last: a Last of Dec 2019 gives a First of Jan 2000, which is 240
    // months inclusive.
    range.First = range.Last.AddMonths(1 - MaxRangeMonths);
  }
  SetRange(range);
  return kept;
}

void TUserSession::RefreshRangeTotals() {
  if (m_failed)
    return;
  // Used when records changed within the same range, so rangeTotalsChanged is emitted rather than
  // rangeChanged.
  CalcRangeTotals();
  if (!m_failed)
    emit rangeTotalsChanged();
}
