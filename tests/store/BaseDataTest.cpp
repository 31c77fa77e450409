/*
 * Tests TBaseData, the shared table wrapper, through TTestData, a subclass that adds only an
 * instrumented duplicate removal. Each test uses its own temporary folder and a TFakeStoreOwner
 * whose tables are named "Ann" plus each definition's suffix, and checks the owner's Errors and
 * Log for the messages Prepare and loading report. The cases cover the error texts, creating new
 * tables, adding upgrade columns to older ones, Prepare running once, building a missing or
 * damaged index, refusing files that cannot be opened without changing them, compaction, tables
 * that gained part of an upgrade step, and names or file kinds that could lead outside the folder.
 */
#include "BaseData.h"

#include "Clock.h"
#include "DataClass.h"
#include "FakeStoreOwner.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// The clock value for the upgrade test, expected in every Modified column that Prepare adds.
const QDateTime Stamp(QDate(2011, 3, 15), QTime(9, 30, 0));

// A table wrapper with nothing of its own. Its duplicate removal records each call and, when
// asked to, keeps the last row written for each Date.
class TTestData : public TBaseData {
public:
  // Duplicates are left in place unless removes is true, which lets one test make the index build
  // fail.
  TTestData(TStoreOwner &owner, const TTableDef &def, bool removes = false)
      : TBaseData(owner, def), m_removes(removes) {}

  // Each row whose rowid is not the highest for its Date is deleted: three rows dated 15 March
  // 2011 with hours 1, 2 and 3 leave only the row with 3. The number of rows deleted is returned,
  // and a database error gives 0 instead of propagating.
  int RemoveDuplicates() override {
    ++DuplicateScans;
    try {
      auto table = OpenTable();
      // False whenever the definition has no index tag, so the flag is only meaningful for indexed
      // tables.
      IndexPresentAtScan = !IndexTag().isEmpty() && table->IndexExists(IndexTag());
      if (!m_removes)
        return 0;
      table->Exec(
          QStringLiteral("DELETE FROM %1 WHERE rowid NOT IN (SELECT max(rowid) FROM %1 GROUP BY \"Date\")")
              .arg(table->QuotedName()));
      return table->Changes();
    } catch (const EDatabaseError &) {
      return 0;
    }
  }

  int DuplicateScans = 0;
  bool IndexPresentAtScan = false;

private:
  bool m_removes;
};

// Keeps the order ParseFieldDefs gives, so comparing with a table's columns also checks column
// order.
QStringList ColumnsOf(const QString &defs) {
  QStringList names;
  for (const auto &field : ParseFieldDefs(defs))
    names << field.Name;
  return names;
}

QString FileOf(const TTempFolder &folder, const TTableDef &def) {
  // For a suffix of "(Days)" this gives "Ann (Days).adt" in the folder.
  return folder.file(QStringLiteral("Ann ") + def.Suffix + QStringLiteral(".adt"));
}

// All four table definitions, so a loop over them reaches every table kind.
const TTableDef *AllDefs[] = {&DaysTableDef(), &MonthsTableDef(), &StudiesTableDef(), &UserTableDef()};

} // namespace

TEST(BaseData, ErrorMessagesNameTheTable) {
  // Every message ends with the same tail, which names the table in quotes; only the opening words
  // differ by error kind.
  const QString tail =
      QStringLiteral(" \"Ann (Days)\". There may be a problem with the database. Consider restoring a "
                     "recent backup.\r\n\r\nContact the author for assistance.");
  EXPECT_EQ(TableErrorText(TTableError::Open, QStringLiteral("Ann (Days)")),
            QStringLiteral("Unable to open the table") + tail);
  EXPECT_EQ(TableErrorText(TTableError::Index, QStringLiteral("Ann (Days)")),
            QStringLiteral("Unable to create an index for the table") + tail);
  EXPECT_EQ(TableErrorText(TTableError::Read, QStringLiteral("Ann (Days)")),
            QStringLiteral("Unable to read from the table") + tail);
  EXPECT_EQ(TableErrorText(TTableError::Write, QStringLiteral("Ann (Days)")),
            QStringLiteral("Unable to write to the table") + tail);
}

TEST(BaseData, NewUserTablesAreCreatedWithEveryColumnAndTheirIndex) {
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  for (const TTableDef *def : AllDefs) {
    SCOPED_TRACE(def->Kind.toStdString());
    TTestData data(owner, *def);
    EXPECT_EQ(data.TableName(), QStringLiteral("Ann ") + def->Suffix);
    EXPECT_EQ(data.TableFileName(), FileOf(folder, *def));
    EXPECT_EQ(data.IndexFileName(),
              folder.file(QStringLiteral("Ann ") + def->Suffix + QStringLiteral(".adi")));
    ASSERT_TRUE(data.Prepare());
    TDbTable table(data.TableFileName(), def->Kind);
    // A new table must hold the base columns followed by every upgrade fragment, in that order.
    EXPECT_EQ(table.Columns(), ColumnsOf(def->Base + def->Upgrades.join(QString())));
    if (!def->IndexTag.isEmpty()) {
      EXPECT_TRUE(table.IndexExists(def->IndexTag));
    }
    EXPECT_TRUE(table.IsEmpty());
  }
  EXPECT_TRUE(owner.Log.isEmpty()) << qPrintable(owner.Log.join(QLatin1Char('\n')));
  // One file for each of the four tables, so preparing leaves no separate .adi file behind.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 4);
}

TEST(BaseData, OlderTablesGainTheMissingColumnsInOrder) {
  struct TCase {
    const TTableDef &Def;
    int FragmentsPresent; // how many upgrade fragments the old table already had
  };
  const TCase cases[] = {{DaysTableDef(), 0},    {DaysTableDef(), 1},    {MonthsTableDef(), 0},
                         {StudiesTableDef(), 0}, {StudiesTableDef(), 1}, {UserTableDef(), 0},
                         {UserTableDef(), 1},    {UserTableDef(), 2}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1 with %2 fragments").arg(c.Def.Kind).arg(c.FragmentsPresent).toStdString());
    TTempFolder folder;
    TFakeStoreOwner owner(folder.path());
    // The old table is built from the base columns plus the first FragmentsPresent upgrade
    // fragments.
    const QString oldDefs = c.Def.Base + c.Def.Upgrades.mid(0, c.FragmentsPresent).join(QString());
    const bool hadModified = oldDefs.contains(QLatin1String("Modified"));
    {
      TDbTable::Create(FileOf(folder, c.Def), c.Def.Kind, oldDefs);
      TDbTable table(FileOf(folder, c.Def), c.Def.Kind);
      // Two rows dated March and April 2011, when there is a Date column, so the dates are
      // distinct and the index can be built over them.
      for (int row = 0; row < 2; ++row) {
        table.Exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.QuotedName()));
        if (table.HasColumn(QStringLiteral("Date")))
          table.Exec(QStringLiteral("UPDATE %1 SET \"Date\" = ?1 WHERE rowid = ?2").arg(table.QuotedName()),
                     {QDate(2011, 3, 1).addMonths(row), table.LastInsertId()});
        // An old Modified value that must survive the upgrade; the UPDATE has no WHERE clause, so
        // it sets every row written so far.
        if (hadModified)
          table.Exec(
              QStringLiteral("UPDATE %1 SET \"Modified\" = '2001-01-01 00:00:00'").arg(table.QuotedName()));
      }
    }
    // Set before Prepare, so the Modified column added by the upgrade takes Stamp as its value.
    TClockOverride clock(Stamp);
    TTestData data(owner, c.Def);
    ASSERT_TRUE(data.Prepare());
    EXPECT_TRUE(owner.Log.isEmpty());

    TDbTable table(FileOf(folder, c.Def), c.Def.Kind);
    EXPECT_EQ(table.Columns(), ColumnsOf(c.Def.FieldDefs()));
    TDbQuery query(table, QStringLiteral("SELECT * FROM ") + table.QuotedName());
    int rows = 0;
    while (query.Next()) {
      ++rows;
      for (const auto &field : ParseFieldDefs(c.Def.FieldDefs())) {
        // A name followed by a comma in the old definitions means the old table already had that
        // column, so its value is not one the upgrade supplied.
        if (oldDefs.contains(field.Name + QLatin1Char(',')))
          continue;
        if (field.Name == QLatin1String("Modified")) {
          EXPECT_EQ(query.Timestamp(field.Name), Stamp);
          continue;
        }
        // Added columns start at 0 when INTEGER and at an empty string otherwise.
        EXPECT_EQ(query.Value(field.Name),
                  field.Type == QLatin1String("INTEGER") ? QVariant(qint64(0)) : QVariant(QString()))
            << qPrintable(field.Name);
      }
      if (hadModified) {
        EXPECT_EQ(query.Text(QStringLiteral("Modified")), QStringLiteral("2001-01-01 00:00:00"));
      }
    }
    EXPECT_EQ(rows, 2);
  }
}

TEST(BaseData, PrepareRunsOnceAndTheSecondCallTouchesNothing) {
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  TTestData data(owner, DaysTableDef());
  ASSERT_TRUE(data.Prepare());
  EXPECT_EQ(data.DuplicateScans, 1);
  // With the table file removed, a second Prepare that did any work would have to recreate it or
  // scan again.
  ASSERT_TRUE(QFile::remove(data.TableFileName()));
  EXPECT_TRUE(data.Prepare());
  EXPECT_FALSE(QFile::exists(data.TableFileName()));
  EXPECT_EQ(data.DuplicateScans, 1);
}

TEST(BaseData, AMissingIndexIsBuiltOnceDuplicateDatesAreGone) {
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  const QString path = FileOf(folder, DaysTableDef());
  {
    TDbTable::Create(path, QStringLiteral("Days"), DaysTableDef().FieldDefs());
    TDbTable table(path, QStringLiteral("Days"));
    // Three rows share one date, so a unique Date index cannot be built until two of them are
    // gone.
    for (int hours : {1, 2, 3})
      table.Exec(QStringLiteral("INSERT INTO \"Days\" (\"Date\", \"Hours\") VALUES ('2011-03-15', ?1)"),
                 {hours});
  }
  TTestData data(owner, DaysTableDef(), true);
  ASSERT_TRUE(data.Prepare());
  EXPECT_EQ(data.DuplicateScans, 1);
  // The scan found no index yet, which shows duplicates are removed before the index is built.
  EXPECT_FALSE(data.IndexPresentAtScan);
  TDbTable table(path, QStringLiteral("Days"));
  EXPECT_TRUE(table.IndexExists(QStringLiteral("Date")));
  TDbQuery query(table, QStringLiteral("SELECT \"Hours\" FROM \"Days\""));
  ASSERT_TRUE(query.Next());
  // Only the last row written, with 3 hours, remains.
  EXPECT_EQ(query.Int(0), 3);
  EXPECT_FALSE(query.Next());
}

TEST(BaseData, AnIndexThatCannotBeBuiltGivesTheIndexThenTheOpenMessage) {
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  const QString path = FileOf(folder, MonthsTableDef());
  {
    TDbTable::Create(path, QStringLiteral("Months"), MonthsTableDef().FieldDefs());
    TDbTable table(path, QStringLiteral("Months"));
    // Two rows with the same date, and this TTestData leaves both, so the unique index cannot be
    // built.
    table.Exec(QStringLiteral("INSERT INTO \"Months\" (\"Date\") VALUES ('2011-03-01')"));
    table.Exec(QStringLiteral("INSERT INTO \"Months\" (\"Date\") VALUES ('2011-03-01')"));
  }
  TTestData data(owner, MonthsTableDef()); // leaves the duplicates in place
  EXPECT_FALSE(data.Prepare());
  // The index message comes first and the open message second.
  EXPECT_EQ(owner.Errors, (QStringList{TableErrorText(TTableError::Index, QStringLiteral("Ann (Months)")),
                                       TableErrorText(TTableError::Open, QStringLiteral("Ann (Months)"))}));
  owner.ClearRecords();
  // Fails at once without reporting again.
  EXPECT_FALSE(data.Prepare()); // not tried again
  EXPECT_TRUE(owner.Log.isEmpty());
}

TEST(BaseData, TablesThatCannotBeOpenedFailWithoutChangingAnyFile) {
  // What each broken file gives: the Days table tries to build its index first when the file is
  // damaged, and then reports the open failure; the User table has no index to build. A folder is
  // not damage: nothing is tried on it.
  struct TCase {
    const char *Name;
    const TTableDef &Def;
    std::function<void(const QString &path)> Make;
    QList<TTableError> Messages;
  };
  // 8192 bytes of one repeated byte, which no table opens from.
  const auto garbage = [](const QString &path) { WriteTestFile(path, QByteArray(8192, '\x5a')); };
  const auto folderInstead = [](const QString &path) { QDir().mkpath(path); };
  // A valid table file, but of the Studies kind while the case expects the User table.
  const auto otherTable = [](const QString &path) {
    TDbTable::Create(path, QStringLiteral("Studies"), StudiesTableDef().FieldDefs());
  };
  const TCase cases[] = {
      {"garbage user", UserTableDef(), garbage, {TTableError::Open}},
      {"garbage days", DaysTableDef(), garbage, {TTableError::Index, TTableError::Open}},
      {"folder user", UserTableDef(), folderInstead, {TTableError::Open}},
      {"folder days", DaysTableDef(), folderInstead, {TTableError::Open}},
      {"another table", UserTableDef(), otherTable, {TTableError::Open}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    TFakeStoreOwner owner(folder.path());
    const QString path = FileOf(folder, c.Def);
    c.Make(path);
    // The bytes before Prepare, to show that neither attempt changed the file.
    const QByteArray before = ReadTestFile(path);

    TTestData data(owner, c.Def);
    EXPECT_FALSE(data.Prepare());
    QStringList expected;
    for (TTableError error : c.Messages)
      expected << TableErrorText(error, data.TableName());
    EXPECT_EQ(owner.Errors, expected);
    // A second Prepare fails without adding messages.
    EXPECT_FALSE(data.Prepare());
    EXPECT_EQ(owner.Errors.size(), expected.size());
    EXPECT_EQ(ReadTestFile(path), before);
    // Only the entry the case made remains: nothing was created beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(path).fileName()});
  }
}

TEST(BaseData, ATableThatCannotBeCreatedGivesTheOpenMessage) {
  TTempFolder folder;
  // The owner's folder does not exist, and Prepare must not create it.
  TFakeStoreOwner owner(folder.file(QStringLiteral("no such folder")));
  TTestData data(owner, StudiesTableDef());
  EXPECT_FALSE(data.Prepare());
  EXPECT_EQ(owner.Errors, QStringList{TableErrorText(TTableError::Open, QStringLiteral("Ann (Studies)"))});
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(BaseData, CompactingPacksDropsTheIndexAndTheNextPrepareRebuildsIt) {
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  {
    TTestData data(owner, StudiesTableDef());
    ASSERT_TRUE(data.Prepare());
    {
      auto table = data.OpenTable();
      TDbTransaction transaction(*table);
      // 500 studies with 200-character memos in one transaction, then all but IDs up to 10
      // deleted, so compaction has free space to reclaim.
      for (int i = 0; i < 500; ++i)
        table->Exec(QStringLiteral("INSERT INTO \"Studies\" (\"Name\", \"Memo\") VALUES (?1, ?2)"),
                    {QStringLiteral("Study %1").arg(i), QString(200, QLatin1Char('m'))});
      transaction.Commit();
      table->Exec(QStringLiteral("DELETE FROM \"Studies\" WHERE \"ID\" > 10"));
    }
    const qint64 before = QFileInfo(data.TableFileName()).size();
    {
      // A second handle on the table keeps compaction from having it alone.
      auto other = data.OpenTable(); // another cursor has the table open
      EXPECT_FALSE(data.CompactTable());
    }
    // A compaction that cannot have the table to itself changes nothing, the index included.
    EXPECT_TRUE(data.OpenTable()->IndexExists(QStringLiteral("ID")));
    // Compaction succeeds once the other handle is closed; it drops the index and shrinks the
    // file.
    EXPECT_TRUE(data.CompactTable());
    EXPECT_FALSE(data.OpenTable()->IndexExists(QStringLiteral("ID")));
    EXPECT_LT(QFileInfo(data.TableFileName()).size(), before);
  }
  // A fresh object is needed because Prepare runs once per object; this one must rebuild the
  // dropped index.
  TTestData data(owner, StudiesTableDef());
  ASSERT_TRUE(data.Prepare());
  auto table = data.OpenTable();
  EXPECT_TRUE(table->IndexExists(QStringLiteral("ID")));
  TDbQuery count(*table, QStringLiteral("SELECT count(*), max(\"ID\") FROM \"Studies\""));
  ASSERT_TRUE(count.Next());
  // Ten rows remain and the highest ID is 10, so compaction lost no live rows.
  EXPECT_EQ(count.Int(0), 10);
  EXPECT_EQ(count.Int(1), 10);
  EXPECT_TRUE(owner.Log.isEmpty());
}

TEST(BaseData, AnIndexWithDamagedPagesIsRemovedAndRebuiltWithinTheSamePrepare) {
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  const QString path = FileOf(folder, DaysTableDef());
  int page = 0;
  {
    TDbTable::Create(path, QStringLiteral("Days"), DaysTableDef().FieldDefs());
    TDbTable table(path, QStringLiteral("Days"));
    table.CreateUniqueIndex(QStringLiteral("Date"), QStringLiteral("Date"));
    TDbTransaction transaction(table);
    // 400 consecutive days whose hours run from 0 to 399.
    for (int i = 0; i < 400; ++i)
      table.Exec(QStringLiteral("INSERT INTO \"Days\" (\"Date\", \"Hours\") VALUES (?1, ?2)"),
                 {QDate(2000, 1, 1).addDays(i), i});
    transaction.Commit();
    // The index's root page number, read from the schema table.
    TDbQuery root(table, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Date'"));
    ASSERT_TRUE(root.Next());
    page = static_cast<int>(root.Int(0));
  }
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so page p starts (p - 1) × 4096 bytes into the file; the whole
    // page is overwritten with one repeated byte.
    file.seek(qint64(page - 1) * 4096);
    file.write(QByteArray(4096, '\x07'));
  }
  // Verify throwing confirms that the file really is damaged before Prepare runs.
  ASSERT_THROW(TDbTable(path, QStringLiteral("Days")).Verify(), EDatabaseError);

  TTestData data(owner, DaysTableDef());
  EXPECT_TRUE(data.Prepare());
  EXPECT_TRUE(owner.Log.isEmpty()) << qPrintable(owner.Log.join(QLatin1Char('\n')));
  TDbTable table(path, QStringLiteral("Days"));
  table.Verify();
  EXPECT_TRUE(table.IndexExists(QStringLiteral("Date")));
  TDbQuery rows(table, QStringLiteral("SELECT count(*), sum(\"Hours\") FROM \"Days\""));
  ASSERT_TRUE(rows.Next());
  EXPECT_EQ(rows.Int(0), 400);
  // Every row survives: the sum of 0 to 399 is 399 × 400 / 2 = 79800.
  EXPECT_EQ(rows.Int(1), 399 * 400 / 2);
  // Rebuilding leaves no other file in the folder.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

TEST(BaseData, ADamagedTablePageIsNotMendedAndGivesTheOpenMessage) {
  TTempFolder folder;
  TFakeStoreOwner owner(folder.path());
  const QString path = FileOf(folder, UserTableDef());
  int page = 0;
  {
    TDbTable::Create(path, QStringLiteral("User"), UserTableDef().FieldDefs());
    TDbTable table(path, QStringLiteral("User"));
    table.Exec(QStringLiteral("INSERT INTO \"User\" (\"Auth\") VALUES ('x')"));
    // This time the root page of the User table itself is damaged, not that of an index.
    TDbQuery root(table, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'User'"));
    ASSERT_TRUE(root.Next());
    page = static_cast<int>(root.Int(0));
  }
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(qint64(page - 1) * 4096);
    file.write(QByteArray(4096, '\x07'));
  }
  const QByteArray before = ReadTestFile(path);
  TTestData data(owner, UserTableDef());
  EXPECT_FALSE(data.Prepare());
  EXPECT_EQ(owner.Errors, QStringList{TableErrorText(TTableError::Open, QStringLiteral("Ann (User)"))});
  // The damaged file is left byte for byte as it was.
  EXPECT_EQ(ReadTestFile(path), before);
}

TEST(BaseData, ATableThatGainedOnlyPartOfAStepGainsTheRestAndOpens) {
  // Written by a program that added the first column of a two-column step and not the second.
  struct TCase {
    const TTableDef &Def;
    QString Defs;
    QString Row;
  };
  // Each table already has the first column of an upgrade step but not the rest of that step, and
  // holds one row.
  const TCase cases[] = {
      {StudiesTableDef(), StudiesTableDef().Base + QStringLiteral("TimeHeld,CHARACTER,64,0;"),
       QStringLiteral("INSERT INTO \"Studies\" (Name, TimeHeld) VALUES ('Carl', 'Mondays')")},
      {UserTableDef(), UserTableDef().Base + QStringLiteral("Scan,INTEGER,4,0;"),
       QStringLiteral("INSERT INTO \"User\" (Auth, Scan) VALUES ('', 2)")},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Def.Kind.toStdString());
    TTempFolder folder;
    TFakeStoreOwner owner(folder.path());
    TDbTable::Create(FileOf(folder, c.Def), c.Def.Kind, c.Defs);
    TDbTable(FileOf(folder, c.Def), c.Def.Kind).Exec(c.Row);

    TStudyData studies(owner);
    TUserData user(owner);
    // The definitions are compared by address to choose which loader to run.
    if (&c.Def == &StudiesTableDef()) {
      studies.Load();
      ASSERT_EQ(studies.Count, 1);
      EXPECT_EQ(studies.Studies[1].TimeHeld, QStringLiteral("Mondays"));
      // Publication is taken as a column the rest of the step adds, starting empty.
      EXPECT_EQ(studies.Studies[1].Publication, QString());
    } else {
      user.Load();
      EXPECT_EQ(user.Scan, 2);
      // LastRange is taken as a column the rest of the step adds, starting at 0, while the
      // existing Scan keeps its 2.
      EXPECT_EQ(user.LastRange, 0);
    }
    EXPECT_TRUE(owner.Log.filter(QStringLiteral("error")).isEmpty())
        << qPrintable(owner.Log.join(QLatin1Char('\n')));
    EXPECT_FALSE(owner.Failed());
    // After loading, the table holds every column of the full definition.
    EXPECT_EQ(TDbTable(FileOf(folder, c.Def), c.Def.Kind).Columns(), ColumnsOf(c.Def.FieldDefs()));
  }
}

#ifndef _WIN32
TEST(BaseData, NamesThatLeaveTheFolderAndFilesThatAreNotRegularAreRefusedAtOnce) {
  TTempFolder outer;
  const QString data = outer.file(QStringLiteral("data"));
  ASSERT_TRUE(QDir().mkpath(data));
  // Each name has a path separator, a double dot or an embedded NUL character.
  const QString names[] = {QStringLiteral("../Ann"), QStringLiteral("a/b"), QStringLiteral("..\\Ann"),
                           QStringLiteral("Ann..x"),
                           QStringLiteral("An") + QChar(u'\0') + QStringLiteral("n")};
  for (const QString &name : names) {
    SCOPED_TRACE(name.toStdString());
    TFakeStoreOwner owner(data, name);
    TDayData days(owner);
    days.LoadDays({2011, 3});
    // Loading fails with only the open message, and a later OpenTable throws instead of opening
    // anything.
    EXPECT_TRUE(owner.Failed());
    EXPECT_EQ(owner.Errors, QStringList{TableErrorText(TTableError::Open, days.TableName())});
    EXPECT_THROW(days.OpenTable(), EDatabaseError);
  }
  // Nothing was created outside the data folder or within it.
  EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("data")});
  EXPECT_TRUE(QDir(data).isEmpty());

  // A pipe would block the first read for ever; a link could lead writes out of the folder.
  const QString elsewhere = outer.file(QStringLiteral("elsewhere.adt"));
  // A real table outside the test folder, which the link below points to; its bytes must not
  // change.
  TDbTable::Create(elsewhere, QStringLiteral("Days"), DaysTableDef().FieldDefs());
  const QByteArray elsewhereBefore = ReadTestFile(elsewhere);
  const auto makeFifo = [](const QString &path) {
    // Mode 0600 gives the owner read and write only.
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
  };
  const auto makeLink = [&](const QString &path) { return QFile::link(elsewhere, path); };
  for (const auto &make :
       {std::function<bool(const QString &)>(makeFifo), std::function<bool(const QString &)>(makeLink)}) {
    TTempFolder folder;
    TFakeStoreOwner owner(folder.path());
    TDayData days(owner);
    ASSERT_TRUE(make(days.TableFileName()));
    days.LoadDays({2011, 3});
    EXPECT_TRUE(owner.Failed());
    // Only the first message is checked, and it must be the open message.
    EXPECT_EQ(owner.Errors.value(0), TableErrorText(TTableError::Open, days.TableName()));
    // The pipe or link itself is left in place, and nothing else appears beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(days.TableFileName()).fileName()});
  }
  // The table the link pointed to is unchanged, so no write went through the link.
  EXPECT_EQ(ReadTestFile(elsewhere), elsewhereBefore);
}
#endif
