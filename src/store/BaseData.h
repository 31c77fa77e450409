#pragma once

#include "Engine.h"
#include "StoreOwner.h"
#include "TableDefs.h"

#include <QString>
#include <QStringList>
#include <memory>

// The table failures a wrapper reports, each naming the table.
enum class TTableError { Open, Index, Read, Write };
QString TableErrorText(TTableError error, const QString &tableName);

// The common base of the four table wrappers: names its table, creates it when missing, checks
// that it opens, builds its index, adds the columns older tables lack, and packs it on request.
class TBaseData {
public:
  TBaseData(TStoreOwner &owner, const TTableDef &def);
  virtual ~TBaseData();
  TBaseData(const TBaseData &) = delete;
  TBaseData &operator=(const TBaseData &) = delete;

  TStoreOwner &Owner;
  QString TableSuffix;
  QString FieldDefs;
  QStringList Upgrades;
  bool Prepared = false;

  // "Ann (Days)"; the file is that name plus ".adt" in the data folder.
  QString TableName() const;
  QString TableFileName() const;
  // Kept for the name only: the index lives inside the table file.
  QString IndexFileName() const;
  // "Date", "ID" or empty.
  QString IndexTag() const { return m_indexTag; }
  // The table's name inside its file ("Days"), and that name ready for SQL text.
  QString TableKind() const { return m_kind; }
  QString QuotedTableName() const;

  // Makes the table ready: creates, verifies, indexes and upgrades it, once per wrapper; later
  // calls give the first call's result without touching the file.
  bool Prepare();
  bool CreateTable();
  bool VerifyTable();
  bool EnsureIndex();
  bool UpgradeTable();
  // Packs the table and drops its index; the next Prepare rebuilds the index.
  bool CompactTable();

  // Removes rows that repeat a key, returning how many went. Tables whose key may repeat (Days,
  // Months) override it; the index is built only after this has run.
  virtual int RemoveDuplicates() { return 0; }

  // Opens the table file; throws EDatabaseError.
  std::unique_ptr<TDbTable> OpenTable(TOpenMode mode = TOpenMode::Shared) const;

  // Runs a read that opens and closes its own table. When it meets a damaged index, the index is
  // rebuilt and the read runs once more; any other failure, or a second one, reaches the caller.
  template <class F> void ReadRepairing(F &&read) {
    try {
      read();
      return;
    } catch (const EDatabaseError &error) {
      if (!error.IsDamage() || !RepairIndex())
        throw;
    }
    read();
  }
  // Drops the index, builds it again and checks the whole table; false when the table stays
  // damaged or has no index.
  bool RepairIndex();

  // Shows a table failure through the owner.
  void ShowError(TTableError error) const;
  // Shows a table failure and closes the window: the common ending of a failed load or save. The
  // engine's message of the failure, when there is one, goes to the log with the table's.
  void Fail(TTableError error) const;
  void Fail(TTableError error, const EDatabaseError &cause) const;

  // The one skeleton of every load and save of the wrappers, and their one error policy: a
  // failure is shown with the table's message (open, read or write), logged with the engine's
  // own, and fails the window; nothing throws to the caller. Each returns true when it ran
  // through.
  //
  // Nothing once the window failed; the progress text; then, for a load, the table prepared
  // (a failed Prepare has shown its own message).
  bool BeginLoad(const QString &progress);
  bool BeginSave(const QString &progress);
  // Opens the table and runs `read` on it; a damaged index met on the way is rebuilt and `read`
  // runs once more, so it starts from a clean slate each time.
  template <class F> bool ReadTable(F &&read) {
    TTableError stage = TTableError::Open;
    try {
      ReadRepairing([&] {
        stage = TTableError::Open;
        auto table = OpenTable();
        stage = TTableError::Read;
        read(*table);
      });
      return true;
    } catch (const EDatabaseError &error) {
      Fail(stage, error);
      return false;
    }
  }
  // Opens the table and runs `write` on it in one transaction: all of it is stored or nothing.
  template <class F> bool WriteTable(F &&write) {
    TTableError stage = TTableError::Open;
    try {
      auto table = OpenTable();
      stage = TTableError::Write;
      TDbTransaction transaction(*table);
      write(*table);
      transaction.Commit();
      return true;
    } catch (const EDatabaseError &error) {
      Fail(stage, error);
      return false;
    }
  }

private:
  void DropIndexQuietly() const;

  QString m_kind;
  QString m_indexTag;
  bool m_prepareResult = false;
};
