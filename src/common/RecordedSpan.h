#pragma once

#include "Month.h"

#include <optional>

// What the range arithmetic needs to know of a user's day records: the first and last recorded
// months. The day table wrapper implements it; common does not depend on the store.
class TRecordedSpanSource {
public:
  virtual ~TRecordedSpanSource() = default;
  // Nothing when no day is recorded.
  virtual std::optional<TMonthRange> GetRecordedSpan() = 0;
};
