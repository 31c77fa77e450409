#pragma once

// Raw access to a user's tables for the record tests: rows written and read behind the wrappers'
// backs, tables of older layouts, and a trigger that makes writes fail.

#include "Engine.h"
#include "TableDefs.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QVariantList>

// The file of one of Ann's tables in a data folder.
inline QString TablePath(const QString &folder, const TTableDef &def,
                         const QString &user = QStringLiteral("Ann")) {
  return QDir(folder).filePath(user + QLatin1Char(' ') + def.Suffix + QStringLiteral(".adt"));
}

// Creates a table without its index, as a table whose index file went missing.
inline void CreateRawTable(const QString &folder, const TTableDef &def,
                           const QString &fieldDefs = QString()) {
  TDbTable::Create(TablePath(folder, def), def.Kind, fieldDefs.isEmpty() ? def.FieldDefs() : fieldDefs);
}

inline void ExecOn(const QString &folder, const TTableDef &def, const QString &sql,
                   const QVariantList &params = {}) {
  TDbTable table(TablePath(folder, def), def.Kind);
  table.Exec(sql, params);
}

inline qint64 QueryInt(const QString &folder, const TTableDef &def, const QString &sql,
                       const QVariantList &params = {}) {
  TDbTable table(TablePath(folder, def), def.Kind);
  TDbQuery query(table, sql, params);
  return query.Next() ? query.Int(0) : -1;
}

inline QString QueryText(const QString &folder, const TTableDef &def, const QString &sql,
                         const QVariantList &params = {}) {
  TDbTable table(TablePath(folder, def), def.Kind);
  TDbQuery query(table, sql, params);
  return query.Next() ? query.Text(0) : QStringLiteral("<no row>");
}

inline int CountRows(const QString &folder, const TTableDef &def) {
  return int(
      QueryInt(folder, def, QStringLiteral("SELECT count(*) FROM \"") + def.Kind + QStringLiteral("\" ;")));
}

// Makes every insert and update of the table fail, as a disk that refuses writes would.
inline void FailWrites(const QString &folder, const TTableDef &def) {
  const QString kind = QStringLiteral("\"") + def.Kind + QStringLiteral("\"");
  ExecOn(folder, def,
         QStringLiteral("CREATE TRIGGER NoInsert BEFORE INSERT ON ") + kind +
             QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
  ExecOn(folder, def,
         QStringLiteral("CREATE TRIGGER NoUpdate BEFORE UPDATE ON ") + kind +
             QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
}

// Day and month rows written directly.
inline void InsertDayRow(const QString &folder, const QDate &date, int hours, int minutes,
                         const QString &studies = QString(), int magazines = 0) {
  ExecOn(folder, DaysTableDef(),
         QStringLiteral(
             "INSERT INTO \"Days\" (Date, Hours, Minutes, Magazines, Studies) VALUES (?1, ?2, ?3, ?4, ?5)"),
         {date, hours, minutes, magazines, studies});
}

inline void InsertMonthRow(const QString &folder, const QDate &date, int rollover, int goal = 0,
                           const QString &notes = QString()) {
  ExecOn(folder, MonthsTableDef(),
         QStringLiteral("INSERT INTO \"Months\" (Date, Rollover, Notes, Goal) VALUES (?1, ?2, ?3, ?4)"),
         {date, rollover, notes, goal});
}
