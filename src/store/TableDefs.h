#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The layout of one of a user's four tables: the suffix of its table name, the name of the table
// inside its file, the base field definitions, the fragments that tables written by older
// versions lack (in the order they were introduced), and the tag of its unique index.
struct TTableDef {
  QString Suffix; // "(Days)"
  QString Kind;   // "Days"
  QString Base;   // the definition of the first version of the table
  QStringList Upgrades;
  QString IndexTag; // empty: no index

  // What a table made by this version holds from the start: the base and every fragment.
  QString FieldDefs() const { return Base + Upgrades.join(QString()); }
};

const TTableDef &DaysTableDef();
const TTableDef &MonthsTableDef();
const TTableDef &StudiesTableDef();
const TTableDef &UserTableDef();

// The values the program writes, and so what a row may hold: a number outside these is a damaged
// or foreign row and reads as a read failure, never narrowed or wrapped. Within them no sum of a
// range of up to 240 months can overflow.
namespace TLimits {
inline constexpr qint64 DayHours = 999;  // the day dialog's time, whole hours
inline constexpr qint64 DayMinutes = 59; // minutes beyond the whole hours
inline constexpr qint64 DayCount = 9999; // magazines, books, ... video showings
inline constexpr qint64 Goal = 999;      // the goal dialog's hours
inline constexpr qint64 DaysPerMonth = 31;
// Minutes moved out of a month can never be more than the month holds, nor moved in more than
// the month before held.
inline constexpr qint64 Rollover = DaysPerMonth * (DayHours * 60 + DayMinutes);
inline constexpr qint64 Scan = 2;
inline constexpr qint64 StudyId = 2147483647; // a 32-bit AUTOINC
} // namespace TLimits
