#include "Main.h"

#include <gtest/gtest.h>

TEST(MainWindow, HasTheProgramCaption) {
  Tfrm_Main window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tallyvane"));
  EXPECT_EQ(window.objectName(), QStringLiteral("frm_Main"));
}
