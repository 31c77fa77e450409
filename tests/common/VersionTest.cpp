#include "Version.h"

#include "Clock.h"
#include "Maker.h"
#include "TestSupport.h"
#include "VersionInfo.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Shortens the UTF-8 literals, so each expectation compares a QString with a QString.
QString L(const char *text) {
  return QString::fromUtf8(text);
}
} // namespace

TEST(VersionText, ShowsReleaseOnlyWhenSetAndTheBuildOnlyForBetas) {
  struct Case {
    TFileVersion version;
    const char *text;
    const char *fileText;
  };
  const Case cases[] = {
      {{5, 6, 1, 5, false}, "5.6.1", "5.6.1.5"},
      {{5, 6, 0, 12, true}, "5.6 beta 12", "5.6.0.12"},
      {{6, 0, 0, 3, false}, "6.0", "6.0.0.3"},
      {{5, 6, 1, 5, true}, "5.6.1 beta 5", "5.6.1.5"},
      {{10, 20, 30, 40, false}, "10.20.30", "10.20.30.40"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(VersionText(c.version), L(c.text)) << c.text;
    EXPECT_EQ(FileVersionText(c.version), L(c.fileText)) << c.fileText;
  }
}

TEST(VersionText, RunningProgramComesFromTheBuild) {
  const TFileVersion version{tv::build::VersionMajor, tv::build::VersionMinor, tv::build::VersionRelease,
                             tv::build::VersionBuild, tv::build::PreRelease};
  // The getters must equal the formatting functions applied to the build constants, so the two
  // paths cannot drift apart.
  EXPECT_EQ(GetFileVersionText(), FileVersionText(version));
  EXPECT_EQ(GetVersionText(), VersionText(version));
  EXPECT_EQ(IsBetaVersion(), tv::build::PreRelease);
  EXPECT_EQ(GetVersionText().contains(L(" beta ")), IsBetaVersion());
  // Only the running program's version is known.
  EXPECT_EQ(GetFileVersionText(L("/bin/sh")), QString());
  EXPECT_EQ(GetVersionText(L("/bin/sh")), QString());
  // What a user record stores reads back as this very version.
  EXPECT_EQ(CompareVersions(GetFileVersionText(), GetFileVersionText()), 0);
}

TEST(CompareVersions, ComparesNumbersPartByPart) {
  struct Case {
    const char *a;
    const char *b;
    int count;
    int result;
  };
  const Case cases[] = {
      {"9.0.0.0", "5.6.1.5", 4, 2},
      {"5.6.1.4", "5.6.1.5", 4, 1},
      {"5.6.1.5", "5.6.1.5", 4, 0},
      {"", "5.6.1.5", 4, 3},
      {"5.6.1.5", "", 4, 3},
      {"5.x", "5.6.1.5", 4, 3},
      {"5.6.1.5", "5.6.1.x", 4, 3},
      {"5.", "5.0.0.0", 4, 3},
      // a shorter text repeats its last part
      {"5.6", "5.6.6.6", 4, 0},
      {"5", "5.5.5.5", 4, 0},
      {"5.6", "5.6.0.0", 4, 2},
      // numbers, not text: 10 is newer than 9
      {"5.6.1.10", "5.6.1.9", 4, 2},
      {"10", "9.9.9.9", 4, 2},
      // only the first `count` parts take part
      {"5.6.9.9", "5.6.1.1", 2, 0},
      {"5.7.0.0", "5.6.9.9", 2, 2},
      {"5.6.1.5", "5.6.1.5.7", 4, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(CompareVersions(L(c.a), L(c.b), c.count), c.result) << "\"" << c.a << "\" vs \"" << c.b << "\"";
}

TEST(ReleaseDate, ReadsFixedPositionsOfLastCompiled) {
  // Fields sit at fixed offsets of the 19-character text: year 0, month 5, day 8, hour 11, minute
  // 14, second 17. That is why the slashes, T and dots of the second text read the same.
  EXPECT_EQ(ReleaseDateFromText(L("2016-04-26 05:35:24")), QDateTime(QDate(2016, 4, 26), QTime(5, 35, 24)));
  // The separators are not looked at.
  EXPECT_EQ(ReleaseDateFromText(L("2016/04/26T05.35.24")), QDateTime(QDate(2016, 4, 26), QTime(5, 35, 24)));

  // The 1900-01-01 midnight value stands for an unreadable text. It comes from an empty text, a
  // date alone, a 20-character text with a trailing space, month 13, or letters, so the length
  // must be exactly 19.
  const QDateTime none(QDate(1900, 1, 1), QTime(0, 0));
  for (const char *text :
       {"", "2016-04-26", "2016-04-26 05:35:24 ", "2016-13-26 05:35:24", "abcd-ef-gh ij:kl:mn"})
    EXPECT_EQ(ReleaseDateFromText(L(text)), none) << "\"" << text << "\"";

  // With a file named, a bad text falls back to the file's last-write time.
  TTempFolder folder;
  const QString file = folder.file(L("program"));
  ASSERT_TRUE(WriteTestFile(file, "x"));
  // A fixed modification time is set, so the fallback's result can be compared exactly.
  const QDateTime written(QDate(2015, 7, 1), QTime(8, 30));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
  }
  // A bad text falls back to the file's time, a missing file gives the 1900 value, and a good text
  // wins over the file.
  EXPECT_EQ(ReleaseDateFromText(L("bad"), file), written);
  EXPECT_EQ(ReleaseDateFromText(L("bad"), folder.file(L("missing"))), none);
  EXPECT_EQ(ReleaseDateFromText(L("2016-04-26 05:35:24"), file),
            QDateTime(QDate(2016, 4, 26), QTime(5, 35, 24)));
}

TEST(ReleaseDate, LastCompiledIsWellFormed) {
  // LastCompiled must have the 19 characters ReleaseDateFromText reads; any other length would
  // turn the release date into the 1900 value.
  ASSERT_EQ(std::strlen(LastCompiled), 19u);
  EXPECT_NE(GetReleaseDate(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  EXPECT_EQ(GetReleaseDate(), ReleaseDateFromText(QString::fromLatin1(LastCompiled)));
}

TEST(ReleaseDate, DaysSinceReleaseCountWholeCalendarDays) {
  const QDate released = GetReleaseDate().date();
  {
    // Days count calendar dates, not 24-hour spans. At 00:01 on the 62nd day after release the
    // count is 62, at 23:59 on the release day it is still 0, and a clock set before release gives
    // -1.
    TClockOverride clock(QDateTime(released.addDays(62), QTime(0, 1)));
    EXPECT_EQ(GetDaysSinceRelease(), 62);
  }
  {
    TClockOverride clock(QDateTime(released, QTime(23, 59)));
    EXPECT_EQ(GetDaysSinceRelease(), 0);
  }
  {
    TClockOverride clock(QDateTime(released.addDays(-1), QTime(12, 0)));
    EXPECT_EQ(GetDaysSinceRelease(), -1);
  }
}

TEST(ReleaseDate, TextPutsTheMonthFirstWithTheLocaleSeparator) {
  const QDate released = GetReleaseDate().date();
  // The expected text is built from the release date itself: zero-padded month, then day, then
  // year, joined by the locale's date separator. de_DE gives MM.dd.yyyy and en_CA gives
  // MM-dd-yyyy, and en_GB still puts the month first.
  const QString mm = QString::asprintf("%02d", released.month());
  const QString dd = QString::asprintf("%02d", released.day());
  const QString yyyy = QString::number(released.year());
  struct Case {
    const char *locale;
    const char *separator;
  };
  for (const Case &c : {Case{"en_US", "/"}, Case{"de_DE", "."}, Case{"en_GB", "/"}, Case{"en_CA", "-"}}) {
    TLocaleOverride locale{QLocale(L(c.locale))};
    EXPECT_EQ(GetReleaseDateText(), mm + L(c.separator) + dd + L(c.separator) + yyyy) << c.locale;
  }
}

TEST(Maker, TextsAreThePlaceholderConstants) {
  EXPECT_EQ(GetMakerName(), L("Corvandel"));
  // Only the form of the addresses is checked: an e-mail with an at sign under a placeholder
  // domain, and an https site without a trailing slash. The path constants below all start with
  // one.
  EXPECT_TRUE(GetMakerEmail().endsWith(L(".example.org")));
  EXPECT_TRUE(GetMakerEmail().contains(u'@'));
  EXPECT_TRUE(GetMakerWebSite().startsWith(L("https://")));
  EXPECT_FALSE(GetMakerWebSite().endsWith(u'/'));
  for (const char *path : {tv::maker::ProductPagePath, tv::maker::LatestVersionPath, tv::maker::DownloadPath,
                           tv::maker::BetaDownloadPath, tv::maker::QuestionsPath})
    EXPECT_EQ(path[0], '/') << path;
  EXPECT_EQ(GetCopyrightText(),
            L("Copyright \u00A9 ") + QString::number(GetReleaseDate().date().year()) + L(" Corvandel"));
}

TEST(ScreenColorDepth, AsksTheInstalledQueryOrGivesZero) {
  // With no query installed the depth is 0, and the installed function's result is returned as it
  // is. Installing an empty function removes it, so later tests see 0 again.
  EXPECT_EQ(GetScreenColorDepth(), 0);
  SetScreenColorDepthQuery([] { return 8; });
  EXPECT_EQ(GetScreenColorDepth(), 8);
  SetScreenColorDepthQuery({});
  EXPECT_EQ(GetScreenColorDepth(), 0);
}
