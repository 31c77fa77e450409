// What a user waits for after confirming the day dialog: the day written, the month's panels
// totalled again and the range totalled again, on a user with 30 years of records. The range is
// the past twelve months (the usual one) or 240 months (the whole history). The floor beside it
// is the same database work as bare SQL on open connections: one UPDATE of the day's row, one
// aggregate query over the month and one over the range.

#include "Clock.h"
#include "DataClass.h"
#include "bench_data.h"

#include <QDir>
#include <sqlite3.h>

namespace {

// The records of an open user window showing this month, with a range of `months` months
// ending this month.
struct TOpenUser {
  TBatchOwner Owner{Data().Folder.path(), Data().User};
  TDayData Days{Owner};
  TMonthData Months{Owner, Days};
  TStudyData Studies{Owner};
  TMonth Shown = TMonth::Of(Today());
  TMonthRange Range;

  explicit TOpenUser(int months) : Range{Shown.AddMonths(-(months - 1)), Shown} {
    Studies.Load();
    Months.Load(Shown);
    Days.LoadDays(Shown);
    Check(!Owner.Failed(), "opening the user failed");
  }
};

void BM_DayEditAfterOK(benchmark::State &state) {
  TOpenUser user(int(state.range(0)));
  const int d = 1;
  TDay &day = user.Days.Days[d];
  qint64 checksum = 0;
  for (auto _ : state) {
    // The dialog's values, a little different each time so every save writes.
    day.Hours = 1 + (day.Hours % 8);
    day.Minutes = 15;
    day.Magazines = (day.Magazines + 1) % 10;
    user.Days.SaveDay(user.Shown.Day(d), day);
    // The month views: totals, partial hour and goal panels.
    const QString totals = user.Days.ShowTotalsPanel(user.Shown);
    const TPartialHourPanel partial = user.Months.ShowPartialHourPanel(user.Shown);
    const QString goal = user.Months.ShowGoalPanel(user.Shown);
    // The range views' totals.
    user.Days.CalcRangeTotals(user.Range);
    checksum += totals.size() + partial.Text.size() + goal.size() + user.Days.RangeTotals->Grand.Hours;
  }
  benchmark::DoNotOptimize(checksum);
  Check(!user.Owner.Failed(), "the day edit failed");
  state.counters["range_hours"] = user.Days.RangeTotals->Grand.Hours;
}
BENCHMARK(BM_DayEditAfterOK)->Arg(12)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_DayEditAfterOKFloor(benchmark::State &state) {
  const int months = int(state.range(0));
  const QDate today = Today();
  const QDate monthStart(today.year(), today.month(), 1);
  const QByteArray dayText = monthStart.toString(Qt::ISODate).toUtf8();
  const QByteArray monthEnd = monthStart.addMonths(1).addDays(-1).toString(Qt::ISODate).toUtf8();
  const QByteArray rangeStart = monthStart.addMonths(-(months - 1)).toString(Qt::ISODate).toUtf8();
  const QString file = QDir(Data().Folder.path()).filePath(Data().User + QStringLiteral(" (Days).adt"));

  sqlite3 *db = nullptr;
  Check(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
        "opening the Days file failed");
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  sqlite3_stmt *update = nullptr;
  sqlite3_stmt *sums = nullptr;
  Check(sqlite3_prepare_v2(db, "UPDATE \"Days\" SET Hours = ?2, Magazines = ?3 WHERE Date = ?1", -1, &update,
                           nullptr) == SQLITE_OK,
        "preparing the update failed");
  Check(sqlite3_prepare_v2(db,
                           "SELECT substr(Date, 1, 7), SUM(Hours), SUM(Minutes), SUM(Magazines), SUM(Books), "
                           "SUM(Brochures), SUM(Subscriptions), SUM(ReturnVisits), SUM(Tracts), "
                           "SUM(Miscellaneous), SUM(VideoShowings), group_concat(Studies, '') FROM \"Days\" "
                           "WHERE Date BETWEEN ?1 AND ?2 GROUP BY 1",
                           -1, &sums, nullptr) == SQLITE_OK,
        "preparing the sums failed");
  auto runSums = [&](const QByteArray &from) {
    sqlite3_bind_text(sums, 1, from.constData(), int(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(sums, 2, monthEnd.constData(), int(monthEnd.size()), SQLITE_STATIC);
    qint64 hours = 0;
    while (sqlite3_step(sums) == SQLITE_ROW)
      hours += sqlite3_column_int64(sums, 1);
    sqlite3_reset(sums);
    return hours;
  };
  int i = 0;
  for (auto _ : state) {
    sqlite3_bind_text(update, 1, dayText.constData(), int(dayText.size()), SQLITE_STATIC);
    sqlite3_bind_int(update, 2, 1 + (i % 8));
    sqlite3_bind_int(update, 3, i++ % 10);
    sqlite3_step(update);
    sqlite3_reset(update);
    benchmark::DoNotOptimize(runSums(dayText) + runSums(rangeStart));
  }
  sqlite3_finalize(update);
  sqlite3_finalize(sums);
  sqlite3_close(db);
}
BENCHMARK(BM_DayEditAfterOKFloor)->Arg(12)->Arg(240)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  return RunBenchmarks(argc, argv, 30);
}
