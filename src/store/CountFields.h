#pragma once

#include "DayData.h"
#include "TableDefs.h"

#include <QLatin1String>
#include <QtGlobal>
#include <array>
#include <span>

// One of the ten numbers a day records and a month adds up: the record's member, the Days
// table's column of the same name, the words the panels and summaries show, and the most a
// day may hold.
struct TCountField {
  qint32 TBaseDay::*Member;
  const char *Column;
  const char *Label;
  qint64 DayLimit;

  QLatin1String ColumnName() const { return QLatin1String(Column); }
  QLatin1String LabelText() const { return QLatin1String(Label); }
};

// The ten in the order of the Days table's columns: the time as hours and minutes, then the
// eight counts. Every list of them (the record, its SQL, the sums, the texts) walks this table,
// so a count cannot be left out of one of them.
inline constexpr std::array<TCountField, 10> CountFields{{
    {&TBaseDay::Hours, "Hours", "Hours", TLimits::DayHours},
    {&TBaseDay::Minutes, "Minutes", "Minutes", TLimits::DayMinutes},
    {&TBaseDay::Magazines, "Magazines", "Magazines", TLimits::DayCount},
    {&TBaseDay::Books, "Books", "Books", TLimits::DayCount},
    {&TBaseDay::Brochures, "Brochures", "Brochures", TLimits::DayCount},
    {&TBaseDay::Subscriptions, "Subscriptions", "Subscriptions", TLimits::DayCount},
    {&TBaseDay::ReturnVisits, "ReturnVisits", "Return Visits", TLimits::DayCount},
    {&TBaseDay::Tracts, "Tracts", "Tracts", TLimits::DayCount},
    {&TBaseDay::Miscellaneous, "Miscellaneous", "Miscellaneous", TLimits::DayCount},
    {&TBaseDay::VideoShowings, "VideoShowings", "Video Showings", TLimits::DayCount},
}};

// The eight counts alone, without the time.
inline constexpr std::span<const TCountField> CountsOnly{CountFields.data() + 2, CountFields.size() - 2};
