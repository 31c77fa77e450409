/*
 * Tests for TSingleInstance, a lock shared by every object built with the same key and runtime
 * folder. The first object whose Start succeeds is primary. Later ones fail Start and can call
 * SendRestore, which the primary reports through restoreRequested once the event loop runs. Each
 * test takes a fresh TTempFolder and a random key so separate runs do not meet each other's lock.
 * The last test connects that signal to the main window's RestoreInstance and checks that a
 * minimized window comes back only while its caption is the plain one.
 */
#include "SingleInstance.h"

#include "Main.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace {
// A fixed prefix plus the first 12 characters of a new UUID in Id128 form, which has no braces or
// dashes, gives each test its own lock name.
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
  // The lambda counts by reference; the connection goes away with `first`, which lives until the
  // end of the test.
  QObject::connect(&first, &TSingleInstance::restoreRequested, [&restores] { ++restores; });

  TSingleInstance second(key, runtime.path());
  EXPECT_FALSE(second.Start());
  EXPECT_FALSE(second.IsPrimary());
  // Both objects live in this thread, so the request reaches `first` only through the event loop,
  // and qWaitFor runs that loop.
  EXPECT_TRUE(second.SendRestore());
  // The wait allows up to 5000 ms and succeeds on the first request; a second emission would not
  // be caught here.
  EXPECT_TRUE(QTest::qWaitFor([&restores] { return restores == 1; }, 5000));
}

TEST(SingleInstance, TheLockIsFreeAgainWhenTheFirstEnds) {
  TTempFolder runtime;
  const QString key = UniqueKey();
  {
    TSingleInstance first(key, runtime.path());
    // Leaving this scope destroys the primary, and the lock must be free again for `next`.
    ASSERT_TRUE(first.Start());
  }
  TSingleInstance next(key, runtime.path());
  EXPECT_TRUE(next.Start());
  // A copy that restarts itself gives the lock up first.
  next.Release();
  // `next` is still alive here, so success shows that Release alone gives the lock up.
  TSingleInstance restarted(key, runtime.path());
  EXPECT_TRUE(restarted.Start());
}

TEST(SingleInstance, NobodyAnswersWithoutAFirstCopy) {
  TTempFolder runtime;
  TSingleInstance lonely(UniqueKey(), runtime.path());
  // With no primary for this key, nobody can answer, and SendRestore reports failure.
  EXPECT_FALSE(lonely.SendRestore(200));
}

TEST(SingleInstance, RestoreBringsAMinimizedMainWindowBackUnlessAUserIsMaximized) {
  // A maximized user window puts its name into the frame's caption; the second copy's request
  // is meant for the frame captioned "Tallyvane" only.
  const struct {
    // Whether a maximized user window changes the frame's caption before the request arrives.
    bool maximizedUser;
    // The expected outcome: true means the main window is no longer minimized afterwards.
    bool restored;
  } cases[] = {{false, true}, {true, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.maximizedUser ? "a maximized user window" : "no user window");
    TTempFolder runtime;
    const QString key = UniqueKey();
    Tfrm_Main window;
    window.show();
    if (c.maximizedUser) {
      auto *user = new QWidget;
      user->setWindowTitle(QStringLiteral("Ann"));
      // addSubWindow returns the frame, and maximizing that frame is what puts the user's name
      // into the main caption.
      window.mdi_Area->addSubWindow(user)->showMaximized();
      // Guards the premise of the case: without the changed caption the second row would test
      // nothing.
      ASSERT_NE(window.windowTitle(), QStringLiteral("Tallyvane"));
    }
    // The window is minimized before the lock is taken, so only the restore request can bring it
    // back.
    window.showMinimized();
    TSingleInstance first(key, runtime.path());
    ASSERT_TRUE(first.Start());
    int requests = 0;
    // Using &window as the context ties the connection to the window's lifetime.
    QObject::connect(&first, &TSingleInstance::restoreRequested, &window, [&window, &requests] {
      ++requests;
      window.RestoreInstance();
    });
    TSingleInstance second(key, runtime.path());
    ASSERT_FALSE(second.Start());
    ASSERT_TRUE(second.SendRestore());
    ASSERT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }, 5000));
    // Window state changes can arrive as events, so they are processed before isMinimized is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(!window.isMinimized(), c.restored);
    // In both cases the window stays shown; only its minimized state depends on the caption.
    EXPECT_TRUE(window.isVisible());
  }
}
