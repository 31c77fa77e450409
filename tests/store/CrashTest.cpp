// A writer killed at a random moment must leave every table whole, with every write that had
// returned before the kill still in it. The writer is a forked child that upgrades a table of an
// older layout, then saves days and months through the table wrappers and makes a new user now
// and then; it reports each completed step through a pipe. TV_KILL_ROUNDS sets how many writers
// are killed (30 unless set).

#include "DataClass.h"
#include "FakeStoreOwner.h"
#include "TestSupport.h"
#include "UserTableSet.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifndef _WIN32

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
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
  char Kind;          // 'D' a day, 'M' a month, 'U' a user made, 'G' the upgrade, 'F' a failure
  std::int32_t Key;   // days or months after the round's first one
  std::int32_t Value; // what was written: hours of the day, goal of the month
};

const QDate FirstDay(2000, 1, 1);
// Rows of the old table each round upgrades, so the upgrade takes long enough to be cut short.
constexpr int OldRows = 3000;
// A new user every so many day saves.
constexpr int SavesPerUser = 40;

QString NewUserName(int round, int key) {
  return QStringLiteral("New %1-%2").arg(round).arg(key / SavesPerUser);
}
QString OldUserName(int round) {
  return QStringLiteral("Old %1").arg(round);
}

// A Days table of the first layout, without Modified and VideoShowings, full of rows.
void MakeOldTable(const QString &folder, int round) {
  const QString path = QDir(folder).filePath(OldUserName(round) + QStringLiteral(" (Days).adt"));
  TDbTable::Create(path, QStringLiteral("Days"), DaysTableDef().Base);
  TDbTable table(path, QStringLiteral("Days"));
  TDbTransaction transaction(table);
  TDbQuery insert(table, QStringLiteral("INSERT INTO \"Days\" (Date, Hours, Studies) VALUES (?1, ?2, ?3)"));
  for (int i = 0; i < OldRows; ++i) {
    insert.Reset();
    insert.Bind(1, FirstDay.addDays(i));
    insert.Bind(2, i % 24);
    insert.Bind(3, QStringLiteral("%1|").arg(i));
    insert.Exec();
  }
  transaction.Commit();
}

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
  {
    TFakeStoreOwner oldOwner(folder, OldUserName(round));
    TDayData oldDays(oldOwner);
    if (!oldDays.Prepare())
      report('F', -1, 0);
    report('G', 0, 0);
  }
  // Bounded, so a writer nobody kills still ends.
  for (int key = 0; key < 3000; ++key) {
    if (key % SavesPerUser == 0) {
      QString error;
      if (!CreateUserTableSet(folder, NewUserName(round, key), &error))
        report('F', key, 1);
      report('U', key / SavesPerUser, 0);
    }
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

// A user exists whole: its four tables open on the wrappers, indexed, without a message and
// without making or mending a file.
void ExpectWholeUser(const QString &folder, const QString &name) {
  const QStringList before = QDir(folder).entryList(QDir::Files, QDir::Name);
  TFakeStoreOwner owner(folder, name);
  TDayData days(owner);
  TMonthData months(owner, days);
  TStudyData studies(owner);
  TUserData user(owner);
  for (TBaseData *data : std::initializer_list<TBaseData *>{&days, &months, &studies, &user}) {
    ASSERT_TRUE(QFile::exists(data->TableFileName())) << qPrintable(data->TableFileName());
    EXPECT_TRUE(data->Prepare()) << qPrintable(data->TableName());
  }
  EXPECT_TRUE(owner.Errors.isEmpty()) << qPrintable(owner.Errors.join(QLatin1Char('\n')));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), before);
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
  std::uniform_int_distribution<int> killAfterUs(0, 800000);
  const QString daysFile = folder.file(QStringLiteral("Ann (Days).adt"));
  const QString monthsFile = folder.file(QStringLiteral("Ann (Months).adt"));
  int totalReported = 0;

  const int rounds =
      qEnvironmentVariableIsSet("TV_KILL_ROUNDS") ? qEnvironmentVariableIntValue("TV_KILL_ROUNDS") : 30;
  int upgradesCut = 0, usersMade = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    MakeOldTable(folder.path(), round);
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

    // The old table: every row kept, each step of its upgrade whole or not begun, and the next
    // opening finishes it.
    {
      const QString oldFile = folder.file(OldUserName(round) + QStringLiteral(" (Days).adt"));
      ASSERT_EQ(IntegrityOf(oldFile, QStringLiteral("Days")), QStringLiteral("ok"));
      TDbTable table(oldFile, QStringLiteral("Days"));
      const bool upgraded = reported.count({'G', 0}) > 0;
      if (!upgraded)
        ++upgradesCut;
      if (upgraded) {
        EXPECT_TRUE(table.HasColumn(QStringLiteral("VideoShowings")));
      }
      TDbQuery rows(table, QStringLiteral("SELECT count(*) FROM \"Days\""));
      ASSERT_TRUE(rows.Next());
      EXPECT_EQ(rows.Int(0), OldRows);
      if (table.HasColumn(QStringLiteral("Modified"))) {
        TDbQuery unstamped(table, QStringLiteral("SELECT count(*) FROM \"Days\" WHERE Modified = ''"));
        ASSERT_TRUE(unstamped.Next());
        EXPECT_EQ(unstamped.Int(0), 0);
      }
    }
    {
      TFakeStoreOwner owner(folder.path(), OldUserName(round));
      TDayData days(owner);
      EXPECT_TRUE(days.Prepare());
      EXPECT_TRUE(owner.Errors.isEmpty());
      EXPECT_EQ(TDbTable(days.TableFileName(), QStringLiteral("Days")).Columns().size(),
                static_cast<qsizetype>(ParseFieldDefs(DaysTableDef().FieldDefs()).size()));
    }

    // New users: each reported one whole; the one that may have been cut short is either whole
    // or absent, and its name can be taken at once.
    int lastUser = -1;
    for (const auto &[what, value] : reported) {
      if (what.first == 'U')
        lastUser = std::max(lastUser, what.second);
    }
    for (int user = 0; user <= lastUser + 1; ++user) {
      const QString name = NewUserName(round, user * SavesPerUser);
      SCOPED_TRACE(name.toStdString());
      if (!QFile::exists(folder.file(name + QStringLiteral(" (User).adt")))) {
        ASSERT_GT(user, lastUser) << "a reported user is missing";
        QString error;
        ASSERT_TRUE(CreateUserTableSet(folder.path(), name, &error)) << qPrintable(error);
      } else {
        ++usersMade;
      }
      ExpectWholeUser(folder.path(), name);
    }

    if (!QFile::exists(daysFile))
      continue; // killed before the first table was made

    ASSERT_EQ(IntegrityOf(daysFile, QStringLiteral("Days")), QStringLiteral("ok"));
    if (QFile::exists(monthsFile)) {
      ASSERT_EQ(IntegrityOf(monthsFile, QStringLiteral("Months")), QStringLiteral("ok"));
    }
    for (const auto &[what, value] : reported) {
      if (what.first != 'D' && what.first != 'M')
        continue;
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
  EXPECT_GT(totalReported, rounds);
  std::printf("%d rounds: %d steps reported, %d upgrades cut short, %d users made\n", rounds, totalReported,
              upgradesCut, usersMade);

  // A window opened afterwards finds both tables ready.
  TFakeStoreOwner owner(folder.path());
  TDayData days(owner);
  TMonthData months(owner, days);
  EXPECT_TRUE(days.Prepare());
  EXPECT_TRUE(months.Prepare());
  EXPECT_TRUE(owner.Errors.isEmpty());
  const QStringList leftovers =
      QDir(folder.path()).entryList({QStringLiteral("*-journal"), QStringLiteral("*.creating")}, QDir::Files);
  EXPECT_TRUE(leftovers.isEmpty()) << qPrintable(leftovers.join(QLatin1Char(' ')));
}

#endif
