/*
 * Drives TUserSession against a generated user's tables in a temporary folder, with a clock
 * override set to 15 March 2011. TRecordingPerson stands in for the screen: it logs each message
 * and question and answers from set replies, so a test can check which prompts came and in what
 * order. Signal spies count the session's announcements, and the fixture helpers read the table
 * files back through their own table objects to confirm what really reached the disk. The tests
 * cover ordinary operations, the empty-history fallback, refusal before the version and password
 * checks, and a save whose table cannot be opened.
 */
#include "UserSession.h"

#include "Clock.h"
#include "DataClass.h"
#include "FakeStoreOwner.h"
#include "TestSupport.h"
#include "Version.h"
#include "generate_data.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The person at the screen, as the session sees it: records what it was told and answers the
// questions from scripted replies.
class TRecordingPerson : public TSessionOwner {
public:
  // The "error: " prefix is what the tests filter the log on to detect any reported table failure.
  void ShowTableError(const QString &message) override { Log << QStringLiteral("error: ") + message; }
  void ShowInformation(const QString &message) override { Log << QStringLiteral("info: ") + message; }
  void ShowProgress(const QString &) override {}
  // Always agrees to the scan and hands both ticks back unchanged; the logged line lets a test
  // check that the scan question came after the password question.
  TScanChoice AskScanDatabase(bool daysTicked, bool monthsTicked) override {
    Log << QStringLiteral("ask scan");
    return {true, daysTicked, monthsTicked};
  }
  void ShowNewerVersion(const QString &appVer) override { Log << QStringLiteral("newer: ") + appVer; }
  // The answer comes from PasswordGiven, so a test can refuse the password by clearing that field
  // before opening.
  bool AskPassword(const QString &, const QString &) override {
    Log << QStringLiteral("ask password");
    return PasswordGiven;
  }

  // True by default, so every session opens unless a test sets this to false.
  bool PasswordGiven = true;
  QStringList Log;
};

// A generated user with two years of records up to 15 March 2011.
class UserSessionTest : public ::testing::Test {
protected:
  // Declared first, so the override is already in effect when SetUp generates the data and when
  // any session reads the current month.
  TClockOverride Clock{QDate(2011, 3, 15)};
  TTempFolder Folder;
  QString User;
  TRecordingPerson Person;

  void SetUp() override {
    const QStringList names = GenerateData(Folder.path(), 1, 2);
    // The fatal assertion stops the test before User is read if the generator gave anything but a
    // single name.
    ASSERT_EQ(names.size(), 1);
    User = names[0];
  }
  QString TableFile(const QString &kind) const {
    // For the kind "Days" this gives "<User> (Days).adt" inside the temporary folder.
    return QDir(Folder.path()).filePath(User + QStringLiteral(" (") + kind + QStringLiteral(").adt"));
  }
  // A day as the table holds it, read apart from any session.
  TDay StoredDay(const QDate &date) {
    // A separate owner and TDayData read the file itself, not the session's copy, so the result
    // shows what was written; Days is indexed by day of the month.
    TFakeStoreOwner owner(Folder.path(), User);
    TDayData days(owner);
    days.LoadDays(TMonth::Of(date));
    return days.Days[date.day()];
  }
  qint64 UserColumn(const QString &column) {
    TDbTable table(TableFile(QStringLiteral("User")), QStringLiteral("User"));
    TDbQuery query(table, QStringLiteral("SELECT ") + column + QStringLiteral(" AS V FROM \"User\""));
    // Gives -1 when the User table has no row, so a missing row cannot pass for a stored zero.
    return query.Next() ? query.Int(QStringLiteral("V")) : -1;
  }
  QString UserText(const QString &column) {
    TDbTable table(TableFile(QStringLiteral("User")), QStringLiteral("User"));
    TDbQuery query(table, QStringLiteral("SELECT ") + column + QStringLiteral(" AS V FROM \"User\""));
    // Gives an empty string when the User table has no row.
    return query.Next() ? query.Text(QStringLiteral("V")) : QString();
  }
  void SetUserRow(const QString &assignments, const QVariantList &values) {
    TDbTable table(TableFile(QStringLiteral("User")), QStringLiteral("User"));
    // The assignments use ?1-style placeholders bound from values; with no WHERE clause, every row
    // of the User table is changed.
    table.Exec(QStringLiteral("UPDATE \"User\" SET ") + assignments, values);
  }
};

TEST_F(UserSessionTest, CarriesOutTheUsersOperationsAndAnnouncesEach) {
  TUserSession session(User, Folder.path(), Person);
  // The spies start counting here, so each later count includes the announcements made by Open.
  QSignalSpy shown(&session, &TUserSession::monthShown);
  QSignalSpy saved(&session, &TUserSession::daySaved);
  QSignalSpy studies(&session, &TUserSession::studiesChanged);
  QSignalSpy record(&session, &TUserSession::monthRecordChanged);
  QSignalSpy range(&session, &TUserSession::rangeChanged);
  QSignalSpy totals(&session, &TUserSession::rangeTotalsChanged);

  ASSERT_TRUE(session.Open(false, false)) << Person.Log.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(shown.count(), 1);
  EXPECT_EQ(shown.at(0).at(0).value<TMonth>(), (TMonth{2011, 3}));
  EXPECT_EQ(session.Shown(), (TMonth{2011, 3}));
  ASSERT_EQ(range.count(), 1) << "the last range kind is applied at opening";
  EXPECT_EQ(GetRangeBounds(session.UserData().LastRange, &session.DayData()), session.Range());

  // Months move; the notes typed go with the month they were typed in.
  session.SetNotes(QStringLiteral("March notes"));
  // The March notes were set before leaving; finding them on the way back shows that moving months
  // keeps what was typed.
  session.ShowMonth({2011, 2});
  EXPECT_EQ(session.Shown(), (TMonth{2011, 2}));
  EXPECT_EQ(shown.count(), 2);
  session.ShowMonth({2011, 3});
  EXPECT_EQ(session.MonthData().Notes, QStringLiteral("March notes"));

  // A day of another month than the one shown: written under its own date, the shown days stay.
  session.ShowMonth({2011, 2});
  // Day 7 of February is copied first because the saved date below is also a 7th, so a save that
  // wrote into the shown array by day number would show up here.
  const TDay february = session.DayData().Days[7];
  TDay day;
  day.Hours = 7;
  day.Minutes = 45;
  day.Magazines = 3;
  // December 2010 is neither the shown month nor the current one.
  ASSERT_TRUE(session.SaveDay(QDate(2010, 12, 7), day));
  ASSERT_EQ(saved.count(), 1);
  EXPECT_EQ(saved.at(0).at(0).toDate(), QDate(2010, 12, 7));
  EXPECT_EQ(StoredDay(QDate(2010, 12, 7)).Hours, 7);
  EXPECT_EQ(StoredDay(QDate(2010, 12, 7)).Magazines, 3);
  EXPECT_EQ(session.DayData().Days[7].Hours, february.Hours) << "the shown month's day 7 is untouched";
  EXPECT_EQ(StoredDay(QDate(2011, 2, 7)).Hours, february.Hours);
  // A day of the shown month updates what the calendar reads too.
  day.Hours = 2;
  // The 8th of the shown February, so the session's own day array must change too.
  ASSERT_TRUE(session.SaveDay(QDate(2011, 2, 8), day));
  EXPECT_EQ(session.DayData().Days[8].Hours, 2);

  // The goal of another month than the one shown goes to that month.
  const qint32 februaryGoal = session.MonthData().Goal;
  // January is saved while February is shown, so the shown month's goal must stay as it was.
  ASSERT_TRUE(session.SetGoal({2011, 1}, 44));
  EXPECT_EQ(session.MonthData().Goal, februaryGoal);
  {
    TFakeStoreOwner owner(Folder.path(), User);
    TDayData days(owner);
    TMonthData months(owner, days);
    months.Load({2011, 1});
    EXPECT_EQ(months.Goal, 44);
    months.Load({2011, 2});
    EXPECT_EQ(months.Goal, februaryGoal);
  }
  EXPECT_EQ(record.count(), 1);

  // Studies: added with the table's ID, then changed in place.
  TStudy study;
  study.Name = QStringLiteral("Zelda Quist");
  study.Address = QStringLiteral("1 Elm Row");
  // Positions start at 1, so anything above zero means the study was added; the ID is read back
  // from the list entry.
  const int position = session.AddStudy(study);
  ASSERT_GT(position, 0);
  const qint32 id = session.StudyData().Studies[position].ID;
  EXPECT_GT(id, 0);
  study.Memo = QStringLiteral("moved");
  study.Deleted = true;
  // A stored row with ID 12345 must not exist afterwards, which shows that UpdateStudy keeps the
  // ID the table gave.
  study.ID = 12345; // not the caller's to choose
  ASSERT_TRUE(session.UpdateStudy(position, study));
  // Two announcements: one for the add, one for the update.
  EXPECT_EQ(studies.count(), 2);
  {
    TFakeStoreOwner owner(Folder.path(), User);
    TStudyData stored(owner);
    stored.Load();
    const TStudyLookup found = stored.FindById(id);
    ASSERT_TRUE(found.Found());
    EXPECT_TRUE(stored.Studies[found.Position].Deleted);
    EXPECT_EQ(stored.Studies[found.Position].Memo, QStringLiteral("moved"));
    EXPECT_FALSE(stored.FindById(12345).Found());
  }

  // The partial hour: February's leftover minutes move into March, both rows written.
  day = TDay();
  day.Hours = 1;
  day.Minutes = 59;
  // 1 hour 59 minutes on the last day of February gives February at least some minutes that fall
  // short of an hour.
  ASSERT_TRUE(session.SaveDay(QDate(2011, 2, 28), day)); // at least some minutes to move
  session.ShowMonth({2011, 3});
  const qint32 leftover = session.MonthData().LeftoverMinutes({2011, 3});
  ASSERT_GT(leftover, 0);
  const qint32 before = session.MonthData().Rollover;
  const int totalsBefore = totals.count();
  // The rollover must grow by exactly the leftover, and the leftover must then read zero.
  ASSERT_TRUE(session.TransferPartialHour());
  EXPECT_EQ(session.MonthData().Rollover, before + leftover);
  EXPECT_EQ(session.MonthData().LeftoverMinutes({2011, 3}), 0);
  EXPECT_GT(totals.count(), totalsBefore) << "the range holds March: its totals follow";

  // Ranges: a kind, then each end moved, kept within 240 months and in order.
  session.ApplyRangeKind(rkThisServiceYear);
  EXPECT_EQ(session.Range(), (TMonthRange{2010, 9, 2011, 8}));
  EXPECT_EQ(range.last().at(0).value<TMonthRange>(), (TMonthRange{2010, 9, 2011, 8}));
  EXPECT_EQ(UserColumn(QStringLiteral("LastRange")), rkThisServiceYear);
  EXPECT_EQ(session.DayData().RangeTotals->Range, (TMonthRange{2010, 9, 2011, 8}));
  // October 2011 lies after the last month, August 2011: the call fails and the range shrinks to
  // that last month alone.
  EXPECT_FALSE(session.SetRangeFirst({2011, 10}));
  EXPECT_EQ(session.Range(), (TMonthRange{2011, 8, 2011, 8}));
  // Going from January 1990 to August 2011 would exceed 240 months, so the last month is pulled in
  // to December 2009, which is exactly 240 months counting both ends.
  EXPECT_TRUE(session.SetRangeFirst({1990, 1}));
  EXPECT_EQ(session.Range(), (TMonthRange{1990, 1, 2009, 12}));
  // Likewise the first month is pushed up to April 1991: April 1991 through March 2011 is 240
  // months.
  EXPECT_TRUE(session.SetRangeLast({2011, 3}));
  EXPECT_EQ(session.Range(), (TMonthRange{1991, 4, 2011, 3}));
  // January 1980 lies before the first month: the call fails and the range shrinks to April 1991
  // alone.
  EXPECT_FALSE(session.SetRangeLast({1980, 1}));
  EXPECT_EQ(session.Range(), (TMonthRange{1991, 4, 1991, 4}));
  session.ApplyRangeKind(rkEntireHistory);
  EXPECT_EQ(session.Range(), (TMonthRange{2009, 4, 2011, 3})) << "two years up to this month";

  EXPECT_TRUE(Person.Log.filter(QStringLiteral("error")).isEmpty())
      << Person.Log.join(QLatin1Char('\n')).toStdString();
}

// With every Days row deleted and the saved range kind set to the entire history, the session has
// no recorded span to build that range from.
TEST_F(UserSessionTest, WithNothingRecordedTheEntireHistoryFallsBackAndNoRecordedMonthIsAJumpTarget) {
  {
    TDbTable days(TableFile(QStringLiteral("Days")), QStringLiteral("Days"));
    days.Exec(QStringLiteral("DELETE FROM \"Days\""));
  }
  SetUserRow(QStringLiteral("LastRange = ?1"), {int(rkEntireHistory)});
  TUserSession session(User, Folder.path(), Person);
  ASSERT_TRUE(session.Open(false, false)) << Person.Log.join(QLatin1Char('\n')).toStdString();

  EXPECT_FALSE(session.RecordedSpan().has_value());
  EXPECT_EQ(session.Range(), (TMonthRange{2010, 4, 2011, 3})) << "the past twelve months";
  // The fallback kind is written back to the User row, not only applied in memory.
  EXPECT_EQ(UserColumn(QStringLiteral("LastRange")), rkPastTwelveMonths);
  EXPECT_FALSE(session.JumpTarget(jkFirstRecordedMonth).has_value());
  EXPECT_FALSE(session.JumpTarget(jkLastRecordedMonth).has_value());
  // The previous month comes from the clock alone, so it exists even with nothing recorded.
  EXPECT_EQ(session.JumpTarget(jkLastMonth), (TMonth{2011, 2}));

  TDay day;
  day.Hours = 2;
  // A single saved day makes July 2009 both the first recorded month and the whole of the entire
  // history.
  ASSERT_TRUE(session.SaveDay(QDate(2009, 7, 4), day));
  EXPECT_EQ(session.JumpTarget(jkFirstRecordedMonth), (TMonth{2009, 7}));
  session.ApplyRangeKind(rkEntireHistory);
  EXPECT_EQ(session.Range(), (TMonthRange{2009, 7, 2009, 7}));
  EXPECT_TRUE(Person.Log.filter(QStringLiteral("error")).isEmpty())
      << Person.Log.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UserSessionTest, NothingIsWrittenOrMaintainedBeforeTheVersionAndThePassword) {
  // Data of a newer version, due for both scans: opening must not stamp it with our version, so
  // that a second opening refuses it as well.
  SetUserRow(QStringLiteral("AppVer = ?1, Scan = 0"), {QStringLiteral("99.0.0.0")});
  // Opening twice shows that the first refusal left the newer version number in place for the
  // second to refuse as well.
  for (int attempt = 0; attempt < 2; ++attempt) {
    TUserSession session(User, Folder.path(), Person);
    EXPECT_FALSE(session.Open(true, true)) << attempt;
    EXPECT_EQ(UserText(QStringLiteral("AppVer")), QStringLiteral("99.0.0.0")) << attempt;
    EXPECT_EQ(UserColumn(QStringLiteral("Scan")), 0) << attempt;
  }
  EXPECT_EQ(Person.Log, (QStringList{QStringLiteral("newer: 99.0.0.0"), QStringLiteral("newer: 99.0.0.0")}))
      << "no scan asked, no compaction reported, no password asked";

  // Our own data behind a password that is not given: no scan, no compaction either.
  Person.Log.clear();
  // Our own version with a non-empty Auth, so the version passes and the password question comes
  // next.
  SetUserRow(QStringLiteral("AppVer = ?1, Scan = 0, Auth = 'x'"), {GetFileVersionText()});
  Person.PasswordGiven = false;
  {
    TUserSession session(User, Folder.path(), Person);
    EXPECT_FALSE(session.Open(true, true));
  }
  EXPECT_EQ(Person.Log, QStringList{QStringLiteral("ask password")});
  EXPECT_EQ(UserColumn(QStringLiteral("Scan")), 0);

  // With the password the maintenance runs, after it.
  Person.Log.clear();
  Person.PasswordGiven = true;
  TUserSession session(User, Folder.path(), Person);
  EXPECT_TRUE(session.Open(true, false));
  // The password question comes first and the scan question second, and the Scan column changes
  // only on this successful opening.
  EXPECT_EQ(Person.Log.mid(0, 2), (QStringList{QStringLiteral("ask password"), QStringLiteral("ask scan")}));
  EXPECT_EQ(UserColumn(QStringLiteral("Scan")), 2);
}

TEST_F(UserSessionTest, ASaveWhoseTableWillNotOpenFailsTheSessionWithoutAnException) {
  // Each case names the table kind whose file is broken and a save that needs that table.
  struct Case {
    const char *table;
    std::function<bool(TUserSession &)> save;
  };
  const Case cases[] = {
      {"Days",
       [](TUserSession &s) {
         TDay d;
         d.Hours = 1;
         return s.SaveDay(QDate(2011, 3, 2), d);
       }},
      {"Months",
       [](TUserSession &s) {
         return s.SetGoal({2011, 3}, 12);
       }},
      {"Months",
       [](TUserSession &s) {
         // March 2010 is not the month shown after opening, so this case writes a month other than
         // the shown one.
         return s.SetGoal({2010, 3}, 12);
       }},
      {"Months", [](TUserSession &s) { return s.SaveMonth(); }},
      {"User",
       [](TUserSession &s) {
         s.ApplyRangeKind(rkLastCalendarYear);
         // ApplyRangeKind gives no result, so this case reads success from Failed instead.
         return !s.Failed();
       }},
      {"Studies",
       [](TUserSession &s) {
         TStudy study;
         study.Name = QStringLiteral("Never Written");
         return s.AddStudy(study) > 0;
       }},
  };
  for (const Case &c : cases) {
    const QString kind = QString::fromLatin1(c.table);
    TUserSession session(User, Folder.path(), Person);
    ASSERT_TRUE(session.Open(false, false));
    // The count before the break, to show afterwards that a failed add leaves no study in the
    // list.
    const int studies = session.StudyData().Count;
    QSignalSpy failed(&session, &TUserSession::failed);
    // The table file gives way to something no table opens from.
    const QString file = TableFile(kind);
    // The table file is moved aside and a folder of the same name takes its place; both are undone
    // at the end of the loop so the next case starts with every table intact.
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
    ASSERT_TRUE(QDir().mkdir(file));
    Person.Log.clear();
    bool saved = true;
    // A fresh session and a cleared log per case keep each case's signal and message counts its
    // own.
    EXPECT_NO_THROW(saved = c.save(session)) << c.table;
    EXPECT_FALSE(saved) << c.table;
    EXPECT_EQ(failed.count(), 1) << c.table;
    EXPECT_EQ(Person.Log.filter(QStringLiteral("error: ")).size(), 1)
        << c.table << Person.Log.join(u'\n').toStdString();
    EXPECT_EQ(session.StudyData().Count, studies) << "no study without an ID stays in the list";
    // Positions start at 1, so this walks every listed study and checks that each has an ID from
    // the table.
    for (int i = 1; i <= session.StudyData().Count; ++i)
      EXPECT_GT(session.StudyData().Studies[i].ID, 0);
    ASSERT_TRUE(QDir().rmdir(file));
    ASSERT_TRUE(QFile::rename(file + QStringLiteral(".away"), file));
  }
}

} // namespace
