#include "Log.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList Passed;

void CatchPassed(QtMsgType, const QMessageLogContext &, const QString &message) {
  Passed << message;
}

} // namespace

TEST(Log, TheRecorderKeepsTheLatestLinesAndPassesEveryMessageOn) {
  const QtMessageHandler before = qInstallMessageHandler(CatchPassed);
  InstallLogRecorder();
  InstallLogRecorder(); // a second install must not record or pass anything twice

  qCWarning(lcStore).noquote() << "disk I/O error";
  const QStringList lines = RecentLogLines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" warning tallyvane.store: disk I/O error")))
      << qPrintable(lines.last());
  EXPECT_EQ(lines.filter(QStringLiteral("disk I/O error")).size(), 1);
  EXPECT_EQ(Passed, QStringList{QStringLiteral("disk I/O error")});

  for (int i = 0; i < RecentLogLineCount + 50; ++i)
    qCWarning(lcBackup).noquote() << "line" << i;
  const QStringList kept = RecentLogLines();
  ASSERT_EQ(kept.size(), RecentLogLineCount);
  EXPECT_TRUE(kept.first().endsWith(QStringLiteral("tallyvane.backup: line 50"))) << qPrintable(kept.first());
  EXPECT_TRUE(kept.last().endsWith(QStringLiteral("tallyvane.backup: line 249"))) << qPrintable(kept.last());
  EXPECT_EQ(Passed.size(), 1 + RecentLogLineCount + 50);

  // Our handler stays installed for the rest of the program; put back the one the tests had.
  qInstallMessageHandler(before);
}
