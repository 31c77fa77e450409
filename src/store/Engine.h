#pragma once

// The database engine of the record store: one SQLite file per table, a thin RAII layer over the
// C API. Every failure is thrown as EDatabaseError; the table wrappers catch it where they report
// their own messages. Every value reaches SQL through a bound parameter, never through the text.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The one exception type of the engine layer. It keeps the engine's own message (SQLite's text for
// a failure SQLite reports) and logs it through the store's category as it is made.
class EDatabaseError : public std::exception {
public:
  explicit EDatabaseError(const QString &message, int code = 0);
  const char *what() const noexcept override { return m_utf8.constData(); }
  QString Message() const { return m_message; }
  // The SQLite result code, or 0 when the failure was found by this layer.
  int Code() const { return m_code; }
  // The file is damaged (SQLite's corrupt or not-a-database results, or damage found by a
  // check) as opposed to busy, missing, unreadable or misused.
  bool IsDamage() const;
  // Another connection holds a lock the operation needed.
  bool IsBusy() const;

private:
  QString m_message;
  QByteArray m_utf8;
  int m_code;
};

// The code of a damage error found by reading: an index that gives rows its key does not match.
// SQLite's own code for a damaged index (SQLITE_CORRUPT_INDEX).
constexpr int StaleIndexCode = 779;
// The code of a value outside what its column may hold (SQLite's SQLITE_MISMATCH).
constexpr int ValueRangeCode = 20;

// One entry of a field-definition string "name,type,length,decimals;".
struct TFieldDef {
  QString Name;
  QString Type; // DATE, INTEGER, MEMO, CHARACTER, AUTOINC, LOGICAL or TIMESTAMP
  int Length = 0;
  int Decimals = 0;
};

// Splits a field-definition string into its entries; throws EDatabaseError when it is malformed
// or names a type the engine does not know.
std::vector<TFieldDef> ParseFieldDefs(const QString &defs);

// The text forms of the DATE and TIMESTAMP columns.
QString DateToDb(const QDate &date);            // "yyyy-MM-dd"; empty for an invalid date
QString TimestampToDb(const QDateTime &moment); // "yyyy-MM-dd HH:mm:ss", local time
QDate DateFromDb(const QString &text);          // invalid date for empty or malformed text
QDateTime TimestampFromDb(const QString &text); // invalid for empty or malformed text

// A table name that names a file directly inside the data folder: not empty, without "/", "\\",
// ".." or NUL.
bool IsPlainTableName(const QString &tableName);

// A user window's connection: the data folder that holds the table files.
class TDbConnection {
public:
  TDbConnection() = default;
  explicit TDbConnection(const QString &path) : m_path(path) {}
  void SetPath(const QString &path) { m_path = path; }
  QString Path() const { return m_path; }
  // The file of a table: the folder, a separator, the table name and ".adt". Throws for a name
  // that is not a plain file name.
  QString TableFilePath(const QString &tableName) const;

private:
  QString m_path;
};

enum class TOpenMode { Shared, Exclusive };

// An open table file. Opening checks that the file is a database and holds the table `kind`
// ("Days", "Months", "Studies" or "User"); a file of another kind or of garbage throws.
// Exclusive use fails while any other TDbTable of this process has the file open, and keeps
// other processes out while it lasts. Close by destroying it.
class TDbTable {
public:
  TDbTable(const QString &filePath, const QString &kind, TOpenMode mode = TOpenMode::Shared);
  ~TDbTable();
  TDbTable(const TDbTable &) = delete;
  TDbTable &operator=(const TDbTable &) = delete;

  // Creates the file with the table `kind` built from a field-definition string. Throws when the
  // file cannot be made or the definition is bad; a half-made file is removed again.
  static void Create(const QString &filePath, const QString &kind, const QString &fieldDefs);

  QString FilePath() const { return m_filePath; }
  QString Kind() const { return m_kind; }
  // The table name ready for SQL text: "Days" in double quotes.
  QString QuotedName() const;

  // Reads every page of the file and compares every index with its table; throws a damage
  // error when anything disagrees. Costs a read of every row.
  void Verify();
  // The quick check of an opening: every page of the table and its indexes is walked and each
  // index must list as many rows as the table holds. Throws a damage error otherwise.
  void CheckIndexes();

  QStringList Columns();
  bool HasColumn(const QString &name);
  bool IsEmpty();

  bool IndexExists(const QString &tag);
  // A unique ascending index named `tag` on the column `keyColumn`; throws on duplicate keys.
  void CreateUniqueIndex(const QString &tag, const QString &keyColumn);
  // Removes the index if it is there.
  void DropIndex(const QString &tag);
  // Removes an index whose pages are too damaged for DropIndex: under an exclusive lock of the
  // file, a copy forgets the index and is rebuilt without its pages, then is written back into
  // the file. The file is left as it was unless the copy comes out whole; a lock held elsewhere
  // fails it. No table object of this process may have the file open.
  static void RemoveDamagedIndex(const QString &filePath, const QString &kind, const QString &tag);

  // Adds the columns of a field-definition fragment; existing rows read 0 or empty text in them.
  void AddFields(const QString &fragment);

  // Physically removes deleted rows and rebuilds the file; needs exclusive use.
  void Pack();

  // Runs one statement with bound values (?1, ?2, ... in order) to its end.
  void Exec(const QString &sql, const QVariantList &params = {});
  qint64 LastInsertId() const;
  int Changes() const;

  sqlite3 *Handle() const { return m_db; }

private:
  void Close() noexcept;
  // Removes the empty journal a writer killed as it began leaves behind.
  void ClearLeftoverJournal();

  QString m_filePath;
  QString m_kind;
  QString m_key;
  TOpenMode m_mode;
  sqlite3 *m_db = nullptr;
  bool m_registered = false;
};

// A prepared statement on an open table: bind values, walk the rows, read columns by name.
// Values bind by type: QDate and QDateTime as their column text, bool as 0/1, a null QVariant as
// NULL. The statement is finalized when the object goes.
class TDbQuery {
public:
  TDbQuery(TDbTable &table, const QString &sql, const QVariantList &params = {});
  ~TDbQuery();
  TDbQuery(const TDbQuery &) = delete;
  TDbQuery &operator=(const TDbQuery &) = delete;

  // index counts from 1, as in SQL.
  void Bind(int index, const QVariant &value);
  // Steps to the next row; false at the end.
  bool Next();
  // Runs to the end, for statements that return no rows.
  void Exec();
  // Back to before the first row, keeping the bound values.
  void Reset();

  int ColumnCount() const;
  // -1 when the result has no such column (names compare without case).
  int ColumnIndex(const QString &name) const;
  bool HasColumn(const QString &name) const { return ColumnIndex(name) >= 0; }

  // Readers of the current row. A missing column throws; NULL reads as 0, empty or invalid.
  QVariant Value(const QString &name) const;
  qint64 Int(const QString &name) const;
  QString Text(const QString &name) const;
  bool Bool(const QString &name) const { return Int(name) != 0; }
  QDate Date(const QString &name) const { return DateFromDb(Text(name)); }
  QDateTime Timestamp(const QString &name) const { return TimestampFromDb(Text(name)); }
  QVariant Value(int column) const;
  qint64 Int(int column) const;
  // An integer column that must lie within [min, max]: a value outside it (or a number that is
  // not whole) throws a value error, so it is never narrowed or wrapped. NULL reads as 0.
  qint64 IntIn(const QString &name, qint64 min, qint64 max) const {
    return IntIn(RequireColumn(name), min, max);
  }
  qint64 IntIn(int column, qint64 min, qint64 max) const;
  QString Text(int column) const;

private:
  int RequireColumn(const QString &name) const;

  TDbTable &m_table;
  sqlite3_stmt *m_stmt = nullptr;
  QHash<QString, int> m_columns;
  bool m_hasRow = false;
};

// One transaction on a table: begun at construction, rolled back at destruction unless
// committed. Inside another transaction on the same table it does nothing, so engine calls that
// write atomically can be grouped by the caller into a larger one.
class TDbTransaction {
public:
  explicit TDbTransaction(TDbTable &table);
  ~TDbTransaction();
  TDbTransaction(const TDbTransaction &) = delete;
  TDbTransaction &operator=(const TDbTransaction &) = delete;
  void Commit();

private:
  TDbTable &m_table;
  bool m_active = false;
};
