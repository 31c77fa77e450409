#include "Engine.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(Engine, ParsesFieldDefinitions) {
  const auto fields = ParseFieldDefs(QStringLiteral("Date,DATE,4,0;Hours,INTEGER,4,0;"));
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].Name, QStringLiteral("Date"));
  EXPECT_EQ(fields[1].Type, QStringLiteral("INTEGER"));
}
