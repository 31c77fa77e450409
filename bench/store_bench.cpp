// The record store against its floors: loading a month, saving a day, totalling 12 and 240 months
// beside one raw aggregate query, opening a user beside opening its four files, and removing
// duplicate days. The data set (one user, 30 years) is generated at start into a temp folder.

#include "Clock.h"
#include "DataClass.h"
#include "bench_data.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <sqlite3.h>

namespace {

QString FileOf(const QString &suffix) {
  return QDir(Data().Folder.path())
      .filePath(Data().User + QLatin1Char(' ') + suffix + QStringLiteral(".adt"));
}

// A user window's four wrappers, opened as the window opens a user.
struct TOpenUser {
  TBatchOwner Owner{Data().Folder.path(), Data().User};
  TDayData Days{Owner};
  TMonthData Months{Owner, Days};
  TStudyData Studies{Owner};
  TUserData User{Owner};
  TMonth Shown = TMonth::Of(Today());

  TOpenUser() {
    User.SetMaintenanceTables(&Days, &Months, &Studies);
    User.Load();
    Studies.Load();
    Months.Load(Shown);
    Days.LoadDays(Shown);
  }
};

// ---------------------------------------------------------------------------------------------

void BM_LoadMonth(benchmark::State &state) {
  TOpenUser user;
  int offset = 0;
  for (auto _ : state) {
    // A different month each time, as the month spin buttons move.
    const TMonth month = user.Shown.AddMonths(-(offset++ % 120));
    user.Months.Load(month);
    user.Days.LoadDays(month);
    benchmark::DoNotOptimize(user.Days.Days[1].Hours);
  }
  Check(!user.Owner.Failed(), "loading a month failed");
}
BENCHMARK(BM_LoadMonth)->Unit(benchmark::kMicrosecond);

void BM_SaveDay(benchmark::State &state) {
  TOpenUser user;
  TDay &day = user.Days.Days[1];
  for (auto _ : state) {
    day.Magazines = (day.Magazines + 1) % 10;
    day.Hours = 1;
    user.Days.SaveDay(user.Shown.Day(1), user.Days.Days[1]);
  }
  Check(!user.Owner.Failed(), "saving a day failed");
}
BENCHMARK(BM_SaveDay)->Unit(benchmark::kMicrosecond);

void BM_CalcTotals(benchmark::State &state) {
  TOpenUser user;
  const int months = int(state.range(0));
  const TMonthRange range{user.Shown.AddMonths(-(months - 1)), user.Shown};
  TTotals totals(&user.Days);
  for (auto _ : state) {
    user.Days.CalcTotals(totals, range, true);
    benchmark::DoNotOptimize(totals.Grand.Hours);
  }
  state.counters["hours"] = totals.Grand.Hours;
}
BENCHMARK(BM_CalcTotals)->Arg(12)->Arg(240)->Unit(benchmark::kMicrosecond);

// The least any totalling can cost: one aggregate query summing the same columns by month, on a
// connection that is already open.
void BM_CalcTotalsFloor(benchmark::State &state) {
  const int months = int(state.range(0));
  const QDate today = Today();
  const QDate lastMonth(today.year(), today.month(), 1);
  const QDate first = lastMonth.addMonths(-(months - 1));
  const QByteArray firstText = first.toString(Qt::ISODate).toUtf8();
  const QByteArray lastText = lastMonth.addMonths(1).addDays(-1).toString(Qt::ISODate).toUtf8();
  sqlite3 *db = nullptr;
  Check(sqlite3_open_v2(FileOf(QStringLiteral("(Days)")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK,
        "opening the Days file failed");
  sqlite3_stmt *stmt = nullptr;
  Check(sqlite3_prepare_v2(
            db,
            "SELECT substr(Date, 1, 7), SUM(Hours), SUM(Minutes), SUM(Magazines), SUM(Books), "
            "SUM(Brochures), SUM(Subscriptions), SUM(ReturnVisits), SUM(Tracts), SUM(Miscellaneous), "
            "SUM(VideoShowings), group_concat(Studies, '') FROM \"Days\" "
            "WHERE Date BETWEEN ?1 AND ?2 GROUP BY 1",
            -1, &stmt, nullptr) == SQLITE_OK,
        "preparing the floor query failed");
  for (auto _ : state) {
    sqlite3_bind_text(stmt, 1, firstText.constData(), int(firstText.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, lastText.constData(), int(lastText.size()), SQLITE_STATIC);
    qint64 hours = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      hours += sqlite3_column_int64(stmt, 1);
      benchmark::DoNotOptimize(sqlite3_column_text(stmt, 11));
    }
    sqlite3_reset(stmt);
    benchmark::DoNotOptimize(hours);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}
BENCHMARK(BM_CalcTotalsFloor)->Arg(12)->Arg(240)->Unit(benchmark::kMicrosecond);

void BM_OpenUser(benchmark::State &state) {
  for (auto _ : state) {
    TOpenUser user;
    benchmark::DoNotOptimize(user.Studies.Count);
  }
}
BENCHMARK(BM_OpenUser)->Unit(benchmark::kMicrosecond);

// The floor of opening a user: each of its four files opened and its schema read, nothing more.
void BM_OpenUserFloor(benchmark::State &state) {
  QList<QByteArray> files;
  for (const char *suffix : {"(User)", "(Studies)", "(Months)", "(Days)"})
    files << FileOf(QString::fromLatin1(suffix)).toUtf8();
  for (auto _ : state) {
    for (const QByteArray &file : files) {
      sqlite3 *db = nullptr;
      sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
  }
}
BENCHMARK(BM_OpenUserFloor)->Unit(benchmark::kMicrosecond);

// 10,000 day rows of which 2,000 repeat a date, as a table whose index went missing.
void BM_RemoveDuplicates(benchmark::State &state) {
  QTemporaryDir folder;
  TBatchOwner owner(folder.path(), QStringLiteral("Dup"));
  const QString master = QDir(folder.path()).filePath(QStringLiteral("master.adt"));
  {
    TDbTable::Create(master, QStringLiteral("Days"), DaysTableDef().FieldDefs());
    TDbTable table(master, QStringLiteral("Days"));
    TDbTransaction transaction(table);
    TDbQuery insert(table,
                    QStringLiteral("INSERT INTO \"Days\" (Date, Hours, Modified) VALUES (?1, ?2, ?3)"));
    const QDate start(1990, 1, 1);
    for (int i = 0; i < 10000; ++i) {
      insert.Reset();
      insert.Bind(1, start.addDays(i < 8000 ? i : (i * 7) % 8000));
      insert.Bind(2, i % 5);
      insert.Bind(3, QDateTime(start, QTime(0, 0)).addSecs(i));
      insert.Exec();
    }
    transaction.Commit();
  }
  TDayData days(owner);
  int removed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(days.TableFileName());
    Check(QFile::copy(master, days.TableFileName()), "copying the duplicate table failed");
    state.ResumeTiming();
    removed = days.RemoveDuplicates();
  }
  Check(removed == 2000, "RemoveDuplicates did not remove the 2000 repeated dates");
  state.counters["removed"] = removed;
}
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  return RunBenchmarks(argc, argv, 30);
}
