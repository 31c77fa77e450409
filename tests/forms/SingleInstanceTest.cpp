#include "SingleInstance.h"

#include "Main.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace {
QString UniqueKey() {
  return QStringLiteral("TallyvaneTest-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}
} // namespace

TEST(SingleInstance, SecondCopyAsksTheFirstToComeToTheFront) {
  TTempFolder runtime;
  const QString key = UniqueKey();
  TSingleInstance first(key, runtime.path());
  ASSERT_TRUE(first.Start());
  EXPECT_TRUE(first.IsPrimary());
  int restores = 0;
  QObject::connect(&first, &TSingleInstance::restoreRequested, [&restores] { ++restores; });

  TSingleInstance second(key, runtime.path());
  EXPECT_FALSE(second.Start());
  EXPECT_FALSE(second.IsPrimary());
  EXPECT_TRUE(second.SendRestore());
  EXPECT_TRUE(QTest::qWaitFor([&restores] { return restores == 1; }, 5000));
}

TEST(SingleInstance, TheLockIsFreeAgainWhenTheFirstEnds) {
  TTempFolder runtime;
  const QString key = UniqueKey();
  {
    TSingleInstance first(key, runtime.path());
    ASSERT_TRUE(first.Start());
  }
  TSingleInstance next(key, runtime.path());
  EXPECT_TRUE(next.Start());
  // A copy that restarts itself gives the lock up first.
  next.Release();
  TSingleInstance restarted(key, runtime.path());
  EXPECT_TRUE(restarted.Start());
}

TEST(SingleInstance, NobodyAnswersWithoutAFirstCopy) {
  TTempFolder runtime;
  TSingleInstance lonely(UniqueKey(), runtime.path());
  EXPECT_FALSE(lonely.SendRestore(200));
}

TEST(SingleInstance, RestoreBringsAMinimizedMainWindowBack) {
  TTempFolder runtime;
  const QString key = UniqueKey();
  Tfrm_Main window;
  window.show();
  window.showMinimized();
  TSingleInstance first(key, runtime.path());
  ASSERT_TRUE(first.Start());
  QObject::connect(&first, &TSingleInstance::restoreRequested, &window, &Tfrm_Main::RestoreInstance);
  TSingleInstance second(key, runtime.path());
  ASSERT_FALSE(second.Start());
  ASSERT_TRUE(second.SendRestore());
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isMinimized(); }, 5000));
  EXPECT_TRUE(window.isVisible());
}
