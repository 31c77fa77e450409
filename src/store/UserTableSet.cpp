#include "UserTableSet.h"

#include "Engine.h"
#include "Log.h"
#include "TableDefs.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <vector>

namespace {

// What a set is built under until it moves into place: not a table name any user lookup knows.
const QString BuildingSuffix = QStringLiteral(".creating");

void RemoveFileAndSideFiles(const QString &path) {
  for (const QString &suffix :
       {QString(), QStringLiteral(".new"), QStringLiteral("-journal"), QStringLiteral(".new-journal")})
    QFile::remove(path + suffix);
}

// A table left at its place by an earlier creation that was cut short: a table of the kind
// without a row. Anything else at that place is someone's data, or not ours to judge.
bool IsEmptyLeftover(const QString &path, const QString &kind) {
  try {
    TDbTable table(path, kind);
    return table.IsEmpty();
  } catch (const EDatabaseError &) {
    return false;
  }
}

bool MoveOver(const QString &from, const QString &to) {
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                          std::filesystem::path(to.toStdU16String()), error);
  return !error;
}

} // namespace

bool CreateUserTableSet(const QString &dataFolder, const QString &name, QString *error) {
  const auto fail = [error, &name](const QString &why) {
    qCWarning(lcStore).noquote() << "Creating the tables of" << name << "failed:" << why;
    if (error)
      *error = why;
    return false;
  };
  // The User table last: it is what makes the user exist.
  const TTableDef *defs[] = {&DaysTableDef(), &MonthsTableDef(), &StudiesTableDef(), &UserTableDef()};
  const TDbConnection connection(dataFolder);
  std::vector<QString> finals;
  for (const TTableDef *def : defs) {
    const QString tableName = name + QLatin1Char(' ') + def->Suffix;
    if (name.trimmed().isEmpty() || !IsPlainTableName(tableName))
      return fail(QStringLiteral("\"%1\" is not a user name that can name a file").arg(name));
    finals.push_back(connection.TableFilePath(tableName));
  }
  const QFileInfo user(finals.back());
  if (user.exists() || user.isSymLink())
    return fail(QStringLiteral("The user \"%1\" exists").arg(name));
  for (size_t i = 0; i + 1 < finals.size(); ++i) {
    const QFileInfo info(finals[i]);
    if ((info.exists() || info.isSymLink()) && !IsEmptyLeftover(finals[i], defs[i]->Kind))
      return fail(QStringLiteral("The table file %1 exists and holds records").arg(finals[i]));
  }

  std::vector<QString> building;
  for (const QString &path : finals)
    building.push_back(path + BuildingSuffix);
  const auto removeBuilding = [&building] {
    for (const QString &path : building)
      RemoveFileAndSideFiles(path);
  };
  removeBuilding(); // left by an earlier attempt that was cut short
  try {
    for (size_t i = 0; i < finals.size(); ++i) {
      TDbTable::Create(building[i], defs[i]->Kind, defs[i]->FieldDefs());
      if (!defs[i]->IndexTag.isEmpty())
        TDbTable(building[i], defs[i]->Kind).CreateUniqueIndex(defs[i]->IndexTag, defs[i]->IndexTag);
    }
  } catch (const EDatabaseError &e) {
    removeBuilding();
    return fail(e.Message());
  }
  // Days, Months and Studies replace an empty leftover of theirs; the User table never replaces
  // anything, so a user made meanwhile by someone else stays as it is.
  size_t moved = 0;
  for (; moved + 1 < finals.size(); ++moved) {
    if (!MoveOver(building[moved], finals[moved]))
      break;
  }
  if (moved + 1 == finals.size() && QFile::rename(building.back(), finals.back()))
    return true;
  for (size_t i = 0; i < moved; ++i)
    QFile::remove(finals[i]);
  removeBuilding();
  return fail(QStringLiteral("The tables of \"%1\" could not be moved into place").arg(name));
}
