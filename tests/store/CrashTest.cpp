// A writer killed at a random moment must leave every table whole, with every write that had
// returned before the kill still in it. The writer is a forked child saving days and months
// through the table wrappers; it reports each completed save through a pipe.

#include "DayData.h"
#include "FakeStoreOwner.h"
#include "MonthData.h"
#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifndef _WIN32

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// One completed save, as the child reports it.
struct TWriteReport {
  char Kind;          // 'D' a day, 'M' a month, 'F' the wrapper failed
  std::int32_t Key;   // days or months after the round's first one
  std::int32_t Value; // what was written: hours of the day, goal of the month
};

const QDate FirstDay(2000, 1, 1);

QDate DayOf(int round, int key) {
  return FirstDay.addDays(round * 4000 + key);
}
QDate MonthOf(int round, int key) {
  return FirstDay.addMonths(round * 120 + key);
}

[[noreturn]] void RunWriter(const QString &folder, int round, int reportFd) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  TFakeStoreOwner owner(folder);
  TDayData days(owner);
  TMonthData months(owner, days);
  const auto report = [&](char kind, int key, int value) {
    const TWriteReport r{kind, key, value};
    if (write(reportFd, &r, sizeof r) != static_cast<ssize_t>(sizeof r))
      _exit(3);
  };
  // Bounded, so a writer nobody kills still ends.
  for (int key = 0; key < 3000; ++key) {
    const QDate day = DayOf(round, key);
    if (key == 0)
      days.LoadDays(TMonth::Of(day)); // prepares the table
    TDay record;
    record.Hours = key % 24 + 1;
    record.Studies = QStringLiteral("%1|").arg(key);
    days.SaveDay(day, record);
    if (owner.Failed())
      report('F', key, 0);
    report('D', key, key % 24 + 1);

    if (key % 4 == 0) {
      const int monthKey = key / 4;
      const QDate month = MonthOf(round, monthKey);
      if (monthKey == 0)
        months.Load(TMonth::Of(month));
      months.Goal = monthKey + 1;
      months.Notes = QStringLiteral("Notes of month %1").arg(monthKey);
      months.Save(TMonth::Of(month));
      if (owner.Failed())
        report('F', monthKey, 0);
      report('M', monthKey, monthKey + 1);
    }
  }
  _exit(0);
}

QString IntegrityOf(const QString &path, const QString &kind) {
  TDbTable table(path, kind);
  TDbQuery check(table, QStringLiteral("PRAGMA integrity_check"));
  QStringList lines;
  while (check.Next())
    lines << check.Text(0);
  return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(CrashSafety, KilledWritersLeaveWholeTablesWithEveryCompletedWrite) {
  TTempFolder folder;
  std::mt19937 random(20110315);
  std::uniform_int_distribution<int> killAfterUs(0, 250000);
  const QString daysFile = folder.file(QStringLiteral("Ann (Days).adt"));
  const QString monthsFile = folder.file(QStringLiteral("Ann (Months).adt"));
  int totalReported = 0;

  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(folder.path(), round, fds[1]);
    }
    close(fds[1]);
    usleep(static_cast<useconds_t>(killAfterUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    // Everything the child reported before it died.
    std::map<std::pair<char, int>, int> reported;
    TWriteReport r{};
    while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
      ASSERT_NE(r.Kind, 'F') << "the writer failed at key " << r.Key;
      reported[{r.Kind, r.Key}] = r.Value;
    }
    close(fds[0]);
    totalReported += static_cast<int>(reported.size());
    if (!QFile::exists(daysFile))
      continue; // killed before the first table was made

    ASSERT_EQ(IntegrityOf(daysFile, QStringLiteral("Days")), QStringLiteral("ok"));
    if (QFile::exists(monthsFile)) {
      ASSERT_EQ(IntegrityOf(monthsFile, QStringLiteral("Months")), QStringLiteral("ok"));
    }
    for (const auto &[what, value] : reported) {
      const bool isDay = what.first == 'D';
      TDbTable table(isDay ? daysFile : monthsFile,
                     isDay ? QStringLiteral("Days") : QStringLiteral("Months"));
      TDbQuery query(table,
                     isDay ? QStringLiteral("SELECT \"Hours\" FROM \"Days\" WHERE \"Date\" = ?1")
                           : QStringLiteral("SELECT \"Goal\" FROM \"Months\" WHERE \"Date\" = ?1"),
                     {isDay ? DayOf(round, what.second) : MonthOf(round, what.second)});
      ASSERT_TRUE(query.Next()) << what.first << " " << what.second << " was reported but is missing";
      EXPECT_EQ(query.Int(0), value);
      EXPECT_FALSE(query.Next());
    }
  }
  // The kills must have landed among the writes, not only before or after them.
  EXPECT_GT(totalReported, 30);

  // A window opened afterwards finds both tables ready.
  TFakeStoreOwner owner(folder.path());
  TDayData days(owner);
  TMonthData months(owner, days);
  EXPECT_TRUE(days.Prepare());
  EXPECT_TRUE(months.Prepare());
  EXPECT_TRUE(owner.Errors.isEmpty());
  const QStringList leftovers = QDir(folder.path()).entryList({QStringLiteral("*-journal")}, QDir::Files);
  EXPECT_TRUE(leftovers.isEmpty()) << qPrintable(leftovers.join(QLatin1Char(' ')));
}

#endif
