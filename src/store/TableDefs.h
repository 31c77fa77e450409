#pragma once

#include <QString>
#include <QStringList>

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
