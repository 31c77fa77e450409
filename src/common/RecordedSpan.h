#pragma once

#include "Month.h"

// What the range arithmetic needs to know of a user's day records: the first and last recorded
// months. The day table wrapper implements it; common does not depend on the store.
class TRecordedSpanSource {
public:
  virtual ~TRecordedSpanSource() = default;
  // An empty table gives December 1899 for both months.
  virtual TMonthRange GetRecordedSpan() = 0;
};
