/*
 * Checks the dialog for choosing database scans. Its OK button is enabled while at least one
 * listed scan is ticked, whether the user ticked it with the space key or it was ticked on being
 * added as due.
 */
#include "ScanDb.h"

#include "HtmlTree.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(ScanDbDialog, OkWaitsForATickedScan) {
  Tfrm_ScanDb dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scan Database"));
  EXPECT_EQ(dialog.lab_1->text(), QStringLiteral("&Select database scans to perform:"));
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
  dialog.AddScan(QStringLiteral("DayData.ScanDb1: Remove duplicate records."), false);
  dialog.AddScan(QStringLiteral("MonthData.ScanDb2: Remove duplicate records."), false);
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());

  // The dialog must be shown and exposed before the key presses below can reach the tree.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Space toggles the tick on the current item, so a second press clears it again.
  dialog.tree_Scan->setCurrentItem(dialog.tree_Scan->topLevelItem(1));
  QTest::keyClick(dialog.tree_Scan, Qt::Key_Space);
  EXPECT_TRUE(dialog.cmd_OK->isEnabled());
  EXPECT_FALSE(dialog.IsTicked(0));
  EXPECT_TRUE(dialog.IsTicked(1));
  QTest::keyClick(dialog.tree_Scan, Qt::Key_Space);
  EXPECT_FALSE(dialog.cmd_OK->isEnabled());
}

TEST(ScanDbDialog, DueScansStartTicked) {
  Tfrm_ScanDb dialog;
  dialog.AddScan(QStringLiteral("DayData.ScanDb1: Remove duplicate records."), false);
  dialog.AddScan(QStringLiteral("MonthData.ScanDb2: Remove duplicate records."), true);
  EXPECT_TRUE(dialog.cmd_OK->isEnabled());
  EXPECT_FALSE(dialog.IsTicked(0));
  EXPECT_TRUE(dialog.IsTicked(1));
  // Index 2 is past the two scans added, and it reads as not ticked.
  EXPECT_FALSE(dialog.IsTicked(2));
}
