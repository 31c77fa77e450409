/*
 * Tests loading and saving the user record against real table files in a temporary folder. A fake
 * owner records progress, messages and failures, and spy wrappers stand in for the day, month and
 * study tables, so the record's maintenance during Load can be watched. Each test builds a
 * TOpening (folder, owner, a clock pinned to Stamp, the User file path) and a TWrappers set, whose
 * constructor hands the three spies to the record with SetMaintenanceTables. Each spy logs its
 * scan together with the Scan level stored on disk at that moment. Results are read back from the
 * file with ReadUserRow rather than taken from memory.
 */
#include "UserData.h"

#include "Clock.h"
#include "DayData.h"
#include "FakeStoreOwner.h"
#include "MonthData.h"
#include "StudyData.h"
#include "TestSupport.h"
#include "Version.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The instant the clock is pinned to in every opening; the Modified column is expected to read
// back as 2011-03-15 09:30:00.
const QDateTime Stamp(QDate(2011, 3, 15), QTime(9, 30, 0));

// Stands for the Days, Months and Studies wrappers: its duplicate scan writes to the owner's log
// (with the Scan level stored at that moment) and reports a fixed count.
class TSpyData : public TBaseData {
public:
  // removes is the count RemoveDuplicates reports, which reaches the scan report; tests pass 4 for
  // Days so the number shows in the message.
  TSpyData(TFakeStoreOwner &owner, const TTableDef &def, int removes)
      : TBaseData(owner, def), m_owner(owner) {
    m_removes = removes;
  }
  int RemoveDuplicates() override {
    // Logs the wrapper's kind and the level read from disk at this moment, so the order of scans
    // and saves can be checked from the log alone.
    m_owner.Log << QStringLiteral("scan %1, stored level %2").arg(TableKind()).arg(StoredScan());
    return m_removes;
  }
  // Opens the User table file afresh instead of asking the user record, so it shows what was
  // persisted; gives -1 when there is no row or the table cannot be opened or queried.
  int StoredScan() const {
    try {
      TDbTable table(m_owner.Conn.TableFilePath(QStringLiteral("Ann (User)")), QStringLiteral("User"));
      TDbQuery query(table, QStringLiteral("SELECT \"Scan\" FROM \"User\""));
      return query.Next() ? static_cast<int>(query.Int(0)) : -1;
    } catch (const EDatabaseError &) {
      return -1;
    }
  }

private:
  TFakeStoreOwner &m_owner;
  int m_removes = 0;
};

// A snapshot of the User table: the first row's values plus the total row count. Columns an old
// table lacks keep their defaults (-1 or empty), so an unupgraded table can be told apart from a
// stored zero.
struct TUserRow {
  QString Auth;
  qint64 Scan = -1;
  QString AppVer;
  qint64 LastRange = -1;
  QString Modified;
  int Rows = 0;
};

TUserRow ReadUserRow(const QString &path) {
  TUserRow row;
  TDbTable table(path, QStringLiteral("User"));
  TDbQuery query(table, QStringLiteral("SELECT * FROM \"User\""));
  while (query.Next()) {
    // Counts every row but reads only the first, so a duplicated row shows as Rows above 1 without
    // changing the values read.
    if (row.Rows++ > 0)
      continue;
    row.Auth = query.Text(QStringLiteral("Auth"));
    if (query.HasColumn(QStringLiteral("Scan")))
      row.Scan = query.Int(QStringLiteral("Scan"));
    if (query.HasColumn(QStringLiteral("AppVer")))
      row.AppVer = query.Text(QStringLiteral("AppVer"));
    if (query.HasColumn(QStringLiteral("LastRange")))
      row.LastRange = query.Int(QStringLiteral("LastRange"));
    if (query.HasColumn(QStringLiteral("Modified")))
      row.Modified = query.Text(QStringLiteral("Modified"));
  }
  return row;
}

// A user's folder with the owner and the four wrappers of one opening.
struct TOpening {
  // Members are built in declaration order, so the folder exists before the owner's connection is
  // given its path and the clock is pinned before any wrapper writes a timestamp.
  TTempFolder Folder;
  TFakeStoreOwner Owner{Folder.path()};
  TClockOverride Clock{Stamp};
  // The User file for the fake owner's default name Ann; tests create or damage it before the
  // wrappers are built.
  QString UserFile = Folder.file(QStringLiteral("Ann (User).adt"));

  // A User table as an old version wrote it: only the Auth column, one row.
  void MakeOldUserTable(const QString &auth) {
    // Base holds only the Auth column, so Load finds no Scan column and has to upgrade the table
    // and run the scans.
    TDbTable::Create(UserFile, QStringLiteral("User"), UserTableDef().Base);
    TDbTable table(UserFile, QStringLiteral("User"));
    table.Exec(QStringLiteral("INSERT INTO \"User\" (\"Auth\") VALUES (?1)"), {auth});
  }
  // A current User table holding the given level.
  void MakeUserTable(int scan) {
    // FieldDefs() is the full current column list; the row gets the given Scan and a fixed AppVer,
    // and the other columns keep their defaults.
    TDbTable::Create(UserFile, QStringLiteral("User"), UserTableDef().FieldDefs());
    TDbTable table(UserFile, QStringLiteral("User"));
    table.Exec(QStringLiteral("INSERT INTO \"User\" (\"Scan\", \"AppVer\") VALUES (?1, '1.0.0.0')"), {scan});
  }
};

// The four wrappers of a window, the user record told where the others are.
struct TWrappers {
  explicit TWrappers(TFakeStoreOwner &owner, int dayRemovals = 0, int monthRemovals = 0)
      : Days(owner, DaysTableDef(), dayRemovals), Months(owner, MonthsTableDef(), monthRemovals),
        Studies(owner, StudiesTableDef(), 0), User(owner) {
    // Load runs the maintenance scans through these pointers, so they are set here, before any
    // test calls Load.
    User.SetMaintenanceTables(&Days, &Months, &Studies);
  }
  TSpyData Days;
  TSpyData Months;
  TSpyData Studies;
  TUserData User;
};

// Drops the log lines that start with prefix; tests use it to strip progress lines and compare
// only scans, questions and messages.
QStringList Without(const QStringList &log, const QString &prefix) {
  QStringList kept;
  for (const QString &line : log)
    if (!line.startsWith(prefix))
      kept << line;
  return kept;
}

} // namespace

// A missing User table is created by Load but holds no row until the first Save; the second Save
// updates that row instead of appending another.
TEST(UserData, ANewUserStartsAtFullLevelAndTheFirstSaveAppendsTheRow) {
  TOpening opening;
  TWrappers w(opening.Owner);
  w.User.Load();
  EXPECT_TRUE(QFile::exists(opening.UserFile));
  EXPECT_EQ(w.User.Scan, 2);
  EXPECT_EQ(w.User.Auth, QString());
  EXPECT_EQ(w.User.AppVer, QString());
  EXPECT_EQ(w.User.LastRange, 0);
  EXPECT_EQ(opening.Owner.Log, QStringList{QStringLiteral("progress: Loading User data...")});
  EXPECT_EQ(ReadUserRow(opening.UserFile).Rows, 0);

  // Two saves with different ranges: only the last one, rkEntireHistory, which reads back as 5,
  // may remain.
  w.User.LastRange = rkThisServiceYear;
  w.User.Auth = QStringLiteral(
      "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaA");
  w.User.Save();
  w.User.LastRange = rkEntireHistory;
  w.User.Save();
  const TUserRow row = ReadUserRow(opening.UserFile);
  EXPECT_EQ(row.Rows, 1);
  EXPECT_EQ(row.Auth, w.User.Auth); // a hash longer than the old 32 characters is kept whole
  EXPECT_EQ(row.Scan, 2);
  EXPECT_EQ(row.LastRange, 5);
  EXPECT_EQ(row.AppVer, GetFileVersionText());
  EXPECT_FALSE(row.AppVer.isEmpty());
  // Modified holds the pinned clock in yyyy-MM-dd hh:mm:ss form.
  EXPECT_EQ(row.Modified, QStringLiteral("2011-03-15 09:30:00"));
  // Each Save reports progress, whether it appends or updates.
  EXPECT_EQ(opening.Owner.Progress.count(QStringLiteral("Saving User data...")), 2);

  // A fresh owner and record on the same folder show the values came from the file, not from
  // memory.
  TFakeStoreOwner again(opening.Folder.path());
  TUserData reread(again);
  reread.Load();
  EXPECT_EQ(reread.Auth, w.User.Auth);
  EXPECT_EQ(reread.LastRange, 5);
  EXPECT_EQ(reread.AppVer, GetFileVersionText());
  EXPECT_TRUE(again.Errors.isEmpty());
}

// Valid kinds are 0 to 6: a stored 6 is kept, and each of 7, -1 and 255 falls back to 0.
TEST(UserData, AStoredRangeKindOutsideTheSevenKindsReadsAsTheFirst) {
  for (const qint64 stored : {qint64(6), qint64(7), qint64(-1), qint64(255)}) {
    TOpening opening;
    opening.MakeUserTable(2);
    {
      TDbTable table(opening.UserFile, QStringLiteral("User"));
      table.Exec(QStringLiteral("UPDATE \"User\" SET \"LastRange\" = ?1"), {stored});
    }
    TWrappers w(opening.Owner);
    w.User.Load();
    EXPECT_EQ(w.User.LastRange, stored == 6 ? 6 : 0) << stored;
  }
}

// An old table has no Scan column and reads as level 0. Load runs the Days scan, saves level 1,
// runs the Months scan and saves level 2, so the spies log stored levels 0 and then 1.
TEST(UserData, AnOldUserTableRunsBothScansOnceAndSilently) {
  TOpening opening;
  opening.MakeOldUserTable(QStringLiteral("digest"));
  {
    TWrappers w(opening.Owner, 4, 2);
    w.User.Load();
    EXPECT_EQ(w.User.Auth, QStringLiteral("digest"));
    EXPECT_EQ(w.User.Scan, 2);
    // Each level is saved as soon as it is reached.
    EXPECT_EQ(Without(opening.Owner.Log, QStringLiteral("progress")),
              (QStringList{QStringLiteral("scan Days, stored level 0"),
                           QStringLiteral("scan Months, stored level 1")}));
    // With Ctrl not held, the due scans run without the Scan Database dialog and without a report.
    EXPECT_TRUE(opening.Owner.Infos.isEmpty());
    EXPECT_TRUE(opening.Owner.ScanAsked.empty());
  }
  const TUserRow row = ReadUserRow(opening.UserFile);
  EXPECT_EQ(row.Rows, 1);
  EXPECT_EQ(row.Auth, QStringLiteral("digest"));
  EXPECT_EQ(row.Scan, 2);
  EXPECT_EQ(row.AppVer, GetFileVersionText());

  // The next opening has nothing left to do.
  opening.Owner.ClearRecords();
  TWrappers w(opening.Owner);
  w.User.Load();
  EXPECT_EQ(opening.Owner.Log, QStringList{QStringLiteral("progress: Loading User data...")});
}

// With Ctrl held the dialog is always shown, its boxes ticked for the scans the stored level still
// makes due. Whatever is chosen, the level ends at 2 both in memory and on disk.
TEST(UserData, TheScanDialogChoosesWhatRunsBesidesTheScansThatAreDue) {
  struct TCase {
    const char *Name;
    int StoredScan;
    TScanChoice Answer;
    bool AskedDays, AskedMonths; // the ticks the dialog opened with
    QStringList Scans;
    QString Report; // empty: no message
  };
  // The report lines: the Days spy reports 4 removals and the Months spy 0, as set in TWrappers
  // below; each line starts with CRLF after the head.
  const QString dayLine = QStringLiteral("\r\nDayData.ScanDb1: 4 records have been removed.");
  const QString monthLine = QStringLiteral("\r\nMonthData.ScanDb2: 0 records have been removed.");
  const QString head = QStringLiteral("Database scan is complete.\r\n");
  // Answer is {OK, Days, Months}, the order of the fake owner's default TScanChoice{true,
  // daysTicked, monthsTicked}. In the case where both are due, level 0 ticks both boxes, and
  // although the dialog is cancelled both due scans still run, with no report.
  const TCase cases[] = {
      {"months alone", 2, {true, false, true}, false, false, {QStringLiteral("Months")}, head + monthLine},
      {"both",
       2,
       {true, true, true},
       false,
       false,
       {QStringLiteral("Days"), QStringLiteral("Months")},
       head + dayLine + monthLine},
      {"cancelled", 2, {false, true, true}, false, false, {}, QString()},
      {"cancelled, both due",
       0,
       {false, true, true},
       true,
       true,
       {QStringLiteral("Days"), QStringLiteral("Months")},
       QString()},
      {"months due, days unticked",
       1,
       {true, false, true},
       false,
       true,
       {QStringLiteral("Months")},
       head + monthLine},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TOpening opening;
    opening.MakeUserTable(c.StoredScan);
    opening.Owner.CtrlHeld = true;
    // The lambda captures c by reference; it is called only inside this iteration's Load.
    opening.Owner.ScanAnswer = [&](bool, bool) { return c.Answer; };
    TWrappers w(opening.Owner, 4, 0);
    w.User.Load();

    ASSERT_EQ(opening.Owner.ScanAsked.size(), 1u);
    EXPECT_EQ(opening.Owner.ScanAsked[0].Days, c.AskedDays);
    EXPECT_EQ(opening.Owner.ScanAsked[0].Months, c.AskedMonths);
    QStringList scans;
    // A spy line reads "scan Days, stored level 2": word 1 is "Days," and chopped(1) removes the
    // comma.
    for (const QString &line : opening.Owner.Log)
      if (line.startsWith(QLatin1String("scan ")))
        scans << line.section(QLatin1Char(' '), 1, 1).chopped(1);
    EXPECT_EQ(scans, c.Scans);
    EXPECT_EQ(opening.Owner.Infos, c.Report.isEmpty() ? QStringList() : QStringList{c.Report});
    EXPECT_EQ(w.User.Scan, 2);
    EXPECT_EQ(ReadUserRow(opening.UserFile).Scan, 2);
    EXPECT_TRUE(opening.Owner.Errors.isEmpty());
  }
}

// With Ctrl and Alt held, every table is compacted after the dialog even when the dialog is
// cancelled. The report lists User, Month, Day and Study in that order, and the Studies table,
// whose file was never made, shows as Failed.
TEST(UserData, AltCompactsEveryTableAfterTheScanDialog) {
  TOpening opening;
  opening.Owner.CtrlHeld = true;
  opening.Owner.AltHeld = true;
  opening.Owner.ScanAnswer = [](bool, bool) { return TScanChoice{false, false, false}; };
  {
    // A separate owner prepares Days and Months, so their creation leaves nothing in the log under
    // test.
    TFakeStoreOwner setup(opening.Folder.path());
    TWrappers made(setup);
    ASSERT_TRUE(made.Days.Prepare());
    ASSERT_TRUE(made.Months.Prepare());
    // No Studies table: its compaction fails and the others go on.
  }
  TWrappers w(opening.Owner);
  w.User.Load();
  EXPECT_EQ(
      Without(opening.Owner.Log, QStringLiteral("progress")),
      (QStringList{QStringLiteral("ask scan: 0 0"),
                   QStringLiteral(
                       "info: Database compaction and re-index is complete.\r\n\r\nUser data: "
                       "Succeeded\r\nMonth data: Succeeded\r\nDay data: Succeeded\r\nStudy data: Failed")}));
  // The indexes went with the compaction; preparing the tables in the same opening rebuilds them.
  EXPECT_FALSE(w.Days.OpenTable()->IndexExists(QStringLiteral("Date")));
  ASSERT_TRUE(w.Days.Prepare());
  EXPECT_TRUE(w.Days.OpenTable()->IndexExists(QStringLiteral("Date")));
}

// Two kinds of User path that cannot be opened, 2048 bytes of one repeated byte and a folder, must
// each give one Open error and one FailAndClose.
TEST(UserData, AUserTableThatCannotBeOpenedClosesTheWindowAndNothingMoreIsTouched) {
  const std::function<void(const QString &)> makers[] = {
      [](const QString &path) { WriteTestFile(path, QByteArray(2048, '\x13')); },
      [](const QString &path) { QDir().mkpath(path); },
  };
  for (const auto &make : makers) {
    TOpening opening;
    make(opening.UserFile);
    TWrappers w(opening.Owner);
    {
      // A separate owner makes the Days table, so its file exists and can be compared byte for
      // byte after the failed Load.
      TFakeStoreOwner setup(opening.Folder.path());
      TWrappers made(setup);
      ASSERT_TRUE(made.Days.Prepare());
    }
    const QString daysFile = w.Days.TableFileName();
    const QByteArray userBefore = ReadTestFile(opening.UserFile);
    const QByteArray daysBefore = ReadTestFile(daysFile);

    w.User.Load();
    EXPECT_EQ(opening.Owner.Errors,
              QStringList{TableErrorText(TTableError::Open, QStringLiteral("Ann (User)"))});
    EXPECT_EQ(opening.Owner.FailCount, 1);
    EXPECT_TRUE(opening.Owner.Failed());

    opening.Owner.ClearRecords();
    // Once the owner reports Failed, Load and Save return at once: no progress, no error and no
    // second FailAndClose.
    w.User.Load();
    w.User.Save();
    EXPECT_TRUE(opening.Owner.Log.isEmpty());
    EXPECT_EQ(opening.Owner.FailCount, 1);
    EXPECT_EQ(ReadTestFile(opening.UserFile), userBefore);
    EXPECT_EQ(ReadTestFile(daysFile), daysBefore);
    // Only the damaged User entry and the Days file remain, so nothing new was created beside
    // them.
    EXPECT_EQ(QDir(opening.Folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
              2);
  }
}

// A trigger that aborts every insert makes the first Save, which has to append the row, fail with
// the Write message. After that the owner counts as failed and a further Save does nothing.
TEST(UserData, AFailedWriteShowsTheWriteMessageAndClosesTheWindow) {
  TOpening opening;
  TWrappers w(opening.Owner);
  w.User.Load();
  {
    // Load created the empty table; the trigger is added through a separate handle that is closed
    // at the brace before Save.
    TDbTable table(opening.UserFile, QStringLiteral("User"));
    table.Exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON \"User\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
  }
  w.User.Save();
  EXPECT_EQ(opening.Owner.Errors,
            QStringList{TableErrorText(TTableError::Write, QStringLiteral("Ann (User)"))});
  EXPECT_EQ(opening.Owner.FailCount, 1);
  EXPECT_EQ(ReadUserRow(opening.UserFile).Rows, 0);
  opening.Owner.ClearRecords();
  w.User.Save();
  EXPECT_TRUE(opening.Owner.Log.isEmpty());
}

// The whole opening of a user written by an old version, on the real wrappers: the user record
// gains its columns and runs both scans, which clear the duplicate days and months that tables
// without a unique index could hold; the day and month tables are then prepared with their
// columns added and their index built.
TEST(UserData, AnOldUsersTablesAreScannedUpgradedAndIndexedOnTheRealWrappers) {
  TOpening opening;
  // An old User table with an empty Auth reads as level 0, so both scans are due on the real
  // wrappers.
  opening.MakeOldUserTable(QString());
  const QString daysFile = opening.Folder.file(QStringLiteral("Ann (Days).adt"));
  const QString monthsFile = opening.Folder.file(QStringLiteral("Ann (Months).adt"));
  {
    // Base columns only, with no Modified column and no Date index. Days gets three rows for the
    // 15th (2, 3 and 4 hours) and one for the 16th; Months gets two rows for March 2011.
    TDbTable::Create(daysFile, QStringLiteral("Days"), DaysTableDef().Base);
    TDbTable days(daysFile, QStringLiteral("Days"));
    for (int hours : {2, 3, 4})
      days.Exec(QStringLiteral("INSERT INTO \"Days\" (\"Date\", \"Hours\") VALUES ('2011-03-15', ?1)"),
                {hours});
    days.Exec(QStringLiteral("INSERT INTO \"Days\" (\"Date\", \"Hours\") VALUES ('2011-03-16', 5)"));
    TDbTable::Create(monthsFile, QStringLiteral("Months"), MonthsTableDef().Base);
    TDbTable months(monthsFile, QStringLiteral("Months"));
    for (int goal : {10, 20})
      months.Exec(QStringLiteral("INSERT INTO \"Months\" (\"Date\", \"Goal\") VALUES ('2011-03-01', ?1)"),
                  {goal});
  }
  TDayData days(opening.Owner);
  TMonthData months(opening.Owner, days);
  TStudyData studies(opening.Owner);
  TUserData user(opening.Owner);
  user.SetMaintenanceTables(&days, &months, &studies);
  // Load removes the duplicates before LoadDays and Load prepare the day and month tables; a
  // unique Date index could not be built over duplicate dates.
  user.Load();
  EXPECT_EQ(user.Scan, 2);
  days.LoadDays({2011, 3});
  months.Load({2011, 3});
  EXPECT_TRUE(opening.Owner.Errors.isEmpty()) << qPrintable(opening.Owner.Errors.join(QLatin1Char('\n')));
  EXPECT_TRUE(opening.Owner.Infos.isEmpty());
  EXPECT_EQ(days.Days[15].Hours, 2); // without Modified, the first row read for a date stays
  EXPECT_EQ(days.Days[16].Hours, 5);
  // Of the two March rows, the first inserted, with Goal 10, is the one kept.
  EXPECT_EQ(months.Goal, 10);
  for (const auto &[path, kind] :
       {std::pair{daysFile, QStringLiteral("Days")}, {monthsFile, QStringLiteral("Months")}}) {
    TDbTable table(path, kind);
    EXPECT_TRUE(table.IndexExists(QStringLiteral("Date"))) << qPrintable(kind);
    EXPECT_TRUE(table.HasColumn(QStringLiteral("Modified"))) << qPrintable(kind);
  }
}
