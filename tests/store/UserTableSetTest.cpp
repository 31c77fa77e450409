/*
 * Tests CreateUserTableSet, which makes the four table files of a new user in a data folder.
 * ExpectWholeUser then opens that user on the real wrappers and checks that each table exists,
 * prepares and has its index, and that loading shows no error and leaves the folder's files as
 * they were. The cases cover refused names, a second creation of the same user, leftovers of an
 * interrupted creation (files ending in .creating) and a Days table that already holds records.
 */
#include "DataClass.h"
#include "DayDataTestTables.h"
#include "FakeStoreOwner.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList FilesIn(const QString &folder) {
  // Includes System entries and sorts by name, so before and after lists compare exactly.
  return QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The user opens on the real wrappers without making, mending or reporting anything.
void ExpectWholeUser(const QString &folder, const QString &name) {
  const QStringList before = FilesIn(folder);
  TFakeStoreOwner owner(folder, name);
  TDayData days(owner);
  TMonthData months(owner, days);
  TStudyData studies(owner);
  TUserData user(owner);
  user.SetMaintenanceTables(&days, &months, &studies);
  for (TBaseData *data : std::initializer_list<TBaseData *>{&days, &months, &studies, &user}) {
    EXPECT_TRUE(QFile::exists(data->TableFileName())) << qPrintable(data->TableFileName());
    EXPECT_TRUE(data->Prepare()) << qPrintable(data->TableName());
    // Tables with an empty index tag have no index to check.
    if (!data->IndexTag().isEmpty()) {
      EXPECT_TRUE(data->OpenTable()->IndexExists(data->IndexTag()));
    }
  }
  user.Load();
  EXPECT_EQ(user.Scan, 2);
  EXPECT_TRUE(owner.Errors.isEmpty()) << qPrintable(owner.Errors.join(QLatin1Char('\n')));
  // No file appeared or vanished during the opening, so nothing had to be made or mended.
  EXPECT_EQ(FilesIn(folder), before);
}

} // namespace

TEST(UserTableSet, ANewUserIsMadeWholeWithNothingElseLeftBehind) {
  TTempFolder folder;
  QString error;
  // A name with non-ASCII letters checks that the file names keep it as given.
  ASSERT_TRUE(CreateUserTableSet(folder.path(), QStringLiteral("Zoë Ørsted"), &error)) << qPrintable(error);
  EXPECT_EQ(
      FilesIn(folder.path()),
      (QStringList{QStringLiteral("Zoë Ørsted (Days).adt"), QStringLiteral("Zoë Ørsted (Months).adt"),
                   QStringLiteral("Zoë Ørsted (Studies).adt"), QStringLiteral("Zoë Ørsted (User).adt")}));
  ExpectWholeUser(folder.path(), QStringLiteral("Zoë Ørsted"));

  // Made once only.
  EXPECT_FALSE(CreateUserTableSet(folder.path(), QStringLiteral("Zoë Ørsted"), &error));
  EXPECT_FALSE(error.isEmpty());
  for (const QString &name :
       {QString(), QStringLiteral("  "), QStringLiteral("../Ann"), QStringLiteral("a/b")}) {
    error.clear();
    EXPECT_FALSE(CreateUserTableSet(folder.path(), name, &error)) << qPrintable(name);
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_EQ(FilesIn(folder.path()).size(), 4);
}

TEST(UserTableSet, WhatACutShortCreationLeftIsTakenOverAndRecordsAreNeverOverwritten) {
  // Killed after moving Days and Months into place: the tables there are empty, the rest are
  // still under their building names, and there is no user of the name.
  TTempFolder folder;
  // Days and Months are built empty and in place, while Studies and User exist only as .creating
  // files with junk content.
  for (const TTableDef *def : {&DaysTableDef(), &MonthsTableDef()})
    TDbTable::Create(TablePath(folder.path(), *def), def->Kind, def->FieldDefs());
  for (const TTableDef *def : {&StudiesTableDef(), &UserTableDef()})
    ASSERT_TRUE(WriteTestFile(TablePath(folder.path(), *def) + QStringLiteral(".creating"), "half"));
  QString error;
  ASSERT_TRUE(CreateUserTableSet(folder.path(), QStringLiteral("Ann"), &error)) << qPrintable(error);
  // The .creating leftovers are gone and exactly the four table files remain.
  EXPECT_EQ(FilesIn(folder.path()).size(), 4) << qPrintable(FilesIn(folder.path()).join(QLatin1Char(' ')));
  ExpectWholeUser(folder.path(), QStringLiteral("Ann"));

  // A table that holds records is someone's data, whether or not its User table is there.
  TTempFolder other;
  CreateRawTable(other.path(), DaysTableDef());
  ExecOn(other.path(), DaysTableDef(),
         QStringLiteral("INSERT INTO \"Days\" (Date, Hours) VALUES ('2011-03-15', 2)"));
  const QByteArray before = ReadTestFile(TablePath(other.path(), DaysTableDef()));
  // A Days table with a record blocks creation; its bytes stay the same and nothing is made beside
  // it.
  EXPECT_FALSE(CreateUserTableSet(other.path(), QStringLiteral("Ann"), &error));
  EXPECT_EQ(ReadTestFile(TablePath(other.path(), DaysTableDef())), before);
  EXPECT_EQ(FilesIn(other.path()), QStringList{QStringLiteral("Ann (Days).adt")});
}
