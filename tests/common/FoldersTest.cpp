#include "Folders.h"

#include "Clock.h"
#include "ConfigClass.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

QString Latin1(const char *text) {
  return QString::fromLatin1(text);
}

// The files of a folder, sorted, for comparing whole folder contents.
QStringList FilesIn(const QString &folder) {
  QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  files.sort();
  return files;
}

// A user's four tables plus the index and memo files older versions kept beside them: 12 files.
QStringList OldStyleFileSet(const QString &name) {
  QStringList files;
  for (const char *table : {"Days", "Months", "Studies", "User"})
    for (const char *ext : {"adt", "adi", "adm"})
      files << name + QStringLiteral(" (%1).%2").arg(Latin1(table), Latin1(ext));
  return files;
}

QStringList TableSet(const QString &name) {
  QStringList files;
  for (const char *table : {"Days", "Months", "Studies", "User"})
    files << name + QStringLiteral(" (%1).adt").arg(Latin1(table));
  return files;
}

void Touch(const QString &folder, const QStringList &files, const QByteArray &content = "x") {
  for (const QString &file : files)
    ASSERT_TRUE(WriteTestFile(folder + QLatin1Char('/') + file, content)) << file.toStdString();
}

// Every test here works on a data folder of its own, through the DataFolder override; the
// global settings are put back afterwards.
class FoldersTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_saved = Config;
    Config.DataFolder = m_data.path();
  }
  void TearDown() override { Config = m_saved; }

  QString Data() const { return m_data.path(); }

private:
  TConfig m_saved;
  TTempFolder m_data;
};

// Points the standard locations into a temporary home folder, so the folders the program picks
// without an override can be made and filled without touching the real home.
class TTestModeHome {
public:
  TTestModeHome() : m_oldHome(qgetenv("HOME")) {
    qputenv("HOME", m_home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
  }
  ~TTestModeHome() {
    QStandardPaths::setTestModeEnabled(false);
    qputenv("HOME", m_oldHome);
  }
  TTestModeHome(const TTestModeHome &) = delete;
  TTestModeHome &operator=(const TTestModeHome &) = delete;
  QString path() const { return m_home.path(); }

private:
  QByteArray m_oldHome;
  TTempFolder m_home;
};

// The marker as a rename (or, without a new name, a delete) writes it before its first table
// moves.
void WriteMarker(const QString &folder, const char *from, const char *to, const char *tables) {
  const QByteArray json = QByteArray("{\"from\": \"") + from + "\", " +
                          (to ? QByteArray("\"to\": \"") + to + "\", " : QByteArray()) +
                          "\"tables\": " + tables + "}";
  ASSERT_TRUE(WriteTestFile(folder + QStringLiteral("/Changing user.json"), json));
}

} // namespace

TEST(UserNames, OnlyNamesOfNameCharactersAreValid) {
  struct Case {
    QString name;
    bool valid;
  };
  const Case cases[] = {
      {QStringLiteral("Ann"), true},
      {QStringLiteral("Ann Smith 2"), true},
      {QStringLiteral("Zo\u00EB Fran\u00E7ois \u00C0\u00FF"), true},
      {QString(32, QLatin1Char('a')), true},
      {QString(33, QLatin1Char('a')), false},
      {QString(), false},
      {QStringLiteral("   "), false},
      {QStringLiteral("A.B"), false},
      {QStringLiteral(".."), false},
      {QStringLiteral("../Ann"), false},
      {QStringLiteral("Ann/Bob"), false},
      {QStringLiteral("Ann\\Bob"), false},
      {QStringLiteral("A*"), false},
      {QStringLiteral("A?n"), false},
      {QStringLiteral("Ann (Days)"), false},
      {QStringLiteral("Ann\tSmith"), false},
      {QStringLiteral("Ann\u00BF"), false},
      {QStringLiteral("\u0141ukasz"), true}, // the letters of every language
      {QStringLiteral("Anne-Marie O'Neil"), true},
      {QStringLiteral("\u674E\u5C0F\u9F8D"), true},
      {QStringLiteral("Ann\u0000"), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsValidUserName(c.name), c.valid) << c.name.toStdString();
}

TEST(FolderLocations, StandardPlacesUnlessTheDataFolderIsOverridden) {
  TTestModeHome home;
  const TConfig saved = Config;
  Config.DataFolder.clear();
  EXPECT_EQ(GetDataFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  EXPECT_TRUE(GetDataFolder().startsWith(home.path())) << GetDataFolder().toStdString();
  EXPECT_EQ(GetBackupsFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                    QStringLiteral("/Tallyvane Backups"));
  EXPECT_TRUE(GetBackupsFolder().startsWith(home.path()));
  EXPECT_EQ(GetLegacyFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/Data"));

  // A fresh account may lack the parents of the standard folders.
  EXPECT_TRUE(CreateDataFolder());
  EXPECT_TRUE(QFileInfo(GetDataFolder()).isDir());
  EXPECT_TRUE(CreateBackupsFolder());
  EXPECT_TRUE(QFileInfo(GetBackupsFolder()).isDir());
  EXPECT_TRUE(CreateDataFolder()); // already there

  Config.DataFolder = QStringLiteral("/somewhere/else ");
  EXPECT_EQ(GetDataFolder(), QStringLiteral("/somewhere/else ")); // exactly as stored
  EXPECT_EQ(UserTablePath(QStringLiteral("Ann"), QStringLiteral("Days")),
            QStringLiteral("/somewhere/else /Ann (Days).adt"));
  Config = saved;
}

TEST_F(FoldersTest, OverriddenDataFolderGetsOnlyItsLastLevelMade) {
  const QString parent = Data();
  Config.DataFolder = parent + QStringLiteral("/Tallyvane");
  EXPECT_TRUE(CreateDataFolder());
  EXPECT_TRUE(QFileInfo(Config.DataFolder).isDir());

  Config.DataFolder = parent + QStringLiteral("/missing/Tallyvane");
  EXPECT_FALSE(CreateDataFolder());
  EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/missing")));
}

TEST_F(FoldersTest, UsersAreFoundByTheirUserTable) {
  Touch(Data(), TableSet(QStringLiteral("Bert")));
  Touch(Data(), {QStringLiteral("Ann (User).adt"), QStringLiteral("ann smith (User).adt"),
                 QStringLiteral("zed (User).adt"),
                 QStringLiteral("Orphan (Days).adt"),   // no User table: no user
                 QStringLiteral("Carl (User).adt.bak"), // not a table
                 QStringLiteral(" (User).adt"),         // no name at all
                 QStringLiteral("notes.txt")});
  ASSERT_TRUE(QDir(Data()).mkdir(QStringLiteral("Dora (User).adt"))); // a folder, not a table
  const QStringList expected{QStringLiteral("Ann"), QStringLiteral("ann smith"), QStringLiteral("Bert"),
                             QStringLiteral("zed")};
  EXPECT_EQ(GetUserNames(), expected);
  EXPECT_EQ(GetUserNames(Data()), expected);

  EXPECT_TRUE(UserExists(QStringLiteral("ANN")));
  EXPECT_TRUE(UserExists(QStringLiteral("Ann Smith")));
  EXPECT_FALSE(UserExists(QStringLiteral("Orphan")));
  EXPECT_FALSE(UserExists(QStringLiteral("Dora")));
  EXPECT_FALSE(UserExists(QStringLiteral("An")));

  TTempFolder empty;
  EXPECT_TRUE(GetUserNames(empty.path()).isEmpty());
  EXPECT_TRUE(GetUserNames(empty.file(QStringLiteral("absent"))).isEmpty());
}

TEST_F(FoldersTest, NamesDifferingOnlyInCaseAreListedOnce) {
  Touch(Data(), {QStringLiteral("Ann (User).adt"), QStringLiteral("ANN (User).adt")});
  if (FilesIn(Data()).size() < 2)
    GTEST_SKIP() << "file names ignore case here";
  EXPECT_EQ(GetUserNames().size(), 1);
}

TEST_F(FoldersTest, RenameTouchesOnlyTheUsersOwnFiles) {
  // The index and memo files an older engine kept beside the tables are no tables of ours.
  Touch(Data(), OldStyleFileSet(QStringLiteral("Ann")));
  Touch(Data(), TableSet(QStringLiteral("Ann Smith")));
  Touch(Data(), {QStringLiteral("Annie (Days).adt"), QStringLiteral("Ann.txt")});

  EXPECT_EQ(RenameUserFiles(QStringLiteral("Ann"), QStringLiteral("Bob")), TRenameUserResult::Renamed);

  QStringList expected = OldStyleFileSet(QStringLiteral("Ann")) + TableSet(QStringLiteral("Ann Smith"));
  for (const QString &table : TableSet(QStringLiteral("Ann")))
    expected.removeOne(table);
  expected << TableSet(QStringLiteral("Bob")) << QStringLiteral("Annie (Days).adt")
           << QStringLiteral("Ann.txt");
  expected.sort();
  EXPECT_EQ(FilesIn(Data()), expected);
  EXPECT_EQ(GetUserNames(), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("Bob")}));
}

TEST_F(FoldersTest, AUsersFilesAreItsFourTablesByTheirExactNames) {
  // "Ann (2)" begins with "Ann (" and " Ann" trims to "Ann": neither may be taken for Ann, and
  // each is reached under its name exactly as listed.
  const QStringList users{QStringLiteral("Ann"), QStringLiteral("Ann (2)"), QStringLiteral(" Ann"),
                          QStringLiteral("Ann Smith")};
  for (const QString &user : users)
    Touch(Data(), TableSet(user), user.toUtf8());
  const QStringList strays{QStringLiteral("Ann (Notes).adt"), QStringLiteral("Ann (Days).adt.bak"),
                           QStringLiteral("Ann (0).adt")};
  Touch(Data(), strays, "stray");
  EXPECT_EQ(GetUserNames().size(), 4);
  const auto expectFiles = [&](const QStringList &remaining) {
    QStringList expected = strays;
    for (const QString &user : remaining)
      expected += TableSet(user);
    expected.sort();
    EXPECT_EQ(FilesIn(Data()), expected);
  };

  ASSERT_EQ(RenameUserFiles(QStringLiteral("Ann"), QStringLiteral("Bob")), TRenameUserResult::Renamed);
  expectFiles({QStringLiteral("Bob"), QStringLiteral("Ann (2)"), QStringLiteral(" Ann"),
               QStringLiteral("Ann Smith")});
  EXPECT_EQ(ReadTestFile(UserTablePath(QStringLiteral("Bob"), QStringLiteral("Days"))), QByteArray("Ann"));

  ASSERT_TRUE(DeleteUserFiles(QStringLiteral(" Ann")));
  expectFiles({QStringLiteral("Bob"), QStringLiteral("Ann (2)"), QStringLiteral("Ann Smith")});

  ASSERT_TRUE(DeleteUserFiles(QStringLiteral("Ann (2)")));
  expectFiles({QStringLiteral("Bob"), QStringLiteral("Ann Smith")});
  EXPECT_EQ(GetUserNames(), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("Bob")}));

  // A user whose tables are gone already, or that never was, takes nothing.
  ASSERT_TRUE(DeleteUserFiles(QStringLiteral("Ann")));
  ASSERT_TRUE(DeleteUserFiles(QStringLiteral("Ann Smith ")));
  expectFiles({QStringLiteral("Bob"), QStringLiteral("Ann Smith")});
}

TEST_F(FoldersTest, RenameOntoAnyTableOfTheNewNameIsRefused) {
  // A table of the new name without its user, left by a crash or copied in: renaming onto it
  // would give the user that stale table and leave its own behind, split across two names.
  for (const char *table : {"Days", "Months", "Studies", "User"}) {
    SCOPED_TRACE(table);
    TTempFolder folder;
    Config.DataFolder = folder.path();
    Touch(folder.path(), TableSet(QStringLiteral("Ann")), "ann");
    Touch(folder.path(), {QStringLiteral("Bob (%1).adt").arg(Latin1(table))}, "bob");
    const QStringList before = FilesIn(folder.path());
    EXPECT_EQ(RenameUserFiles(QStringLiteral("Ann"), QStringLiteral("Bob")), TRenameUserResult::NameTaken);
    EXPECT_EQ(FilesIn(folder.path()), before);
    EXPECT_EQ(ReadTestFile(folder.file(QStringLiteral("Bob (%1).adt").arg(Latin1(table)))),
              QByteArray("bob"));
  }
  // A user whose name differs only in case is the same user.
  Config.DataFolder = Data();
  Touch(Data(), TableSet(QStringLiteral("Ann")) + TableSet(QStringLiteral("Bob")));
  const QStringList before = FilesIn(Data());
  EXPECT_EQ(RenameUserFiles(QStringLiteral("Ann"), QStringLiteral("BOB")), TRenameUserResult::NameTaken);
  EXPECT_EQ(FilesIn(Data()), before);
}

TEST_F(FoldersTest, ARenameCutShortIsSettledUnderOneName) {
  const QStringList tables{QStringLiteral("Days"), QStringLiteral("Months"), QStringLiteral("Studies"),
                           QStringLiteral("User")};
  const auto place = [](const QString &folder, const QString &user, const QString &table) {
    ASSERT_TRUE(WriteTestFile(folder + QLatin1Char('/') + user + QStringLiteral(" (%1).adt").arg(table),
                              table.toUtf8()));
  };
  // What a crash can leave: the marker written and the first tables moved; or a failed move
  // being undone, its marker turned round and the last tables moved back.
  for (const bool undoing : {false, true}) {
    for (int moved = 0; moved <= 4; ++moved) {
      SCOPED_TRACE(testing::Message() << (undoing ? "undoing, " : "renaming, ") << moved << " moved");
      TTempFolder folder;
      Config.DataFolder = folder.path();
      for (int i = 0; i < 4; ++i) {
        const bool atAnn = undoing ? i >= 4 - moved : i >= moved;
        place(folder.path(), atAnn ? QStringLiteral("Ann") : QStringLiteral("Bob"), tables.at(i));
      }
      if (undoing)
        WriteMarker(folder.path(), "Bob", "Ann", "[\"User\", \"Studies\", \"Months\", \"Days\"]");
      else
        WriteMarker(folder.path(), "Ann", "Bob", "[\"Days\", \"Months\", \"Studies\", \"User\"]");

      EXPECT_TRUE(RecoverInterruptedRename());
      const QString user = undoing ? QStringLiteral("Ann") : QStringLiteral("Bob");
      EXPECT_EQ(FilesIn(folder.path()), TableSet(user));
      for (const QString &table : tables)
        EXPECT_EQ(ReadTestFile(UserTablePath(user, table)), table.toUtf8());
      EXPECT_TRUE(RecoverInterruptedRename()); // nothing left to do
    }
  }

  // A delete cut short, the User table first: whatever is left of the user goes.
  for (int deleted = 0; deleted <= 4; ++deleted) {
    SCOPED_TRACE(testing::Message() << "deleting, " << deleted << " deleted");
    TTempFolder folder;
    Config.DataFolder = folder.path();
    for (int i = 0; i < 4 - deleted; ++i)
      place(folder.path(), QStringLiteral("Ann"), tables.at(i));
    Touch(folder.path(), TableSet(QStringLiteral("Ann Smith")));
    WriteMarker(folder.path(), "Ann", nullptr, "[\"User\", \"Studies\", \"Months\", \"Days\"]");
    EXPECT_TRUE(RecoverInterruptedRename());
    EXPECT_EQ(FilesIn(folder.path()), TableSet(QStringLiteral("Ann Smith")));
  }

  // A marker that is not one of ours, or that names tables under both names, moves nothing; it
  // goes, so that it cannot stop every later rename.
  const std::pair<const char *, QByteArray> strange[] = {
      {"empty", QByteArray()},
      {"cut off", QByteArray("{\"from\": \"Ann\", \"to\": \"Bo")},
      {"a path", QByteArray("{\"from\": \"Ann\", \"to\": \"../Bob\", \"tables\": [\"Days\"]}")},
      {"no tables", QByteArray("{\"from\": \"Ann\", \"to\": \"Bob\", \"tables\": []}")},
      {"an empty name", QByteArray("{\"from\": \"Ann\", \"to\": \"\", \"tables\": [\"Days\"]}")},
      {"another file", QByteArray("{\"from\": \"Ann\", \"to\": \"Bob\", \"tables\": [\"../x\"]}")},
      {"both names", QByteArray("{\"from\": \"Ann\", \"to\": \"Cid\", \"tables\": [\"Days\", \"User\"]}")},
  };
  for (const auto &[what, marker] : strange) {
    SCOPED_TRACE(what);
    TTempFolder folder;
    Config.DataFolder = folder.path();
    Touch(folder.path(), TableSet(QStringLiteral("Ann")) + TableSet(QStringLiteral("Cid")));
    const QStringList before = FilesIn(folder.path());
    ASSERT_TRUE(WriteTestFile(folder.file(QStringLiteral("Changing user.json")), marker));
    EXPECT_TRUE(RecoverInterruptedRename());
    EXPECT_EQ(FilesIn(folder.path()), before);
  }

  // A rename finds a leftover marker and settles it before it starts.
  Config.DataFolder = Data();
  Touch(Data(), {QStringLiteral("Ann (Studies).adt"), QStringLiteral("Ann (User).adt"),
                 QStringLiteral("Bob (Days).adt"), QStringLiteral("Bob (Months).adt")});
  WriteMarker(Data(), "Ann", "Bob", "[\"Days\", \"Months\", \"Studies\", \"User\"]");
  EXPECT_EQ(RenameUserFiles(QStringLiteral("Bob"), QStringLiteral("Cid")), TRenameUserResult::Renamed);
  EXPECT_EQ(FilesIn(Data()), TableSet(QStringLiteral("Cid")));
}

TEST_F(FoldersTest, RenameRefusesMeaninglessOrUnsafeNames) {
  Touch(Data(), TableSet(QStringLiteral("Ann")));
  const QStringList before = FilesIn(Data());
  const std::tuple<QString, QString, TRenameUserResult> cases[] = {
      {QStringLiteral("Nobody"), QStringLiteral("Bob"), TRenameUserResult::NoSuchUser},
      {QStringLiteral("   "), QStringLiteral("Bob"), TRenameUserResult::NoSuchUser},
      {QStringLiteral("Ann "), QStringLiteral("Bob"), TRenameUserResult::NoSuchUser}, // never trimmed
      {QString(), QStringLiteral("Bob"), TRenameUserResult::InvalidName},
      {QStringLiteral("Ann"), QString(), TRenameUserResult::InvalidName},
      {QStringLiteral("Ann"), QStringLiteral("  "), TRenameUserResult::InvalidName},
      {QStringLiteral("Ann"), QStringLiteral("ANN"),
       TRenameUserResult::InvalidName}, // only the case differs: nothing to do
      {QStringLiteral("Ann"), QStringLiteral("../Ann"), TRenameUserResult::InvalidName},
      {QStringLiteral("Ann"), QStringLiteral("sub/Ann"), TRenameUserResult::InvalidName},
      {QStringLiteral("Ann"), QStringLiteral("B*"), TRenameUserResult::InvalidName},
      {QStringLiteral("Ann"), QString(33, QLatin1Char('b')), TRenameUserResult::InvalidName},
      {QStringLiteral("Ann"), QStringLiteral(" Bob"),
       TRenameUserResult::InvalidName}, // blanks at the ends are never made
      {QStringLiteral("Ann"), QStringLiteral("Bob "), TRenameUserResult::InvalidName},
      {QStringLiteral("../Ann"), QStringLiteral("Bob"), TRenameUserResult::InvalidName},
  };
  for (const auto &[from, to, result] : cases) {
    EXPECT_EQ(RenameUserFiles(from, to), result) << from.toStdString() << " -> " << to.toStdString();
    EXPECT_EQ(FilesIn(Data()), before) << from.toStdString() << " -> " << to.toStdString();
  }
}

TEST_F(FoldersTest, DeleteTouchesOnlyTheUsersOwnFiles) {
  Touch(Data(), TableSet(QStringLiteral("Ann")));
  Touch(Data(), TableSet(QStringLiteral("Ann Smith")));
  Touch(Data(), {QStringLiteral("Ann.txt")});
  Touch(Data(), {QStringLiteral("Ann (Days).adt")}, "x");

  for (const QString &refused : {QString(), QStringLiteral("../Ann"), QStringLiteral("Ann/..")})
    EXPECT_FALSE(DeleteUserFiles(refused)) << refused.toStdString();
  EXPECT_EQ(FilesIn(Data()).size(), 4 + 4 + 1);

  EXPECT_TRUE(DeleteUserFiles(QStringLiteral("Ann")));
  QStringList expected = TableSet(QStringLiteral("Ann Smith")) << QStringLiteral("Ann.txt");
  expected.sort();
  EXPECT_EQ(FilesIn(Data()), expected);
}

TEST_F(FoldersTest, NamesWithPatternCharactersReachOnlyTheirOwnFiles) {
#ifdef Q_OS_WIN
  GTEST_SKIP() << "such file names cannot exist here";
#endif
  // Placed by hand: users whose names would be wildcards if turned into a file pattern.
  Touch(Data(), TableSet(QStringLiteral("Ann")));
  Touch(Data(), TableSet(QStringLiteral("Amy")));
  Touch(Data(), TableSet(QStringLiteral("*")));
  Touch(Data(), TableSet(QStringLiteral("A?n")));
  Touch(Data(), TableSet(QStringLiteral("A[mn]y")));
  const QStringList users = GetUserNames();
  EXPECT_TRUE(users.contains(QStringLiteral("*")));
  EXPECT_TRUE(users.contains(QStringLiteral("A?n")));

  EXPECT_TRUE(DeleteUserFiles(QStringLiteral("*")));
  EXPECT_EQ(RenameUserFiles(QStringLiteral("A?n"), QStringLiteral("Bob")), TRenameUserResult::Renamed);
  EXPECT_TRUE(DeleteUserFiles(QStringLiteral("A[mn]y")));
  DeleteUserFiles(QStringLiteral("A*")); // no such user: nothing is taken
  QStringList expected =
      TableSet(QStringLiteral("Ann")) + TableSet(QStringLiteral("Amy")) + TableSet(QStringLiteral("Bob"));
  expected.sort();
  EXPECT_EQ(FilesIn(Data()), expected);
}

TEST_F(FoldersTest, MissingTablesAreReportedOnlyForExistingUsers) {
  Touch(Data(), TableSet(QStringLiteral("Ann")));
  EXPECT_FALSE(UserFilesMissing(QStringLiteral("Ann")));
  for (const char *table : {"Days", "Months", "Studies"}) {
    const QString path = UserTablePath(QStringLiteral("Ann"), Latin1(table));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(UserFilesMissing(QStringLiteral("Ann"))) << table;
    Touch(Data(), {QFileInfo(path).fileName()});
  }

  // Without the User table there is no user, so nothing is missing.
  Touch(Data(), {QStringLiteral("Bob (Days).adt")});
  EXPECT_FALSE(UserFilesMissing(QStringLiteral("Bob")));
  EXPECT_FALSE(UserFilesMissing(QStringLiteral("Nobody")));
}

// Migration from the folder beside the executable into the standard data folder.
class MigrationTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_saved = Config;
    Config.DataFolder.clear();
    ASSERT_TRUE(CreateDataFolder());
    m_legacyFolder = m_legacy.file(QStringLiteral("Data"));
    ASSERT_TRUE(QDir().mkdir(m_legacyFolder));
  }
  void TearDown() override { Config = m_saved; }

  QString Data() const { return GetDataFolder(); }
  QString Legacy() const { return m_legacyFolder; }
  QString LegacyFile(const char *name) const { return Legacy() + QLatin1Char('/') + Latin1(name); }

private:
  TTestModeHome m_home;
  TConfig m_saved;
  TTempFolder m_legacy;
  QString m_legacyFolder;
};

TEST_F(MigrationTest, CopiesOnlyUsersTheDataFolderLacksAndRemembersEveryone) {
  TClockOverride clock(QDateTime(QDate(2011, 3, 15), QTime(14, 5, 9)));
  TLocaleOverride locale(QLocale(QLocale::English, QLocale::UnitedStates));
  Touch(Legacy(), OldStyleFileSet(QStringLiteral("A")), "old A");
  Touch(Legacy(), TableSet(QStringLiteral("B")), "old B");
  Touch(Data(), TableSet(QStringLiteral("B")), "new B");
  Touch(Data(), TableSet(QStringLiteral("c")), "new c");

  EXPECT_TRUE(MigrateLegacyData(Legacy()));

  // A's tables arrive whole (the old engine's index and memo files are no tables of ours); B in
  // the new place is not overwritten; the old files stay.
  QStringList expected =
      TableSet(QStringLiteral("A")) + TableSet(QStringLiteral("B")) + TableSet(QStringLiteral("c"));
  expected.sort();
  EXPECT_EQ(FilesIn(Data()), expected);
  EXPECT_EQ(ReadTestFile(Data() + QStringLiteral("/A (Days).adt")), QByteArray("old A"));
  EXPECT_EQ(ReadTestFile(Data() + QStringLiteral("/B (User).adt")), QByteArray("new B"));
  EXPECT_EQ(ReadTestFile(LegacyFile("A (User).adt")), QByteArray("old A"));

  EXPECT_EQ(ReadTestFile(LegacyFile("Migrated.txt")), QByteArray("A\r\nB\r\nc\r\n"));
  const QByteArray notice = "Starting with Tallyvane version 5.5, active user data is no longer\r\n"
                            "stored in this location.\r\n" +
                            QByteArray(80, '=') +
                            "\r\n"
                            "On 3/15/11 2:05:09 PM the data files for the following users:\r\n"
                            "\r\n"
                            "A\r\n"
                            "\r\n"
                            "were migrated to the new location:\r\n"
                            "\r\n" +
                            QDir::toNativeSeparators(Data()).toLocal8Bit() + "\r\n";
  EXPECT_EQ(ReadTestFile(LegacyFile("!! User data no longer stored here !!.txt")), notice);
}

TEST_F(MigrationTest, NoticeStampsTheDateAndTimeWithoutATimeZone) {
  TClockOverride clock(QDateTime(QDate(2011, 3, 15), QTime(14, 5, 9)));
  struct Case {
    const char *locale;
    const char *line; // the locale's long time format puts the zone after the seconds
  };
  const Case cases[] = {
      {"en_US", "On 3/15/11 2:05:09 PM the data files for the following users:"}, // "h:mm:ss AP t"
      {"de_DE", "On 15.03.11 14:05:09 the data files for the following users:"},  // "HH:mm:ss t"
      {"ca_ES", "On 15/3/11 14:05:09 the data files for the following users:"},   // "H:mm:ss (t)"
      {"be_BY", "On 15.03.11 14:05:09 the data files for the following users:"},  // "HH:mm:ss, t"
  };
  const QString notice = LegacyFile("!! User data no longer stored here !!.txt");
  int user = 0;
  for (const Case &c : cases) {
    TLocaleOverride locale{QLocale(Latin1(c.locale))};
    QFile::remove(notice);
    Touch(Legacy(), TableSet(QStringLiteral("User %1").arg(++user)));
    ASSERT_TRUE(MigrateLegacyData(Legacy())) << c.locale;
    const QList<QByteArray> lines = ReadTestFile(notice).split('\n');
    ASSERT_GT(lines.size(), 3) << c.locale;
    EXPECT_EQ(lines.at(3).toStdString(), std::string(c.line) + '\r') << c.locale;
  }
}

TEST_F(MigrationTest, LaterStartsCopyNothingTwiceButRewriteTheList) {
  Touch(Legacy(), TableSet(QStringLiteral("A")));
  ASSERT_TRUE(MigrateLegacyData(Legacy()));
  const QByteArray notice = ReadTestFile(LegacyFile("!! User data no longer stored here !!.txt"));

  // A user deleted from the new place does not come back, and the list is written afresh.
  ASSERT_TRUE(DeleteUserFiles(QStringLiteral("A")));
  ASSERT_TRUE(WriteTestFile(LegacyFile("Migrated.txt"), "a\r\nZed\r\n"));
  EXPECT_FALSE(MigrateLegacyData(Legacy()));
  EXPECT_TRUE(FilesIn(Data()).isEmpty());
  EXPECT_EQ(ReadTestFile(LegacyFile("!! User data no longer stored here !!.txt")), notice);
  EXPECT_EQ(ReadTestFile(LegacyFile("Migrated.txt")), QByteArray("a\r\nZed\r\n"));

  // A user added to the old folder later is carried over at the next start, and the notice
  // grows by a separated block.
  Touch(Legacy(), TableSet(QStringLiteral("D")));
  EXPECT_TRUE(MigrateLegacyData(Legacy()));
  EXPECT_EQ(GetUserNames(), QStringList{QStringLiteral("D")});
  EXPECT_EQ(ReadTestFile(LegacyFile("Migrated.txt")), QByteArray("a\r\nD\r\nZed\r\n"));
  const QByteArray grown = ReadTestFile(LegacyFile("!! User data no longer stored here !!.txt"));
  EXPECT_TRUE(grown.startsWith(notice));
  const QByteArray added = grown.mid(notice.size());
  EXPECT_TRUE(added.startsWith(QByteArray(QByteArray(80, '-') + "\r\nOn "))) << added.constData();
  EXPECT_TRUE(added.contains("users:\r\n\r\nD\r\n\r\nwere migrated")) << added.constData();
}

TEST_F(MigrationTest, DoesNothingWithAnOverrideOrWithoutTheOldFolder) {
  Touch(Legacy(), TableSet(QStringLiteral("A")));
  TTempFolder overridden;
  Config.DataFolder = overridden.path();
  EXPECT_FALSE(MigrateLegacyData(Legacy()));
  EXPECT_TRUE(FilesIn(overridden.path()).isEmpty());
  EXPECT_EQ(FilesIn(Legacy()), TableSet(QStringLiteral("A")));

  Config.DataFolder.clear();
  EXPECT_FALSE(MigrateLegacyData(Legacy() + QStringLiteral("-absent")));
  EXPECT_TRUE(FilesIn(Data()).isEmpty());
}

TEST_F(MigrationTest, DeleteLegacyDataRemovesTheWholeFolder) {
  Touch(Legacy(), TableSet(QStringLiteral("A")));
  Touch(Legacy() + QStringLiteral("/sub"), {QStringLiteral("deep.txt")});
  DeleteLegacyData(Legacy());
  EXPECT_FALSE(QFileInfo::exists(Legacy()));
  DeleteLegacyData(Legacy()); // gone already: nothing to do
}
