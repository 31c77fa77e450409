// A rename killed at any moment must leave the user whole under exactly one name once the next
// start has settled it, and a delete must leave it whole or gone. The renamer is a forked child
// that renames one user back and forth until it is killed with SIGKILL after a random wait; the
// deleter deletes it once. The parent then runs the start-up recovery and looks at the folder.
// TV_KILL_ROUNDS sets the number of rounds.

#include "ConfigClass.h"
#include "Folders.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#ifndef _WIN32

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

const char *const Tables[] = {"Days", "Months", "Studies", "User"};

int Rounds() {
  bool ok = false;
  const int rounds = qEnvironmentVariableIntValue("TV_KILL_ROUNDS", &ok);
  return ok && rounds > 0 ? rounds : 40;
}

[[noreturn]] void RenameBackAndForth(const QString &first, const QString &second) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  // Bounded, so a renamer nobody kills still ends.
  for (int i = 0; i < 100000; ++i) {
    const bool forth = i % 2 == 0;
    if (RenameUserFiles(forth ? first : second, forth ? second : first) != TRenameUserResult::Renamed)
      _exit(2);
  }
  _exit(0);
}

// Spins for a few microseconds: a sleep wakes far too late to land inside the moves.
void SpinFor(std::chrono::microseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < end) {
  }
}

// Waits until the user's Days table has left the name (the first table of a rename has moved),
// or a second has passed.
void WaitUntilGone(const QString &path) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (QFileInfo::exists(path) && std::chrono::steady_clock::now() < end) {
  }
}

} // namespace

TEST(RenameKill, AKilledRenameLeavesTheUserWholeUnderOneName) {
  TTempFolder folder;
  const TConfig saved = Config;
  Config.DataFolder = folder.path();
  const QString names[] = {QStringLiteral("Ann"), QStringLiteral("Ann Smith")};
  for (const char *table : Tables)
    ASSERT_TRUE(WriteTestFile(UserTablePath(names[0], QLatin1String(table)), QByteArray("table ") + table));

  std::mt19937 random(20110315);
  std::uniform_int_distribution<int> killAfterUs(0, 3000);
  std::uniform_int_distribution<int> killInMovesAfterUs(0, 40);
  const int rounds = Rounds();
  int interrupted = 0; // rounds whose kill left a rename to settle
  int split = 0;       // of those, rounds that left the tables under both names
  int atSecond = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    // From the name the last round left the user under.
    const bool atFirst = GetUserNames() == QStringList{names[0]};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      RenameBackAndForth(names[atFirst ? 0 : 1], names[atFirst ? 1 : 0]);
    // Every other round the kill falls anywhere; in the others just after the first table has
    // moved, while the rest are moving, the moment a crash is most likely to split a user.
    if (round % 2 == 0) {
      usleep(static_cast<useconds_t>(killAfterUs(random)));
    } else {
      WaitUntilGone(UserTablePath(names[atFirst ? 0 : 1], QStringLiteral("Days")));
      SpinFor(std::chrono::microseconds(killInMovesAfterUs(random)));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the renamer stopped by itself with " << WEXITSTATUS(status);

    if (QFileInfo::exists(folder.file(QLatin1String(UserChangeMarkerFileName))))
      ++interrupted;
    if (QFileInfo::exists(UserTablePath(names[0], QStringLiteral("Days"))) !=
        QFileInfo::exists(UserTablePath(names[0], QStringLiteral("User"))))
      ++split;
    ASSERT_TRUE(RecoverInterruptedRename());

    // Exactly one name holds all four tables, each with its own content; nothing else is left.
    QStringList users = GetUserNames();
    ASSERT_EQ(users.size(), 1) << users.join(QLatin1Char(',')).toStdString();
    const QString user = users.first();
    QStringList expected;
    for (const char *table : Tables) {
      EXPECT_EQ(ReadTestFile(UserTablePath(user, QLatin1String(table))), QByteArray("table ") + table);
      expected << QFileInfo(UserTablePath(user, QLatin1String(table))).fileName();
    }
    expected.sort();
    QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    // QSaveFile writes the marker under a temporary name first; a kill can leave that behind,
    // harmless and never read.
    files.removeIf(
        [](const QString &file) { return file.startsWith(QLatin1String(UserChangeMarkerFileName)); });
    files.sort();
    ASSERT_EQ(files, expected);
    if (user == names[1])
      ++atSecond;
  }
  Config = saved;
  std::cout << "[ rename kill ] " << rounds << " rounds, " << interrupted
            << " killed with a rename under way (" << split
            << " of them with the tables split across the names), settled; " << atSecond
            << " ended under the second name\n";
  // The waits are spread over many renames, so most kills fall into one.
  if (rounds >= 20) {
    EXPECT_GT(interrupted, 0);
  }
}

TEST(RenameKill, AKilledDeleteLeavesTheUserWholeOrGone) {
  TTempFolder folder;
  const TConfig saved = Config;
  Config.DataFolder = folder.path();
  const QString ann = QStringLiteral("Ann");
  const QString bystander = QStringLiteral("Ann Smith");
  for (const char *table : Tables)
    ASSERT_TRUE(WriteTestFile(UserTablePath(bystander, QLatin1String(table)), "bystander"));

  std::mt19937 random(20110316);
  std::uniform_int_distribution<int> killAfterUs(0, 2000);
  std::uniform_int_distribution<int> killInDeleteAfterUs(0, 20);
  const int rounds = Rounds();
  int whole = 0, gone = 0, settled = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    for (const char *table : Tables)
      ASSERT_TRUE(WriteTestFile(UserTablePath(ann, QLatin1String(table)), QByteArray("table ") + table));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#ifdef __linux__
      prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
      _exit(DeleteUserFiles(ann) ? 0 : 2);
    }
    // As with renames: every other kill falls anywhere, the others while the tables go.
    if (round % 2 == 0) {
      usleep(static_cast<useconds_t>(killAfterUs(random)));
    } else {
      WaitUntilGone(UserTablePath(ann, QStringLiteral("User")));
      SpinFor(std::chrono::microseconds(killInDeleteAfterUs(random)));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << "the delete failed";

    if (QFileInfo::exists(folder.file(QLatin1String(UserChangeMarkerFileName))))
      ++settled;
    ASSERT_TRUE(RecoverInterruptedRename());
    int left = 0;
    for (const char *table : Tables) {
      const QString path = UserTablePath(ann, QLatin1String(table));
      if (QFileInfo::exists(path)) {
        ++left;
        EXPECT_EQ(ReadTestFile(path), QByteArray("table ") + table);
      }
      EXPECT_EQ(ReadTestFile(UserTablePath(bystander, QLatin1String(table))), QByteArray("bystander"));
    }
    ASSERT_TRUE(left == 0 || left == 4) << left << " of the user's tables are left";
    ++(left == 0 ? gone : whole);
  }
  Config = saved;
  std::cout << "[ delete kill ] " << rounds << " rounds, " << settled
            << " killed with a delete under way and settled; " << whole << " left the user whole, " << gone
            << " gone\n";
}

#endif
