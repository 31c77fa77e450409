// Rebuilding the range views of a user window that charts five users of 30 years each over 240
// months: this user's range totals, the four others' totals of the same range, the chart's five
// lines and side panels, and the review table. The floor beside it is the store's least cost for
// the same totals: the raw aggregate query over each user's Days table, twice per user (with and
// without the future months), on connections already open.

#include "Clock.h"
#include "DayData.h"
#include "RangeChart.h"
#include "RangeViews.h"
#include "UserSession.h"
#include "generate_data.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// Times the range views of a user window over 240 months against the bare SQL they rest on, on
// five users of 30 years generated into a temporary folder in main before any benchmark runs.
// BM_RefreshRangeViews opens all five users and redoes the totals, chart, panels and review each
// iteration; BM_RangeViewsFromTotals times only the drawing from totals worked out once;
// BM_RefreshRangeViewsFloor runs the aggregate query directly on each Days file. Check and
// TQuietOwner stop the process on the first failure, so a broken data set never yields timings.
void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
  }
}

// Static so the generated folder and user names outlive main's setup and are shared by every
// benchmark.
struct TData {
  QTemporaryDir Folder;
  QStringList Users;
};
TData &Data() {
  static TData data;
  return data;
}

// The user window's side of a session: nothing is asked, failures stop the run.
class TQuietOwner : public TSessionOwner {
public:
  // Exits instead of carrying on, so a table error cannot be timed as if the work had been done.
  void ShowTableError(const QString &message) override {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
  }
  void ShowInformation(const QString &) override {}
  void ShowProgress(const QString &) override {}
  TScanChoice AskScanDatabase(bool, bool) override { return {}; }
  void ShowNewerVersion(const QString &) override {}
  // Answers yes to any password question so opening never waits.
  bool AskPassword(const QString &, const QString &) override { return true; }
};

// Both ends count: months = 240 starts 239 months before the current month.
TMonthRange LastMonths(int months) {
  const TMonth now = TMonth::Of(Today());
  return {now.AddMonths(-(months - 1)), now};
}

void BM_RefreshRangeViews(benchmark::State &state) {
  TQuietOwner owner;
  // All sessions are opened before timing starts; the first user is the one whose window is
  // rebuilt.
  std::vector<std::unique_ptr<TUserSession>> sessions;
  for (const QString &user : std::as_const(Data().Users)) {
    sessions.push_back(std::make_unique<TUserSession>(user, Data().Folder.path(), owner));
    Check(sessions.back()->Open(false, false), "opening a user failed");
  }
  TUserSession &self = *sessions.front();
  self.SetRangeFirst(LastMonths(240).First);
  self.SetRangeLast(LastMonths(240).Last);
  Check(self.Range().Count() == 240, "the range is not 240 months");
  TRangeChart chart;
  chart.resize(900, 600);
  QTextDocument review;
  // Two totals per other user (whole range and to date), sized once before the loop so the
  // pointers placed into users stay valid; four others give eight slots.
  std::vector<TTotals> others(2 * (sessions.size() - 1));
  for (auto _ : state) {
    self.RefreshRangeTotals();
    TDayData &days = self.DayData();
    QList<TChartUser> users{{self.UserName(), days.RangeTotals.get(), days.RangeTotalsToDate.get()}};
    // Each other user's totals are worked out over self's range, so all five lines share the same
    // months.
    for (size_t i = 1; i < sessions.size(); ++i) {
      TTotals &all = others[2 * (i - 1)], &toDate = others[2 * (i - 1) + 1];
      sessions[i]->CalcTotalsFor(self.Range(), all, toDate);
      users.append({sessions[i]->UserName(), &all, &toDate});
    }
    const QList<TChartSlot> charted = chart.Fill(TChartDisplay::Hours, users);
    benchmark::DoNotOptimize(MonthsShownPanelText(days.RangeTotals->Count));
    benchmark::DoNotOptimize(TotalPanelText(TChartDisplay::Hours, charted));
    benchmark::DoNotOptimize(AveragePanelText(TChartDisplay::Hours, charted, days.RangeTotalsToDate->Count,
                                              days.RangeTotals->FutureMonths));
    FillReviewDocument(review, {self.UserName(), QStringLiteral("240 Months Shown")}, *days.RangeTotals,
                       *days.RangeTotalsToDate, 96.0 / 72.0);
    benchmark::DoNotOptimize(review.blockCount());
  }
  state.counters["series"] = double(chart.Series().size());
}
BENCHMARK(BM_RefreshRangeViews)->Unit(benchmark::kMillisecond);

// The views alone, from totals already worked out: five lines of 240 points with their panels,
// and the review of 240 months.
void BM_RangeViewsFromTotals(benchmark::State &state) {
  TQuietOwner owner;
  TUserSession self(Data().Users.first(), Data().Folder.path(), owner);
  Check(self.Open(false, false), "opening a user failed");
  self.SetRangeFirst(LastMonths(240).First);
  self.SetRangeLast(LastMonths(240).Last);
  TDayData &days = self.DayData();
  QList<TChartUser> users;
  // The same totals fill every series up to MaxSeries, so the chart is at its fullest without
  // working out other users.
  for (int i = 0; i < TRangeChart::MaxSeries; ++i)
    users.append({QStringLiteral("User %1").arg(i), days.RangeTotals.get(), days.RangeTotalsToDate.get()});
  TRangeChart chart;
  chart.resize(900, 600);
  QTextDocument review;
  for (auto _ : state) {
    const QList<TChartSlot> charted = chart.Fill(TChartDisplay::Hours, users);
    benchmark::DoNotOptimize(TotalPanelText(TChartDisplay::Hours, charted));
    FillReviewDocument(review, {self.UserName(), QStringLiteral("240 Months Shown")}, *days.RangeTotals,
                       *days.RangeTotalsToDate, 96.0 / 72.0);
    benchmark::DoNotOptimize(review.blockCount());
  }
}
BENCHMARK(BM_RangeViewsFromTotals)->Unit(benchmark::kMillisecond);

void BM_RefreshRangeViewsFloor(benchmark::State &state) {
  const TMonthRange range = LastMonths(240);
  // firstText is the first day of the first month and lastText the last day of the current month,
  // so BETWEEN covers the whole range.
  const QByteArray firstText = QDate(range.First.Year, range.First.Month, 1).toString(Qt::ISODate).toUtf8();
  const QByteArray lastText =
      QDate(range.Last.Year, range.Last.Month, 1).addMonths(1).addDays(-1).toString(Qt::ISODate).toUtf8();
  std::vector<sqlite3 *> dbs;
  std::vector<sqlite3_stmt *> stmts;
  for (const QString &user : std::as_const(Data().Users)) {
    const QString file = QDir(Data().Folder.path()).filePath(user + QStringLiteral(" (Days).adt"));
    sqlite3 *db = nullptr;
    // Opened read-only and prepared once, so only the queries are timed.
    Check(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
          "opening a Days file failed");
    sqlite3_stmt *stmt = nullptr;
    Check(
        sqlite3_prepare_v2(db,
                           "SELECT substr(Date, 1, 7), SUM(Hours), SUM(Minutes), SUM(Magazines), SUM(Books), "
                           "SUM(Brochures), SUM(Subscriptions), SUM(ReturnVisits), SUM(Tracts), "
                           "SUM(Miscellaneous), SUM(VideoShowings), group_concat(Studies, '') FROM \"Days\" "
                           "WHERE Date BETWEEN ?1 AND ?2 GROUP BY 1",
                           -1, &stmt, nullptr) == SQLITE_OK,
        "preparing the floor query failed");
    dbs.push_back(db);
    stmts.push_back(stmt);
  }
  for (auto _ : state) {
    for (sqlite3_stmt *stmt : stmts) {
      // Two identical passes per user, one for each of the two totals each user gets in
      // BM_RefreshRangeViews.
      for (int pass = 0; pass < 2; ++pass) {
        sqlite3_bind_text(stmt, 1, firstText.constData(), int(firstText.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, lastText.constData(), int(lastText.size()), SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW)
          benchmark::DoNotOptimize(sqlite3_column_text(stmt, 11));
        sqlite3_reset(stmt);
      }
    }
  }
  for (sqlite3_stmt *stmt : stmts)
    sqlite3_finalize(stmt);
  for (sqlite3 *db : dbs)
    sqlite3_close(db);
}
BENCHMARK(BM_RefreshRangeViewsFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  // Keeps a platform the caller set and otherwise uses offscreen, so the run needs no display.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Check(Data().Folder.isValid(), "no temp folder");
  // Five users of 30 years; anything other than five names ends the run before any benchmark.
  Data().Users = GenerateData(Data().Folder.path(), 5, 30);
  Check(Data().Users.size() == 5, "generating the data set failed");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
