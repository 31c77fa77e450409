// Damaged tables and tables held by someone else: a stale index is found and rebuilt without
// losing a row, and a lock held elsewhere is never taken for damage.

#include "DataClass.h"
#include "DayDataTestTables.h"
#include "FakeStoreOwner.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A user's four wrappers on fresh tables in a temporary data folder.
struct TPreparedUser {
  TTempFolder folder;
  TFakeStoreOwner owner{folder.path()};
  TDayData days{owner};
  TMonthData months{owner, days};
  TStudyData studies{owner};
  TUserData user{owner};
  bool Prepare() {
    for (TBaseData *data : std::initializer_list<TBaseData *>{&days, &months, &studies, &user})
      if (!data->Prepare())
        return false;
    return true;
  }
};

// Changes rows of a table behind the back of its index, as a damaged file would hold them: the
// index's entry in the schema is taken out (its pages stay), `change` runs on the rows alone, and
// the entry is put back. The index then disagrees with the rows it lists.
void ChangeRowsBehindTheIndex(const QString &path, const QString &kind, const QString &tag,
                              const std::function<void(TDbTable &)> &change) {
  QVariantList entry;
  {
    TDbTable table(path, kind);
    TDbQuery read(table,
                  QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master "
                                 "WHERE type = 'index' AND name = ?1"),
                  {tag});
    ASSERT_TRUE(read.Next());
    for (int i = 0; i < 5; ++i)
      entry << read.Value(i);
    table.Exec(QStringLiteral("PRAGMA writable_schema = ON"));
    table.Exec(QStringLiteral("DELETE FROM sqlite_master WHERE type = 'index' AND name = ?1"), {tag});
  }
  {
    TDbTable table(path, kind);
    change(table);
  }
  TDbTable table(path, kind);
  table.Exec(QStringLiteral("PRAGMA writable_schema = ON"));
  table.Exec(QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                            "VALUES (?1, ?2, ?3, ?4, ?5)"),
             entry);
}

#ifndef _WIN32

// A second process that takes a lock on a table and holds it until told to let go; a writer
// inserts a day of its own first, which it commits when it lets go. An idle one only keeps its
// connection open, without a lock, and writes its day when told to go.
class TLockHolder {
public:
  enum THold { Read, Write, Exclusive, Idle };

  TLockHolder(const QString &path, THold hold) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0)
      return;
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      close(go[1]);
      int code = 0;
      try {
        TDbTable table(path, QStringLiteral("Days"));
        const QString insert = QStringLiteral("INSERT INTO \"Days\" (Date, Hours) VALUES ('2030-01-01', 7)");
        if (hold == Read) {
          table.Exec(QStringLiteral("BEGIN"));
          TDbQuery(table, QStringLiteral("SELECT count(*) FROM sqlite_master")).Next();
        } else if (hold == Idle) {
          TDbQuery(table, QStringLiteral("SELECT count(*) FROM sqlite_master")).Next();
        } else {
          table.Exec(hold == Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN EXCLUSIVE"));
          table.Exec(insert);
        }
        char c = 'r';
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1)
          _exit(2);
        table.Exec(hold == Idle ? insert : QStringLiteral("COMMIT"));
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
    close(ready[1]);
    close(go[0]);
    m_go = go[1];
    char c = 0;
    m_holding = m_pid > 0 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~TLockHolder() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_go >= 0)
      close(m_go);
  }
  bool Holding() const { return m_holding; }
  // Lets go, committing what it wrote; true when that worked.
  bool Release() {
    char c = 'g';
    if (write(m_go, &c, 1) != 1)
      return false;
    int status = 0;
    const bool ended = waitpid(m_pid, &status, 0) == m_pid;
    m_pid = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

private:
  pid_t m_pid = -1;
  int m_go = -1;
  bool m_holding = false;
};

#endif

class DamageTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  QString DaysFile = TablePath(Folder.path(), DaysTableDef());

  // March and April 2011, every day with its day number as hours, in a table the wrapper made.
  void WriteTwoMonths() {
    {
      TFakeStoreOwner owner(Folder.path());
      TDayData days(owner);
      ASSERT_TRUE(days.Prepare());
    }
    TDbTable table(DaysFile, QStringLiteral("Days"));
    TDbTransaction transaction(table);
    for (QDate d(2011, 3, 1); d < QDate(2011, 5, 1); d = d.addDays(1))
      table.Exec(QStringLiteral("INSERT INTO \"Days\" (Date, Hours) VALUES (?1, ?2)"), {d, d.day()});
    transaction.Commit();
  }

  qint64 HoursOn(const QString &date) {
    TDbTable table(DaysFile, QStringLiteral("Days"));
    TDbQuery query(table, QStringLiteral("SELECT Hours FROM \"Days\" WHERE Date = ?1"), {date});
    return query.Next() ? query.Int(0) : -1;
  }
  bool IndexThere() { return TDbTable(DaysFile, QStringLiteral("Days")).IndexExists(QStringLiteral("Date")); }
};

} // namespace

TEST_F(DamageTest, AStaleIndexIsFoundAndRebuiltAndEveryRowReadsBack) {
  struct TCase {
    const char *Name;
    std::function<void(TDbTable &)> Change;
  };
  const TCase cases[] = {
      // An entry for a row that is gone: the counts of index and table differ.
      {"row gone",
       [](TDbTable &t) { t.Exec(QStringLiteral("DELETE FROM \"Days\" WHERE Date = '2011-04-30'")); }},
      // Same counts: an entry points at a row that was written anew under another rowid, and
      // another at a row whose date moved to May.
      {"rows moved",
       [](TDbTable &t) {
         t.Exec(QStringLiteral("DELETE FROM \"Days\" WHERE Date = '2011-03-10'"));
         t.Exec(QStringLiteral("INSERT INTO \"Days\" (Date, Hours) VALUES ('2011-03-10', 10)"));
         t.Exec(QStringLiteral("UPDATE \"Days\" SET Date = '2011-05-20' WHERE Date = '2011-03-20'"));
       }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(QFile::remove(DaysFile) || !QFile::exists(DaysFile));
    WriteTwoMonths();
    ChangeRowsBehindTheIndex(DaysFile, QStringLiteral("Days"), QStringLiteral("Date"), c.Change);
    {
      TDbTable table(DaysFile, QStringLiteral("Days"));
      TDbQuery check(table, QStringLiteral("PRAGMA integrity_check"));
      ASSERT_TRUE(check.Next());
      ASSERT_NE(check.Text(0), QStringLiteral("ok")) << "the index must really disagree with the rows";
    }

    // A window opened on it reads every month whole, without a message.
    TFakeStoreOwner owner(Folder.path());
    TDayData days(owner);
    TMonthData months(owner, days);
    for (int month : {3, 4, 5}) {
      months.Load({2011, month});
      days.LoadDays({2011, month});
      for (int d = 1; d <= QDate(2011, month, 1).daysInMonth(); ++d) {
        int expected = month == 5 ? 0 : d;
        if (QDate(2011, month, d) == QDate(2011, 3, 20) && QByteArray(c.Name) == "rows moved")
          expected = 0;
        if (QDate(2011, month, d) == QDate(2011, 5, 20) && QByteArray(c.Name) == "rows moved")
          expected = 20;
        if (QDate(2011, month, d) == QDate(2011, 4, 30) && QByteArray(c.Name) == "row gone")
          expected = 0;
        EXPECT_EQ(days.Days[d].Hours, expected) << month << "/" << d;
      }
      days.CalcMonthTotals({2011, month});
    }
    EXPECT_TRUE(owner.Log.filter(QStringLiteral("error")).isEmpty())
        << qPrintable(owner.Log.join(QLatin1Char('\n')));
    EXPECT_FALSE(owner.Failed());
    TDbTable table(DaysFile, QStringLiteral("Days"));
    table.Verify();
    EXPECT_TRUE(table.IndexExists(QStringLiteral("Date")));
  }
}

#ifndef _WIN32

TEST_F(DamageTest, ALockHeldByAnotherProcessIsNeverTakenForDamage) {
  // Opening while another process writes: the table cannot be read now, which is reported, and
  // the other process's row is committed into the file everyone reads.
  struct TCase {
    TLockHolder::THold Hold;
    bool PrepareOk;
  };
  for (const TCase c : {TCase{TLockHolder::Exclusive, false}, TCase{TLockHolder::Write, true}}) {
    SCOPED_TRACE(int(c.Hold));
    QFile::remove(DaysFile);
    WriteTwoMonths();
    TLockHolder holder(DaysFile, c.Hold);
    ASSERT_TRUE(holder.Holding());
    TFakeStoreOwner owner(Folder.path());
    TDayData days(owner);
    EXPECT_EQ(days.Prepare(), c.PrepareOk);
    EXPECT_EQ(owner.Errors,
              c.PrepareOk ? QStringList() : QStringList{TableErrorText(TTableError::Open, days.TableName())});
    // The writer's journal is its own, not a leftover.
    EXPECT_TRUE(QFile::exists(DaysFile + QStringLiteral("-journal")));
    EXPECT_TRUE(holder.Release());
    EXPECT_EQ(HoursOn(QStringLiteral("2030-01-01")), 7);
    EXPECT_EQ(HoursOn(QStringLiteral("2011-04-30")), 30);
    EXPECT_TRUE(IndexThere());
    TDbTable(DaysFile, QStringLiteral("Days")).Verify();
  }
}

TEST_F(DamageTest, CompactingFailsAndChangesNothingWhileAnotherProcessHoldsTheTable) {
  WriteTwoMonths();
  TFakeStoreOwner owner(Folder.path());
  TDayData days(owner);
  {
    TLockHolder reader(DaysFile, TLockHolder::Read);
    ASSERT_TRUE(reader.Holding());
    const QByteArray before = ReadTestFile(DaysFile);
    EXPECT_FALSE(days.CompactTable());
    EXPECT_EQ(ReadTestFile(DaysFile), before);
    EXPECT_TRUE(reader.Release());
  }
  EXPECT_TRUE(IndexThere());
  EXPECT_TRUE(days.CompactTable());
  EXPECT_FALSE(IndexThere());
  EXPECT_EQ(HoursOn(QStringLiteral("2011-03-31")), 31);
}

TEST_F(DamageTest, AnIndexTooDamagedToDropIsMendedInPlaceUnderTheLock) {
  WriteTwoMonths();
  int page = 0;
  {
    TDbTable table(DaysFile, QStringLiteral("Days"));
    TDbQuery root(table, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Date'"));
    ASSERT_TRUE(root.Next());
    page = int(root.Int(0));
  }
  {
    QFile file(DaysFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(qint64(page - 1) * 4096);
    file.write(QByteArray(4096, '\x07'));
  }
  {
    TLockHolder reader(DaysFile, TLockHolder::Read);
    ASSERT_TRUE(reader.Holding());
    const QByteArray before = ReadTestFile(DaysFile);
    EXPECT_THROW(TDbTable::RemoveDamagedIndex(DaysFile, QStringLiteral("Days"), QStringLiteral("Date")),
                 EDatabaseError);
    EXPECT_EQ(ReadTestFile(DaysFile), before);
    EXPECT_TRUE(reader.Release());
  }
  // A process that keeps its connection open across the mending writes into the mended file,
  // not into one that was moved away under it.
  TLockHolder idle(DaysFile, TLockHolder::Idle);
  ASSERT_TRUE(idle.Holding());
  TDbTable::RemoveDamagedIndex(DaysFile, QStringLiteral("Days"), QStringLiteral("Date"));
  EXPECT_TRUE(idle.Release());
  EXPECT_EQ(HoursOn(QStringLiteral("2030-01-01")), 7);
  EXPECT_EQ(HoursOn(QStringLiteral("2011-03-31")), 31);
  EXPECT_FALSE(IndexThere());
  TDbTable(DaysFile, QStringLiteral("Days")).Verify();
}

#endif

TEST(ValueRange, NumbersOutsideWhatTheProgramWritesReadAsAReadFailure) {
  struct TCase {
    const char *Name;
    const TTableDef &Def;
    QString Row;
    std::function<void(TDayData &, TMonthData &, TStudyData &, TUserData &)> Read;
    const TTableDef &Reported;
  };
  const auto loadMarch = [](TDayData &days, TMonthData &, TStudyData &, TUserData &) {
    days.LoadDays({2011, 3});
  };
  const auto rangeTotals = [](TDayData &days, TMonthData &, TStudyData &, TUserData &) {
    days.CalcRangeTotals({{2010, 4}, {2011, 3}});
  };
  const auto loadMonth = [](TDayData &, TMonthData &months, TStudyData &, TUserData &) {
    months.Load({2011, 3});
  };
  const auto monthTotals = [](TDayData &days, TMonthData &, TStudyData &, TUserData &) {
    days.CalcMonthTotals({2011, 3});
  };
  const QString largest = QStringLiteral("9223372036854775807");
  const TCase cases[] = {
      {"largest hours, month", DaysTableDef(),
       QStringLiteral("INSERT INTO \"Days\" (Date, Hours) VALUES ('2011-03-15', %1)").arg(largest), loadMarch,
       DaysTableDef()},
      {"largest hours, totals", DaysTableDef(),
       QStringLiteral("INSERT INTO \"Days\" (Date, Hours) VALUES ('2011-03-15', %1)").arg(largest),
       rangeTotals, DaysTableDef()},
      {"5e9 books", DaysTableDef(),
       QStringLiteral("INSERT INTO \"Days\" (Date, Books) VALUES ('2011-03-15', 5e9)"), loadMarch,
       DaysTableDef()},
      {"5e9 books, totals", DaysTableDef(),
       QStringLiteral("INSERT INTO \"Days\" (Date, Books) VALUES ('2011-03-15', 5000000000)"), monthTotals,
       DaysTableDef()},
      {"negative minutes", DaysTableDef(),
       QStringLiteral("INSERT INTO \"Days\" (Date, Minutes) VALUES ('2011-03-15', -1)"), loadMarch,
       DaysTableDef()},
      {"5e9 goal", MonthsTableDef(),
       QStringLiteral("INSERT INTO \"Months\" (Date, Goal) VALUES ('2011-03-01', 5000000000)"), loadMonth,
       MonthsTableDef()},
      {"largest rollover, totals", MonthsTableDef(),
       QStringLiteral("INSERT INTO \"Months\" (Date, Rollover) VALUES ('2011-03-01', %1)").arg(largest),
       monthTotals, MonthsTableDef()},
      {"5e9 study ID", StudiesTableDef(),
       QStringLiteral("INSERT INTO \"Studies\" (ID, Name) VALUES (5000000000, 'Carl')"),
       [](TDayData &, TMonthData &, TStudyData &studies, TUserData &) { studies.Load(); }, StudiesTableDef()},
      {"5e9 scan", UserTableDef(), QStringLiteral("INSERT INTO \"User\" (Scan) VALUES (5000000000)"),
       [](TDayData &, TMonthData &, TStudyData &, TUserData &user) { user.Load(); }, UserTableDef()},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TPreparedUser u;
    ASSERT_TRUE(u.Prepare());
    ExecOn(u.folder.path(), c.Def, c.Row);
    EXPECT_NO_THROW(c.Read(u.days, u.months, u.studies, u.user));
    EXPECT_EQ(u.owner.Errors,
              QStringList{TableErrorText(TTableError::Read, QStringLiteral("Ann ") + c.Reported.Suffix)});
    EXPECT_TRUE(u.owner.Failed());
    // Nothing wrapped into the records or totals.
    for (const TDay &day : u.days.Days)
      EXPECT_TRUE(day.IsEmpty());
    EXPECT_EQ(u.days.MonthTotals->Grand.Hours, 0);
    EXPECT_EQ(u.days.RangeTotals->Grand.Books, 0);
    EXPECT_EQ(u.months.Goal, 0);
  }
}

TEST(ValueRange, TheLargestValuesTheProgramWritesAddUpWithoutOverflow) {
  // Every day of 240 months at the top of every field.
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  TDayData days(owner);
  TMonthData months(owner, days);
  ASSERT_TRUE(days.Prepare());
  ASSERT_TRUE(months.Prepare());
  {
    TDbTable table(TablePath(folder.path(), DaysTableDef()), QStringLiteral("Days"));
    TDbTransaction transaction(table);
    TDbQuery insert(table,
                    QStringLiteral("INSERT INTO \"Days\" (Date, Hours, Minutes, Magazines, Books, Brochures, "
                                   "Subscriptions, ReturnVisits, Tracts, Miscellaneous, VideoShowings) "
                                   "VALUES (?1, 999, 59, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999)"));
    for (QDate d(1991, 1, 1); d < QDate(2011, 1, 1); d = d.addDays(1)) {
      insert.Reset();
      insert.Bind(1, d);
      insert.Exec();
    }
    transaction.Commit();
  }
  days.CalcRangeTotals({{1991, 1}, {2010, 12}});
  EXPECT_TRUE(owner.Errors.isEmpty());
  const qint64 dayCount = QDate(1991, 1, 1).daysTo(QDate(2011, 1, 1));
  EXPECT_EQ(days.RangeTotals->Count, 240);
  EXPECT_EQ(days.RangeTotals->Grand.Books, dayCount * 9999);
  EXPECT_EQ(qint64(days.RangeTotals->Grand.Hours) * 60 + days.RangeTotals->Grand.Minutes,
            dayCount * (999 * 60 + 59));
}

TEST(SaveFailures, ASaveWhoseTableCannotBeOpenedIsReportedAndNeverThrown) {
  struct TCase {
    const char *Name;
    const TTableDef &Def;
    std::function<void(TDayData &, TMonthData &, TStudyData &, TUserData &)> Save;
  };
  const TCase cases[] = {
      {"day", DaysTableDef(),
       [](TDayData &days, TMonthData &, TStudyData &, TUserData &) {
         TBaseDay day;
         day.Hours = 2;
         days.SaveDay(QDate(2011, 3, 15), day);
       }},
      {"month", MonthsTableDef(),
       [](TDayData &, TMonthData &months, TStudyData &, TUserData &) {
         months.Goal = 50;
         months.Save({2011, 3});
       }},
      {"new study", StudiesTableDef(),
       [](TDayData &, TMonthData &, TStudyData &studies, TUserData &) {
         studies.Studies[1].Name = QStringLiteral("Carl");
         studies.Studies[1].ID = -1;
         studies.Count = 1;
         studies.Save(1);
         EXPECT_EQ(studies.Studies[1].ID, -1) << "a study not stored has no ID";
       }},
      {"user", UserTableDef(), [](TDayData &, TMonthData &, TStudyData &, TUserData &user) { user.Save(); }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TPreparedUser u;
    ASSERT_TRUE(u.Prepare());
    // The table went while the window was open; a folder stands in its place.
    const QString path = TablePath(u.folder.path(), c.Def);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_NO_THROW(c.Save(u.days, u.months, u.studies, u.user));
    // A read after the failure tells nobody again, whichever table it meets.
    EXPECT_NO_THROW(u.days.GetRecordedSpan());
    EXPECT_EQ(u.owner.Errors,
              QStringList{TableErrorText(TTableError::Open, QStringLiteral("Ann ") + c.Def.Suffix)});
    EXPECT_TRUE(u.owner.Failed());
  }
}
