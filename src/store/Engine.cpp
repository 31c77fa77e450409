#include "Engine.h"

#include "Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <map>
#include <mutex>
#include <sqlite3.h>

namespace {

// How long a statement waits for another process's lock before it fails.
constexpr int BusyTimeoutMs = 2000;

const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString TimestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString Quoted(const QString &name) {
  QString inner = name;
  inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool IsDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

[[noreturn]] void Throw(sqlite3 *db, int rc, const QString &what) {
  const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw EDatabaseError(what + QStringLiteral(": ") + detail, rc);
}

// Which table files this process has open, and how: a file in exclusive use admits no other
// cursor, and exclusive use is refused while any other cursor has the file open.
struct TOpenState {
  int Shared = 0;
  bool Exclusive = false;
};
std::mutex OpenMutex;
std::map<QString, TOpenState> &OpenFiles() {
  static std::map<QString, TOpenState> files;
  return files;
}

bool Register(const QString &key, TOpenMode mode) {
  std::lock_guard lock(OpenMutex);
  TOpenState &state = OpenFiles()[key];
  if (state.Exclusive)
    return false;
  if (mode == TOpenMode::Exclusive) {
    if (state.Shared > 0)
      return false;
    state.Exclusive = true;
  } else {
    ++state.Shared;
  }
  return true;
}

void Unregister(const QString &key, TOpenMode mode) {
  std::lock_guard lock(OpenMutex);
  auto it = OpenFiles().find(key);
  if (it == OpenFiles().end())
    return;
  if (mode == TOpenMode::Exclusive)
    it->second.Exclusive = false;
  else if (it->second.Shared > 0)
    --it->second.Shared;
  if (!it->second.Exclusive && it->second.Shared == 0)
    OpenFiles().erase(it);
}

// Runs SQL text that has no values in it (pragmas, fixed DDL built from our own definitions).
void ExecFixed(sqlite3 *db, const QString &sql) {
  char *error = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const QString detail = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(error);
    throw EDatabaseError(sql + QStringLiteral(": ") + detail, rc);
  }
}

QString ColumnSql(const TFieldDef &field) {
  const QString type = field.Type;
  QString sql = Quoted(field.Name) + QLatin1Char(' ');
  if (type == QLatin1String("AUTOINC"))
    return sql + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
  if (type == QLatin1String("INTEGER") || type == QLatin1String("LOGICAL"))
    return sql + QStringLiteral("INTEGER NOT NULL DEFAULT 0");
  // DATE, TIMESTAMP, CHARACTER and MEMO are all text; lengths are not enforced, so nothing
  // written is ever cut short.
  return sql + QStringLiteral("TEXT NOT NULL DEFAULT ''");
}

// The journal and sync settings every connection uses: a crash mid-write leaves the state before
// the write, and no side files outlive a clean close.
void ApplySettings(sqlite3 *db) {
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  ExecFixed(db, QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"));
}

} // namespace

// ---------------------------------------------------------------------------------------------

bool EDatabaseError::IsBusy() const {
  const int primary = m_code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool EDatabaseError::IsDamage() const {
  return IsDamageCode(m_code);
}

EDatabaseError::EDatabaseError(const QString &message, int code)
    : m_message(message), m_utf8(message.toUtf8()), m_code(code) {
  // Every engine failure leaves a line in the log, whether or not its catcher says more, so a
  // crash report shows the engine's own words behind a table message.
  qCWarning(lcStore).noquote() << message << QStringLiteral("(code %1)").arg(code);
}

std::vector<TFieldDef> ParseFieldDefs(const QString &defs) {
  static const QStringList types = {QStringLiteral("DATE"),     QStringLiteral("INTEGER"),
                                    QStringLiteral("MEMO"),     QStringLiteral("CHARACTER"),
                                    QStringLiteral("AUTOINC"),  QStringLiteral("LOGICAL"),
                                    QStringLiteral("TIMESTAMP")};
  std::vector<TFieldDef> result;
  const QStringList entries = defs.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString &entry : entries) {
    const QStringList parts = entry.split(QLatin1Char(','));
    bool lengthOk = false, decimalsOk = false;
    TFieldDef field;
    if (parts.size() == 4) {
      field.Name = parts[0].trimmed();
      field.Type = parts[1].trimmed().toUpper();
      field.Length = parts[2].trimmed().toInt(&lengthOk);
      field.Decimals = parts[3].trimmed().toInt(&decimalsOk);
    }
    if (!lengthOk || !decimalsOk || field.Name.isEmpty() || !types.contains(field.Type))
      throw EDatabaseError(QStringLiteral("Bad field definition \"%1\"").arg(entry));
    result.push_back(field);
  }
  if (result.empty())
    throw EDatabaseError(QStringLiteral("Empty field definition"));
  return result;
}

QString DateToDb(const QDate &date) {
  return date.isValid() ? date.toString(DateFormat) : QString();
}

QString TimestampToDb(const QDateTime &moment) {
  return moment.isValid() ? moment.toLocalTime().toString(TimestampFormat) : QString();
}

QDate DateFromDb(const QString &text) {
  return text.isEmpty() ? QDate() : QDate::fromString(text.left(10), DateFormat);
}

QDateTime TimestampFromDb(const QString &text) {
  return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, TimestampFormat);
}

bool IsPlainTableName(const QString &tableName) {
  return !tableName.isEmpty() && !tableName.contains(QLatin1Char('/')) &&
         !tableName.contains(QLatin1Char('\\')) && !tableName.contains(QLatin1String("..")) &&
         !tableName.contains(QChar(u'\0'));
}

QString TDbConnection::TableFilePath(const QString &tableName) const {
  if (!IsPlainTableName(tableName))
    throw EDatabaseError(QStringLiteral("Not a table name: ") + tableName, SQLITE_CANTOPEN);
  return QDir(m_path).filePath(tableName + QStringLiteral(".adt"));
}

// ---------------------------------------------------------------------------------------------

TDbTable::TDbTable(const QString &filePath, const QString &kind, TOpenMode mode)
    : m_filePath(filePath), m_kind(kind), m_key(QDir::cleanPath(QFileInfo(filePath).absoluteFilePath())),
      m_mode(mode) {
  // Only a regular file is a table: a pipe or a device would block the first read, and a link
  // could lead the writes out of the data folder.
  const QFileInfo info(filePath);
  if (!info.exists() && !info.isSymLink())
    throw EDatabaseError(QStringLiteral("Table file not found: ") + filePath, SQLITE_CANTOPEN);
  if (info.isSymLink() || !info.isFile())
    throw EDatabaseError(QStringLiteral("Not a regular file: ") + filePath, SQLITE_CANTOPEN);
  if (!Register(m_key, mode))
    throw EDatabaseError(QStringLiteral("Table is in use: ") + filePath, SQLITE_BUSY);
  m_registered = true;
  try {
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK)
      Throw(m_db, rc, QStringLiteral("Cannot open ") + filePath);
    ApplySettings(m_db);
    if (mode == TOpenMode::Exclusive) {
      // Take the file's lock now and keep it until the table is closed.
      ExecFixed(m_db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"));
    }
    // A real read: a file of garbage fails here rather than at the first statement.
    TDbQuery check(*this,
                   QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1"),
                   {kind});
    if (!check.Next() || check.Int(0) != 1)
      throw EDatabaseError(QStringLiteral("No table %1 in %2").arg(kind, filePath), SQLITE_ERROR);
  } catch (...) {
    Close();
    throw;
  }
}

TDbTable::~TDbTable() {
  Close();
}

void TDbTable::Close() noexcept {
  if (m_db) {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
  if (m_registered) {
    Unregister(m_key, m_mode);
    m_registered = false;
  }
}

void TDbTable::Create(const QString &filePath, const QString &kind, const QString &fieldDefs) {
  const std::vector<TFieldDef> fields = ParseFieldDefs(fieldDefs);
  QStringList columns;
  for (const TFieldDef &field : fields)
    columns << ColumnSql(field);
  const QString sql =
      QStringLiteral("CREATE TABLE %1 (%2)").arg(Quoted(kind), columns.join(QStringLiteral(", ")));

  if (QFileInfo::exists(filePath))
    throw EDatabaseError(QStringLiteral("Table file already exists: ") + filePath, SQLITE_CANTOPEN);
  // The table is built under a name of its own and moved into place whole, so a program killed
  // while creating it never leaves a file without its table, which would fail every later opening.
  const QString building = filePath + QStringLiteral(".new");
  const auto removeBuilding = [&building] {
    QFile::remove(building);
    QFile::remove(building + QStringLiteral("-journal"));
  };
  removeBuilding(); // left over from an earlier attempt that was cut short
  sqlite3 *db = nullptr;
  int rc = sqlite3_open_v2(building.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  try {
    if (rc != SQLITE_OK)
      Throw(db, rc, QStringLiteral("Cannot create ") + filePath);
    ApplySettings(db);
    ExecFixed(db, QStringLiteral("BEGIN IMMEDIATE; ") + sql + QStringLiteral("; COMMIT;"));
    rc = sqlite3_close(db);
    db = nullptr;
    if (rc != SQLITE_OK)
      throw EDatabaseError(QStringLiteral("Cannot close ") + filePath, rc);
    if (!QFile::rename(building, filePath))
      throw EDatabaseError(QStringLiteral("Cannot create ") + filePath, SQLITE_CANTOPEN);
  } catch (...) {
    if (db)
      sqlite3_close_v2(db);
    removeBuilding();
    throw;
  }
}

QString TDbTable::QuotedName() const {
  return Quoted(m_kind);
}

void TDbTable::Verify() {
  // The full check: besides every page, it compares each index with the rows of its table, so an
  // index entry that points at a row gone or changed is found here rather than by a failed read.
  TDbQuery check(*this, QStringLiteral("PRAGMA integrity_check"));
  QStringList problems;
  while (check.Next()) {
    const QString line = check.Text(0);
    if (line != QLatin1String("ok"))
      problems << line;
  }
  if (!problems.isEmpty())
    throw EDatabaseError(
        QStringLiteral("Damaged table %1: %2").arg(m_filePath, problems.join(QStringLiteral("; "))),
        SQLITE_CORRUPT);
  ClearLeftoverJournal();
}

void TDbTable::CheckIndexes() {
  // Counting walks every page of a b-tree without decoding a row, so this costs a small part of
  // the full check and still finds a damaged page of the table or an index, and an index that
  // lists more or fewer rows than the table holds.
  QStringList tags;
  {
    TDbQuery list(*this,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1"),
                  {m_kind});
    while (list.Next())
      tags << list.Text(0);
  }
  const auto count = [this](const QString &how) {
    TDbQuery query(*this, QStringLiteral("SELECT count(*) FROM %1 %2").arg(QuotedName(), how));
    return query.Next() ? query.Int(0) : -1;
  };
  const qint64 rows = count(QStringLiteral("NOT INDEXED"));
  for (const QString &tag : std::as_const(tags)) {
    const qint64 entries = count(QStringLiteral("INDEXED BY ") + Quoted(tag));
    if (entries != rows)
      throw EDatabaseError(
          QStringLiteral("Index %1 of %2 lists %3 rows of %4").arg(tag, m_filePath).arg(entries).arg(rows),
          SQLITE_CORRUPT);
  }
  ClearLeftoverJournal();
}

void TDbTable::ClearLeftoverJournal() {
  // A writer killed just as it began leaves a journal that holds nothing to roll back; it would
  // otherwise stay beside the table until the next write. A write of our own that changes nothing
  // makes the engine take it over and delete it on commit.
  // A journal beside a table that another connection is writing belongs to that writer: only
  // when the write lock is free at once is the journal a leftover.
  if (!QFile::exists(m_filePath + QStringLiteral("-journal")))
    return;
  sqlite3_busy_timeout(m_db, 0);
  try {
    TDbTransaction transaction(*this);
    qint64 version = 0;
    {
      TDbQuery read(*this, QStringLiteral("PRAGMA user_version"));
      if (read.Next())
        version = read.Int(0);
    }
    ExecFixed(m_db, QStringLiteral("PRAGMA user_version = %1").arg(version));
    transaction.Commit();
  } catch (const EDatabaseError &error) {
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    if (error.IsBusy())
      return;
    throw;
  }
  sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

QStringList TDbTable::Columns() {
  QStringList names;
  TDbQuery info(*this, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {m_kind});
  while (info.Next())
    names << info.Text(0);
  return names;
}

bool TDbTable::HasColumn(const QString &name) {
  const QStringList names = Columns();
  return names.contains(name, Qt::CaseInsensitive);
}

bool TDbTable::IsEmpty() {
  TDbQuery query(*this, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QuotedName()));
  return !query.Next();
}

bool TDbTable::IndexExists(const QString &tag) {
  TDbQuery query(
      *this,
      QStringLiteral(
          "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?1 AND tbl_name = ?2"),
      {tag, m_kind});
  return query.Next() && query.Int(0) > 0;
}

void TDbTable::CreateUniqueIndex(const QString &tag, const QString &keyColumn) {
  TDbTransaction transaction(*this);
  ExecFixed(m_db, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3 ASC)")
                      .arg(Quoted(tag), QuotedName(), Quoted(keyColumn)));
  transaction.Commit();
}

void TDbTable::DropIndex(const QString &tag) {
  TDbTransaction transaction(*this);
  ExecFixed(m_db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(Quoted(tag)));
  transaction.Commit();
}

void TDbTable::RemoveDamagedIndex(const QString &filePath, const QString &kind, const QString &tag) {
  // The original stays locked from the copy to the write-back, so no other connection reads or
  // writes it meanwhile; a lock held elsewhere makes this fail before anything changes. The mended
  // copy is written back into the original file, never moved over it: a connection another
  // process keeps open on the original would otherwise go on writing to a file nobody reads.
  TDbTable original(filePath, kind, TOpenMode::Exclusive);
  const QString building = filePath + QStringLiteral(".new");
  const auto removeBuilding = [&building] {
    QFile::remove(building);
    QFile::remove(building + QStringLiteral("-journal"));
  };
  removeBuilding();
  if (!QFile::copy(filePath, building))
    throw EDatabaseError(QStringLiteral("Cannot copy ") + filePath, SQLITE_CANTOPEN);
  try {
    TDbTable copy(building, kind, TOpenMode::Exclusive);
    ExecFixed(copy.m_db, QStringLiteral("PRAGMA writable_schema=ON"));
    {
      TDbTransaction transaction(copy);
      copy.Exec(
          QStringLiteral("DELETE FROM sqlite_master WHERE type = 'index' AND name = ?1 AND tbl_name = ?2"),
          {tag, kind});
      transaction.Commit();
    }
    ExecFixed(copy.m_db, QStringLiteral("PRAGMA writable_schema=OFF"));
    // Rebuilding copies the tables alone, so the forgotten index's pages are left behind.
    copy.Pack();
    copy.Verify();
    sqlite3_backup *backup = sqlite3_backup_init(original.m_db, "main", copy.m_db, "main");
    if (!backup)
      Throw(original.m_db, sqlite3_errcode(original.m_db), QStringLiteral("Cannot write back ") + filePath);
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK)
      Throw(original.m_db, step != SQLITE_DONE ? step : finish,
            QStringLiteral("Cannot write back ") + filePath);
  } catch (...) {
    removeBuilding();
    throw;
  }
  removeBuilding();
}

void TDbTable::AddFields(const QString &fragment) {
  const std::vector<TFieldDef> fields = ParseFieldDefs(fragment);
  TDbTransaction transaction(*this);
  for (const TFieldDef &field : fields) {
    if (field.Type == QLatin1String("AUTOINC"))
      throw EDatabaseError(QStringLiteral("An AUTOINC column cannot be added to a table"));
    ExecFixed(m_db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuotedName(), ColumnSql(field)));
  }
  transaction.Commit();
}

void TDbTable::Pack() {
  if (m_mode != TOpenMode::Exclusive)
    throw EDatabaseError(QStringLiteral("Packing needs exclusive use of ") + m_filePath, SQLITE_BUSY);
  ExecFixed(m_db, QStringLiteral("VACUUM"));
}

void TDbTable::Exec(const QString &sql, const QVariantList &params) {
  TDbQuery query(*this, sql, params);
  query.Exec();
}

qint64 TDbTable::LastInsertId() const {
  return sqlite3_last_insert_rowid(m_db);
}

int TDbTable::Changes() const {
  return sqlite3_changes(m_db);
}

// ---------------------------------------------------------------------------------------------

TDbQuery::TDbQuery(TDbTable &table, const QString &sql, const QVariantList &params) : m_table(table) {
  const QByteArray text = sql.toUtf8();
  const int rc =
      sqlite3_prepare_v2(table.Handle(), text.constData(), static_cast<int>(text.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK || !m_stmt) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    Throw(table.Handle(), rc == SQLITE_OK ? SQLITE_ERROR : rc, sql);
  }
  // Values given here must fill every parameter: one left out would silently read as NULL.
  if (!params.isEmpty() && params.size() != sqlite3_bind_parameter_count(m_stmt)) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throw EDatabaseError(QStringLiteral("%1 values for the parameters of %2").arg(params.size()).arg(sql),
                         SQLITE_RANGE);
  }
  const int count = sqlite3_column_count(m_stmt);
  for (int i = 0; i < count; ++i)
    m_columns.insert(QString::fromUtf8(sqlite3_column_name(m_stmt, i)).toLower(), i);
  try {
    for (int i = 0; i < params.size(); ++i)
      Bind(i + 1, params[i]);
  } catch (...) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throw;
  }
}

TDbQuery::~TDbQuery() {
  sqlite3_finalize(m_stmt);
}

void TDbQuery::Bind(int index, const QVariant &value) {
  int rc = SQLITE_OK;
  if (!value.isValid() || value.isNull()) {
    rc = sqlite3_bind_null(m_stmt, index);
  } else {
    switch (value.typeId()) {
    case QMetaType::Bool:
      rc = sqlite3_bind_int64(m_stmt, index, value.toBool() ? 1 : 0);
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
      rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
      break;
    case QMetaType::QDate: {
      const QByteArray text = DateToDb(value.toDate()).toUtf8();
      rc =
          sqlite3_bind_text(m_stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QDateTime: {
      const QByteArray text = TimestampToDb(value.toDateTime()).toUtf8();
      rc =
          sqlite3_bind_text(m_stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const QByteArray text = value.toString().toUtf8();
      rc =
          sqlite3_bind_text(m_stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    }
  }
  if (rc != SQLITE_OK)
    Throw(m_table.Handle(), rc, QStringLiteral("Cannot bind parameter %1").arg(index));
}

bool TDbQuery::Next() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) {
    m_hasRow = true;
    return true;
  }
  m_hasRow = false;
  if (rc == SQLITE_DONE)
    return false;
  Throw(m_table.Handle(), rc, QString::fromUtf8(sqlite3_sql(m_stmt)));
}

void TDbQuery::Exec() {
  while (Next()) {
  }
}

void TDbQuery::Reset() {
  sqlite3_reset(m_stmt);
  m_hasRow = false;
}

int TDbQuery::ColumnCount() const {
  return sqlite3_column_count(m_stmt);
}

int TDbQuery::ColumnIndex(const QString &name) const {
  return m_columns.value(name.toLower(), -1);
}

int TDbQuery::RequireColumn(const QString &name) const {
  const int column = ColumnIndex(name);
  if (column < 0)
    throw EDatabaseError(QStringLiteral("No column ") + name, SQLITE_ERROR);
  return column;
}

QVariant TDbQuery::Value(const QString &name) const {
  return Value(RequireColumn(name));
}
qint64 TDbQuery::Int(const QString &name) const {
  return Int(RequireColumn(name));
}
QString TDbQuery::Text(const QString &name) const {
  return Text(RequireColumn(name));
}

QVariant TDbQuery::Value(int column) const {
  if (!m_hasRow || column < 0 || column >= ColumnCount())
    throw EDatabaseError(QStringLiteral("No row or column to read"), SQLITE_MISUSE);
  switch (sqlite3_column_type(m_stmt, column)) {
  case SQLITE_INTEGER:
    return QVariant::fromValue<qint64>(sqlite3_column_int64(m_stmt, column));
  case SQLITE_FLOAT:
    return sqlite3_column_double(m_stmt, column);
  case SQLITE_NULL:
    return QVariant();
  default:
    return Text(column);
  }
}

qint64 TDbQuery::Int(int column) const {
  if (!m_hasRow || column < 0 || column >= ColumnCount())
    throw EDatabaseError(QStringLiteral("No row or column to read"), SQLITE_MISUSE);
  return sqlite3_column_int64(m_stmt, column);
}

qint64 TDbQuery::IntIn(int column, qint64 min, qint64 max) const {
  const QVariant value = Value(column);
  bool whole = true;
  qint64 number = 0;
  if (value.typeId() == QMetaType::Double) {
    const double real = value.toDouble();
    whole = real >= double(min) && real <= double(max) && real == double(qint64(real));
    number = whole ? qint64(real) : 0;
  } else if (value.isValid()) {
    number = value.toLongLong(&whole);
  }
  if (!whole || number < min || number > max)
    throw EDatabaseError(QStringLiteral("%1 = %2 is outside %3 to %4 in %5")
                             .arg(QString::fromUtf8(sqlite3_column_name(m_stmt, column)), value.toString())
                             .arg(min)
                             .arg(max)
                             .arg(QString::fromUtf8(sqlite3_sql(m_stmt))),
                         ValueRangeCode);
  return number;
}

QString TDbQuery::Text(int column) const {
  if (!m_hasRow || column < 0 || column >= ColumnCount())
    throw EDatabaseError(QStringLiteral("No row or column to read"), SQLITE_MISUSE);
  const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
  const int size = sqlite3_column_bytes(m_stmt, column);
  return text ? QString::fromUtf8(text, size) : QString();
}

// ---------------------------------------------------------------------------------------------

TDbTransaction::TDbTransaction(TDbTable &table) : m_table(table) {
  if (!sqlite3_get_autocommit(table.Handle()))
    return; // already inside the caller's transaction
  ExecFixed(table.Handle(), QStringLiteral("BEGIN IMMEDIATE"));
  m_active = true;
}

TDbTransaction::~TDbTransaction() {
  if (m_active)
    sqlite3_exec(m_table.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TDbTransaction::Commit() {
  if (!m_active)
    return;
  ExecFixed(m_table.Handle(), QStringLiteral("COMMIT"));
  m_active = false;
}
