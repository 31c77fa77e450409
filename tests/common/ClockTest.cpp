/*
 * A clock override fixes the date at noon; leaving its scope brings back the system date.
 */
#include "Clock.h"

#include <gtest/gtest.h>

TEST(Clock, OverrideFixesTodayAndRestoresTheSystemClock) {
  {
    TClockOverride at(QDate(2011, 3, 15));
    EXPECT_EQ(Today(), QDate(2011, 3, 15));
    EXPECT_EQ(Now().time(), QTime(12, 0));
  }
  EXPECT_EQ(Today(), QDate::currentDate());
}
