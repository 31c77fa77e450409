// Damaged tables and tables held by someone else: a stale index is found and rebuilt without
// losing a row, and a lock held elsewhere is never taken for damage.

#include "DataClass.h"
#include "DayDataTestTables.h"
#include "FakeStoreOwner.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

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
      owner.Year = 2011;
      owner.Month = month;
      months.Load();
      days.LoadDays();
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
      days.CalcMonthTotals();
    }
    EXPECT_TRUE(owner.Log.filter(QStringLiteral("error")).isEmpty())
        << qPrintable(owner.Log.join(QLatin1Char('\n')));
    EXPECT_FALSE(owner.Failed());
    TDbTable table(DaysFile, QStringLiteral("Days"));
    table.Verify();
    EXPECT_TRUE(table.IndexExists(QStringLiteral("Date")));
  }
}
