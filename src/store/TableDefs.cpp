/*
 * Builds the layouts of a user's Days, Months, Studies and User tables. Each is a function-local
 * static made on the first call and returned by reference, so every caller shares one instance. A
 * field is written as a semicolon-terminated entry, and FieldDefs joins Base and the upgrade
 * fragments in list order.
 */
#include "TableDefs.h"

const TTableDef &DaysTableDef() {
  // The Days upgrades are in the order they were introduced: Modified first, then VideoShowings.
  static const TTableDef def{
      QStringLiteral("(Days)"),
      QStringLiteral("Days"),
      QStringLiteral(
          "Date,DATE,4,0;Hours,INTEGER,4,0;Minutes,INTEGER,4,0;Magazines,INTEGER,4,0;Books,INTEGER,4,0;"
          "Brochures,INTEGER,4,0;Subscriptions,INTEGER,4,0;ReturnVisits,INTEGER,4,0;Tracts,INTEGER,4,0;"
          "Miscellaneous,INTEGER,4,0;Studies,MEMO,1,0;"),
      {QStringLiteral("Modified,TIMESTAMP,8,0;"), QStringLiteral("VideoShowings,INTEGER,4,0;")},
      QStringLiteral("Date")};
  return def;
}

const TTableDef &MonthsTableDef() {
  static const TTableDef def{
      QStringLiteral("(Months)"),
      QStringLiteral("Months"),
      QStringLiteral("Date,DATE,4,0;Rollover,INTEGER,4,0;Notes,MEMO,10,0;Goal,INTEGER,4,0;"),
      {QStringLiteral("Modified,TIMESTAMP,8,0;")},
      QStringLiteral("Date")};
  return def;
}

const TTableDef &StudiesTableDef() {
  static const TTableDef def{
      QStringLiteral("(Studies)"),
      QStringLiteral("Studies"),
      QStringLiteral(
          "ID,AUTOINC,1,0;Name,CHARACTER,64,0;Address,MEMO,1,0;Memo,MEMO,1,0;Deleted,LOGICAL,1,0;"),
      {QStringLiteral("TimeHeld,CHARACTER,64,0;Publication,CHARACTER,64,0;"),
       QStringLiteral("Modified,TIMESTAMP,8,0;")},
      QStringLiteral("ID")};
  return def;
}

const TTableDef &UserTableDef() {
  // An empty index tag leaves the User table without a unique index.
  static const TTableDef def{QStringLiteral("(User)"),
                             QStringLiteral("User"),
                             QStringLiteral("Auth,CHARACTER,32,0;"),
                             {QStringLiteral("Scan,INTEGER,4,0;LastRange,INTEGER,4,0;"),
                              QStringLiteral("Modified,TIMESTAMP,8,0;"),
                              QStringLiteral("AppVer,CHARACTER,16,0;")},
                             QString()};
  return def;
}
