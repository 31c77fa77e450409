/*
 * Tests the table layer that the stores build on, which wraps an SQLite file holding one named
 * table. It covers parsing of field definition strings, creating and opening table files,
 * statements with bound values and typed reads, unique indexes, adding columns to an existing
 * table, nested transactions, exclusive packing, integrity checks, removal of files left by
 * interrupted work, and the error raised and logged when the engine fails. Most tests start from a
 * TDaysFile and use the local InsertDay and CountRows helpers. Each test makes its own temporary
 * folder, so no test depends on another.
 */
#include "Engine.h"

#include "Log.h"
#include "TableDefs.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The name of the table inside the file. The file test further down expects opening with this kind
// to fail when the file holds the Months table instead.
const QString DaysKind = QStringLiteral("Days");

// A Days table file in a temporary folder, made from the current definition.
struct TDaysFile {
  // Declared before Path because members are initialised in declaration order, and Path's
  // initialiser reads Folder.
  TTempFolder Folder;
  QString Path = Folder.file(QStringLiteral("Ann (Days).adt"));
  // Create throws if the file already exists, so each TDaysFile needs its own new folder.
  TDaysFile() { TDbTable::Create(Path, DaysKind, DaysTableDef().FieldDefs()); }
};

// Sets only Date and Hours, so every other column takes its default, which the query tests read as
// 0 or empty text.
void InsertDay(TDbTable &table, const QDate &date, int hours) {
  table.Exec(QStringLiteral("INSERT INTO \"Days\" (\"Date\", \"Hours\") VALUES (?1, ?2)"), {date, hours});
}

// A count(*) query always returns exactly one row, so the result of Next needs no check here.
int CountRows(TDbTable &table) {
  TDbQuery query(table, QStringLiteral("SELECT count(*) FROM ") + table.QuotedName());
  query.Next();
  return static_cast<int>(query.Int(0));
}

} // namespace

// The expected names follow the definition's order. The test further down shows that Publication
// comes from an upgrade fragment, so FieldDefs must include the upgrades.
TEST(EngineFieldDefs, ParsesEveryEntryInOrder) {
  const auto fields = ParseFieldDefs(StudiesTableDef().FieldDefs());
  QStringList names, types;
  for (const auto &field : fields) {
    names << field.Name;
    types << field.Type;
  }
  EXPECT_EQ(names.join(QLatin1Char(' ')),
            QStringLiteral("ID Name Address Memo Deleted TimeHeld Publication Modified"));
  EXPECT_EQ(types.join(QLatin1Char(' ')),
            QStringLiteral("AUTOINC CHARACTER MEMO MEMO LOGICAL CHARACTER CHARACTER TIMESTAMP"));
  // The second entry is Name, and its length comes from the third comma-separated item of that
  // entry.
  EXPECT_EQ(fields[1].Length, 64);
}

// Well-formed entries look like "Name,TYPE,length,0;". Each bad string breaks that shape in a
// different way: no entries, a bare separator, too few items, a length that is not a number, an
// unknown type, an empty name, or one item too many.
TEST(EngineFieldDefs, RejectsMalformedDefinitions) {
  const char *bad[] = {
      "", ";", "Date,DATE,4;", "Date,DATE,four,0;", "Date,FLOAT,4,0;", ",INTEGER,4,0;", "Date,DATE,4,0,1;"};
  for (const char *defs : bad)
    EXPECT_THROW(ParseFieldDefs(QString::fromLatin1(defs)), EDatabaseError) << defs;
}

TEST(EngineTable, CreatesEveryColumnOfTheDefinition) {
  TTempFolder folder;
  const QString path = folder.file(QStringLiteral("Ann (User).adt"));
  TDbTable::Create(path, QStringLiteral("User"), UserTableDef().FieldDefs());
  TDbTable table(path, QStringLiteral("User"));
  // The columns come back in definition order.
  EXPECT_EQ(table.Columns(),
            (QStringList{QStringLiteral("Auth"), QStringLiteral("Scan"), QStringLiteral("LastRange"),
                         QStringLiteral("Modified"), QStringLiteral("AppVer")}));
  EXPECT_TRUE(table.IsEmpty());
  // A row given nothing reads 0 and empty text.
  table.Exec(QStringLiteral("INSERT INTO \"User\" DEFAULT VALUES"));
  TDbQuery query(table, QStringLiteral("SELECT * FROM \"User\""));
  ASSERT_TRUE(query.Next());
  EXPECT_EQ(query.Int(QStringLiteral("Scan")), 0);
  EXPECT_EQ(query.Text(QStringLiteral("Auth")), QString());
  EXPECT_FALSE(query.Timestamp(QStringLiteral("Modified")).isValid());
}

TEST(EngineTable, CreateRefusesAnExistingFileAndLeavesNothingBehindOnFailure) {
  TDaysFile days;
  const QByteArray before = ReadTestFile(days.Path);
  // A refused create must leave the existing table byte for byte as it was.
  EXPECT_THROW(TDbTable::Create(days.Path, DaysKind, DaysTableDef().FieldDefs()), EDatabaseError);
  EXPECT_EQ(ReadTestFile(days.Path), before);

  const QString inMissingFolder = days.Folder.file(QStringLiteral("gone/Ann (Days).adt"));
  EXPECT_THROW(TDbTable::Create(inMissingFolder, DaysKind, DaysTableDef().FieldDefs()), EDatabaseError);
  const QString badDefs = days.Folder.file(QStringLiteral("Bad (Days).adt"));
  // NUMBER is not a known type, so the create fails before any file is made.
  EXPECT_THROW(TDbTable::Create(badDefs, DaysKind, QStringLiteral("Date,NUMBER,4,0;")), EDatabaseError);
  EXPECT_FALSE(QFile::exists(badDefs));
}

TEST(EngineTable, OpeningAnythingButTheTableFailsWithTheEngineError) {
  TTempFolder folder;
  const QString garbage = folder.file(QStringLiteral("garbage.adt"));
  ASSERT_TRUE(WriteTestFile(garbage, QByteArray(4096, '\x5a')));
  const QString empty = folder.file(QStringLiteral("empty.adt"));
  ASSERT_TRUE(WriteTestFile(empty, QByteArray()));
  const QString otherKind = folder.file(QStringLiteral("months.adt"));
  TDbTable::Create(otherKind, QStringLiteral("Months"), MonthsTableDef().FieldDefs());
  const QString folderPath = folder.file(QStringLiteral("a folder.adt"));
  ASSERT_TRUE(QDir().mkpath(folderPath));

  // The cases are a file of filler bytes, a zero-length file, a table of another kind, a directory
  // and a path that does not exist. Each must throw and leave the path exactly as it was, so a
  // missing file stays missing.
  for (const QString &path :
       {garbage, empty, otherKind, folderPath, folder.file(QStringLiteral("missing.adt"))}) {
    const QByteArray before = ReadTestFile(path);
    EXPECT_THROW(TDbTable(path, DaysKind), EDatabaseError) << qPrintable(path);
    EXPECT_EQ(ReadTestFile(path), before) << qPrintable(path);
  }
}

// The delete journal mode removes the rollback journal once a write ends. The final listing
// therefore expects only the table file after the insert and close, with no -journal or -wal file
// beside it.
TEST(EngineTable, UsesARollbackJournalAndFullSync) {
  TDaysFile days;
  {
    TDbTable table(days.Path, DaysKind);
    TDbQuery journal(table, QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(journal.Next());
    EXPECT_EQ(journal.Text(0), QStringLiteral("delete"));
    TDbQuery sync(table, QStringLiteral("PRAGMA synchronous"));
    ASSERT_TRUE(sync.Next());
    EXPECT_EQ(sync.Int(0), 2); // FULL
    InsertDay(table, QDate(2011, 3, 15), 2);
  }
  EXPECT_EQ(QDir(days.Folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Ann (Days).adt")});
}

TEST(EngineQuery, ValuesTravelBoundAndComeBackTyped) {
  TDaysFile days;
  TDbTable table(days.Path, DaysKind);
  // The string holds quotes, separators and SQL text. Because it is bound rather than spliced into
  // the statement, it must come back unchanged and the table must survive.
  const QString tricky = QStringLiteral("3|'; DROP TABLE \"Days\"; --|\"x\"");
  const QDateTime modified(QDate(2011, 3, 15), QTime(14, 5, 9));
  table.Exec(
      QStringLiteral("INSERT INTO \"Days\" (\"Date\", \"Hours\", \"Studies\", \"Modified\", \"Books\") "
                     "VALUES (?1, ?2, ?3, ?4, ?5)"),
      {QDate(2011, 3, 15), 7, tricky, modified, true});
  // The first row inserted into the empty table gets rowid 1.
  EXPECT_EQ(table.LastInsertId(), 1);
  EXPECT_EQ(table.Changes(), 1);

  TDbQuery query(table, QStringLiteral("SELECT * FROM \"Days\" WHERE \"Date\" BETWEEN ?1 AND ?2"),
                 {QDate(2011, 3, 1), QDate(2011, 3, 31)});
  ASSERT_TRUE(query.Next());
  // Dates are stored as ISO text, and timestamps as "yyyy-MM-dd HH:mm:ss", which Timestamp parses
  // back into the same QDateTime.
  EXPECT_EQ(query.Text(QStringLiteral("Date")), QStringLiteral("2011-03-15"));
  EXPECT_EQ(query.Date(QStringLiteral("date")), QDate(2011, 3, 15)); // names compare without case
  EXPECT_EQ(query.Int(QStringLiteral("Hours")), 7);
  EXPECT_EQ(query.Text(QStringLiteral("Studies")), tricky);
  EXPECT_EQ(query.Text(QStringLiteral("Modified")), QStringLiteral("2011-03-15 14:05:09"));
  EXPECT_EQ(query.Timestamp(QStringLiteral("Modified")), modified);
  EXPECT_TRUE(query.Bool(QStringLiteral("Books")));
  // Magazines was not inserted, so it reads as its default of 0.
  EXPECT_EQ(query.Int(QStringLiteral("Magazines")), 0);
  EXPECT_THROW(query.Int(QStringLiteral("NoSuchColumn")), EDatabaseError);
  EXPECT_FALSE(query.Next());
  EXPECT_THROW(query.Int(0), EDatabaseError); // no current row

  // Rerun with other values.
  query.Reset();
  // After Reset, the same prepared statement is rerun. Bind positions count from 1, to match ?1
  // and ?2.
  query.Bind(1, QDate(2011, 4, 1));
  query.Bind(2, QDate(2011, 4, 30));
  EXPECT_FALSE(query.Next());
}

TEST(EngineQuery, BadSqlAndConstraintFailuresThrow) {
  TDaysFile days;
  TDbTable table(days.Path, DaysKind);
  EXPECT_THROW(TDbQuery(table, QStringLiteral("SELEKT 1")), EDatabaseError);
  // The SQL names parameter 3 but only one value is given, and the test expects that mismatch to
  // throw.
  EXPECT_THROW(table.Exec(QStringLiteral("SELECT ?3"), {1}), EDatabaseError);
  table.CreateUniqueIndex(QStringLiteral("Date"), QStringLiteral("Date"));
  InsertDay(table, QDate(2011, 3, 15), 1);
  // The rejected duplicate must leave the single earlier row in place.
  EXPECT_THROW(InsertDay(table, QDate(2011, 3, 15), 2), EDatabaseError);
  EXPECT_EQ(CountRows(table), 1);
}

TEST(EngineIndex, ExistsCreateAndDrop) {
  TDaysFile days;
  TDbTable table(days.Path, DaysKind);
  EXPECT_FALSE(table.IndexExists(QStringLiteral("Date")));
  table.CreateUniqueIndex(QStringLiteral("Date"), QStringLiteral("Date"));
  EXPECT_TRUE(table.IndexExists(QStringLiteral("Date")));
  table.DropIndex(QStringLiteral("Date"));
  EXPECT_FALSE(table.IndexExists(QStringLiteral("Date")));
  table.DropIndex(QStringLiteral("Date")); // already gone: nothing happens

  // A unique index cannot be built over repeated keys, and nothing is left half made.
  InsertDay(table, QDate(2011, 3, 15), 1);
  InsertDay(table, QDate(2011, 3, 15), 2);
  // Building the index over two rows dated 2011-03-15 fails, and no partial index may remain
  // afterwards.
  EXPECT_THROW(table.CreateUniqueIndex(QStringLiteral("Date"), QStringLiteral("Date")), EDatabaseError);
  EXPECT_FALSE(table.IndexExists(QStringLiteral("Date")));
}

TEST(EngineTable, AddedFieldsReadZeroOrEmptyInExistingRows) {
  TTempFolder folder;
  const QString path = folder.file(QStringLiteral("Ann (Studies).adt"));
  // Only the base definition is used here, so the Publication column does not exist until
  // Upgrades[0] is added below.
  TDbTable::Create(path, QStringLiteral("Studies"), StudiesTableDef().Base);
  TDbTable table(path, QStringLiteral("Studies"));
  table.Exec(QStringLiteral("INSERT INTO \"Studies\" (\"Name\", \"Deleted\") VALUES (?1, ?2)"),
             {QStringLiteral("Bob"), false});
  table.AddFields(StudiesTableDef().Upgrades[0]);
  table.AddFields(QStringLiteral("Count,INTEGER,4,0;"));
  EXPECT_TRUE(table.HasColumn(QStringLiteral("Publication")));
  TDbQuery query(table, QStringLiteral("SELECT * FROM \"Studies\""));
  ASSERT_TRUE(query.Next());
  EXPECT_EQ(query.Int(QStringLiteral("ID")), 1);
  EXPECT_EQ(query.Text(QStringLiteral("TimeHeld")), QString());
  EXPECT_EQ(query.Text(QStringLiteral("Publication")), QString());
  EXPECT_EQ(query.Int(QStringLiteral("Count")), 0);
  // A fragment that fails part way adds none of its columns.
  EXPECT_THROW(table.AddFields(QStringLiteral("Extra,INTEGER,4,0;Name,CHARACTER,64,0;")), EDatabaseError);
  EXPECT_FALSE(table.HasColumn(QStringLiteral("Extra")));
  // An AUTOINC column cannot be added to a table that already exists.
  EXPECT_THROW(table.AddFields(QStringLiteral("Serial,AUTOINC,1,0;")), EDatabaseError);
}

TEST(EngineTransaction, RollsBackUnlessCommittedAndNestsIntoTheOuterOne) {
  TDaysFile days;
  TDbTable table(days.Path, DaysKind);
  {
    // Destroyed without Commit, the transaction rolls back the insert.
    TDbTransaction transaction(table);
    InsertDay(table, QDate(2011, 3, 1), 1);
  }
  EXPECT_EQ(CountRows(table), 0);
  {
    TDbTransaction outer(table);
    {
      TDbTransaction inner(table);
      InsertDay(table, QDate(2011, 3, 2), 1);
      inner.Commit(); // part of the outer one: not yet written
    }
    // The outer transaction is never committed, so both this row and the inner one disappear.
    InsertDay(table, QDate(2011, 3, 3), 1);
  }
  EXPECT_EQ(CountRows(table), 0);
  {
    TDbTransaction transaction(table);
    InsertDay(table, QDate(2011, 3, 4), 1);
    transaction.Commit();
  }
  EXPECT_EQ(CountRows(table), 1);
}

TEST(EnginePack, NeedsTheTableToItselfAndRemovesDeletedSpace) {
  TDaysFile days;
  {
    TDbTable table(days.Path, DaysKind);
    TDbTransaction transaction(table);
    // 2000 rows of 100-character text fill many pages. The DELETE that follows frees them inside
    // the file without shrinking it, so Pack has space to give back.
    for (int i = 0; i < 2000; ++i)
      table.Exec(QStringLiteral("INSERT INTO \"Days\" (\"Date\", \"Studies\") VALUES (?1, ?2)"),
                 {QDate(2000, 1, 1).addDays(i), QString(100, QLatin1Char('x'))});
    transaction.Commit();
    table.Exec(QStringLiteral("DELETE FROM \"Days\""));
  }
  const qint64 before = QFileInfo(days.Path).size();
  {
    TDbTable shared(days.Path, DaysKind);
    // Packing is refused on a shared open, and an exclusive open is refused while a shared one is
    // alive.
    EXPECT_THROW(shared.Pack(), EDatabaseError); // only with exclusive use
    EXPECT_THROW(TDbTable(days.Path, DaysKind, TOpenMode::Exclusive), EDatabaseError);
  }
  {
    TDbTable exclusive(days.Path, DaysKind, TOpenMode::Exclusive);
    EXPECT_THROW(TDbTable(days.Path, DaysKind), EDatabaseError); // nobody else while packing
    exclusive.Pack();
  }
  EXPECT_LT(QFileInfo(days.Path).size(), before);
  TDbTable again(days.Path, DaysKind); // exclusive use ends with the table
  again.Verify();
}

// Overwrites one page of a table file with garbage: the page of the named index, or of the table.
void DamagePage(const QString &path, const QString &kind, const QString &object) {
  int page = 0, pageSize = 0;
  {
    TDbTable table(path, kind);
    TDbQuery root(table, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?1"), {object});
    ASSERT_TRUE(root.Next());
    page = static_cast<int>(root.Int(0));
    TDbQuery size(table, QStringLiteral("PRAGMA page_size"));
    ASSERT_TRUE(size.Next());
    pageSize = static_cast<int>(size.Int(0));
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(qint64(page - 1) * pageSize));
  file.write(QByteArray(pageSize, '\x07'));
}

TEST(EngineTable, VerifyFindsADamagedPageThatOpeningDoesNotRead) {
  // Runs once with the index page damaged and once with the table's root page damaged, each time
  // on a fresh file. Opening reads only the schema, so it still succeeds, and only Verify reaches
  // the damaged page and throws.
  for (const QString &object : {QStringLiteral("Date"), DaysKind}) {
    TDaysFile days;
    {
      TDbTable table(days.Path, DaysKind);
      table.CreateUniqueIndex(QStringLiteral("Date"), QStringLiteral("Date"));
      // The 300 rows give the table and index real content before the baseline Verify passes.
      for (int i = 0; i < 300; ++i)
        InsertDay(table, QDate(2000, 1, 1).addDays(i), i);
      table.Verify();
    }
    DamagePage(days.Path, DaysKind, object);
    TDbTable table(days.Path, DaysKind);
    EXPECT_THROW(table.Verify(), EDatabaseError) << qPrintable(object);
  }
}

TEST(EngineTable, LeftoversOfAnInterruptedCreateOrWriteAreCleanedUp) {
  TTempFolder folder;
  const QString path = folder.file(QStringLiteral("Ann (Days).adt"));
  // A create cut short leaves only its building file, never a table file without its table.
  ASSERT_TRUE(WriteTestFile(path + QStringLiteral(".new"), QByteArray("half a table")));
  TDbTable::Create(path, DaysKind, DaysTableDef().FieldDefs());
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".new")));
  {
    TDbTable table(path, DaysKind);
    InsertDay(table, QDate(2011, 3, 15), 4);
  }
  // A writer killed as it began leaves an empty journal: nothing to roll back, but it must go.
  ASSERT_TRUE(WriteTestFile(path + QStringLiteral("-journal"), QByteArray()));
  TDbTable table(path, DaysKind);
  table.Verify();
  EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
  EXPECT_EQ(CountRows(table), 1);
}

TEST(EngineTable, FileNamesKeepEveryCharacterOfTheUserName) {
  TTempFolder folder;
  // The listing must show exactly this file name, with no character of the user name replaced or
  // dropped.
  const QString path = folder.file(QStringLiteral("Zoë Ørsted-Łukasz (Days).adt"));
  TDbTable::Create(path, DaysKind, DaysTableDef().FieldDefs());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
  TDbTable table(path, DaysKind);
  InsertDay(table, QDate(2011, 3, 15), 1);
}

TEST(EngineErrors, TheEnginesOwnMessageIsKeptAndLogged) {
  // The recorder is installed before the failing open, so the log line for that failure is
  // captured.
  InstallLogRecorder();
  TTempFolder folder;
  const QString garbage = folder.file(QStringLiteral("garbage.adt"));
  ASSERT_TRUE(WriteTestFile(garbage, QByteArray(4096, '\x5a')));
  QString message;
  int code = 0;
  try {
    TDbTable table(garbage, DaysKind);
  } catch (const EDatabaseError &error) {
    message = error.Message();
    code = error.Code();
  }
  EXPECT_EQ(code, 26); // SQLITE_NOTADB
  EXPECT_TRUE(message.contains(QStringLiteral("file is not a database"))) << qPrintable(message);
  // Keeps only the lines of the store's log category, and expects the latest of them to carry the
  // engine's own message.
  const QStringList logged = RecentLogLines().filter(QStringLiteral("tallyvane.store"));
  ASSERT_FALSE(logged.isEmpty());
  EXPECT_TRUE(logged.last().contains(message)) << qPrintable(logged.last());
}
