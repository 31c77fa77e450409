#include "BaseData.h"

#include "Clock.h"
#include "Log.h"

#include <QDir>
#include <QFileInfo>

QString TableErrorText(TTableError error, const QString &tableName) {
  QString what;
  switch (error) {
  case TTableError::Open:
    what = QStringLiteral("open the table");
    break;
  case TTableError::Index:
    what = QStringLiteral("create an index for the table");
    break;
  case TTableError::Read:
    what = QStringLiteral("read from the table");
    break;
  case TTableError::Write:
    what = QStringLiteral("write to the table");
    break;
  }
  return QStringLiteral("Unable to ") + what + QStringLiteral(" \"") + tableName +
         QStringLiteral("\". There may be a problem with the database. Consider restoring a recent backup."
                        "\r\n\r\nContact the author for assistance.");
}

TBaseData::TBaseData(TStoreOwner &owner, const TTableDef &def)
    : Owner(owner), TableSuffix(def.Suffix), FieldDefs(def.FieldDefs()), Upgrades(def.Upgrades),
      m_kind(def.Kind), m_indexTag(def.IndexTag) {}

TBaseData::~TBaseData() = default;

QString TBaseData::TableName() const {
  return Owner.UserName() + QLatin1Char(' ') + TableSuffix;
}

QString TBaseData::TableFileName() const {
  return Owner.Connection().TableFilePath(TableName());
}

QString TBaseData::IndexFileName() const {
  return QDir(Owner.Connection().Path()).filePath(TableName() + QStringLiteral(".adi"));
}

QString TBaseData::QuotedTableName() const {
  return QLatin1Char('"') + m_kind + QLatin1Char('"');
}

std::unique_ptr<TDbTable> TBaseData::OpenTable(TOpenMode mode) const {
  return std::make_unique<TDbTable>(TableFileName(), m_kind, mode);
}

void TBaseData::ShowError(TTableError error) const {
  Owner.ShowTableError(TableErrorText(error, TableName()));
}

void TBaseData::Fail(TTableError error) const {
  qCWarning(lcStore).noquote() << TableErrorText(error, TableName()).section(QLatin1Char('.'), 0, 0);
  // A window that failed already has told its user once.
  if (Owner.Failed())
    return;
  ShowError(error);
  Owner.FailAndClose();
}

void TBaseData::Fail(TTableError error, const EDatabaseError &cause) const {
  qCWarning(lcStore).noquote() << TableErrorText(error, TableName()).section(QLatin1Char('.'), 0, 0) << "-"
                               << cause.Message();
  if (Owner.Failed())
    return;
  ShowError(error);
  Owner.FailAndClose();
}

bool TBaseData::BeginLoad(const QString &progress) {
  if (Owner.Failed())
    return false;
  Owner.ShowProgress(progress);
  if (!Prepare()) {
    Owner.FailAndClose();
    return false;
  }
  return true;
}

bool TBaseData::BeginSave(const QString &progress) {
  if (Owner.Failed())
    return false;
  Owner.ShowProgress(progress);
  return true;
}

// "Delete the index file": the index goes, even when its pages are damaged; a table that cannot
// be mended this way keeps its troubles for the checks that follow. Only damage leads to the
// copy that mends: a lock held elsewhere leaves the file alone.
void TBaseData::DropIndexQuietly() const {
  if (m_indexTag.isEmpty())
    return;
  try {
    OpenTable()->DropIndex(m_indexTag);
    return;
  } catch (const EDatabaseError &error) {
    if (!error.IsDamage())
      return;
  }
  try {
    TDbTable::RemoveDamagedIndex(TableFileName(), m_kind, m_indexTag);
  } catch (const EDatabaseError &) {
  }
}

bool TBaseData::Prepare() {
  // A table that failed once stays failed while the window lives: it is not tried again, and
  // nobody is told it is ready.
  if (Prepared)
    return m_prepareResult;
  bool result = true;
  // A user name that would lead outside the data folder names no table.
  if (!IsPlainTableName(TableName())) {
    ShowError(TTableError::Open);
    Prepared = true;
    m_prepareResult = false;
    return false;
  }
  if (!QFileInfo::exists(TableFileName()) && !CreateTable()) {
    ShowError(TTableError::Open);
    result = false;
  }
  if (result && !VerifyTable()) {
    ShowError(TTableError::Open);
    result = false;
  }
  if (result && !UpgradeTable()) {
    ShowError(TTableError::Open);
    result = false;
  }
  Prepared = true;
  m_prepareResult = result;
  return result;
}

bool TBaseData::CreateTable() {
  try {
    TDbTable::Create(TableFileName(), m_kind, FieldDefs);
    return true;
  } catch (const EDatabaseError &) {
    return false;
  }
}

bool TBaseData::VerifyTable() {
  // A damaged index is the one fault the table can mend by itself: drop it and build it anew.
  // Anything but damage (a lock held elsewhere, a file that cannot be opened) is left alone.
  bool damaged = false;
  try {
    OpenTable()->CheckIndexes();
  } catch (const EDatabaseError &error) {
    if (!error.IsDamage())
      return false;
    damaged = true;
    DropIndexQuietly();
  }
  if (!EnsureIndex()) {
    ShowError(TTableError::Index);
    return false;
  }
  try {
    auto table = OpenTable();
    if (damaged)
      table->Verify();
    return true;
  } catch (const EDatabaseError &) {
    return false;
  }
}

bool TBaseData::RepairIndex() {
  if (m_indexTag.isEmpty())
    return false;
  qCWarning(lcStore).noquote() << "Rebuilding the index of" << TableFileName();
  DropIndexQuietly();
  if (!EnsureIndex())
    return false;
  try {
    OpenTable()->Verify();
    return true;
  } catch (const EDatabaseError &) {
    return false;
  }
}

bool TBaseData::EnsureIndex() {
  if (!m_indexTag.isEmpty()) {
    try {
      if (OpenTable()->IndexExists(m_indexTag))
        return true;
    } catch (const EDatabaseError &error) {
      // Damaged: go on as if the index were missing; building it will tell. Busy or unopenable:
      // nothing may be removed or built now.
      if (!error.IsDamage())
        return false;
    }
  }
  // The unique index can only be built once no key repeats.
  RemoveDuplicates();
  if (m_indexTag.isEmpty())
    return true;
  try {
    OpenTable()->CreateUniqueIndex(m_indexTag, m_indexTag);
    return true;
  } catch (const EDatabaseError &) {
    return false;
  }
}

bool TBaseData::UpgradeTable() {
  for (const QString &fragment : std::as_const(Upgrades)) {
    // Each fragment adds its columns and, when it brings Modified, stamps every existing row, all
    // in one transaction: an interrupted upgrade leaves the table as it was and runs again.
    // Every column of a fragment is looked up, not only its first: a table that gained one
    // column of a step and not the other is mended too.
    try {
      auto table = OpenTable();
      const QStringList present = table->Columns();
      QString missing;
      bool addsModified = false;
      for (const TFieldDef &field : ParseFieldDefs(fragment)) {
        if (present.contains(field.Name, Qt::CaseInsensitive))
          continue;
        missing +=
            QStringLiteral("%1,%2,%3,%4;").arg(field.Name, field.Type).arg(field.Length).arg(field.Decimals);
        addsModified = addsModified || field.Name == QLatin1String("Modified");
      }
      if (missing.isEmpty())
        continue;
      TDbTransaction transaction(*table);
      table->AddFields(missing);
      if (addsModified)
        table->Exec(QStringLiteral("UPDATE %1 SET \"Modified\" = ?1").arg(table->QuotedName()), {Now()});
      transaction.Commit();
    } catch (const EDatabaseError &) {
      return false;
    }
  }
  return true;
}

bool TBaseData::CompactTable() {
  // Exclusive use first: while anyone else holds the table nothing is dropped or packed.
  try {
    auto table = OpenTable(TOpenMode::Exclusive);
    if (!m_indexTag.isEmpty())
      table->DropIndex(m_indexTag);
    table->Pack();
    return true;
  } catch (const EDatabaseError &error) {
    if (!error.IsDamage())
      return false;
  }
  // An index too damaged to drop: mended by the copy, then packed.
  DropIndexQuietly();
  try {
    OpenTable(TOpenMode::Exclusive)->Pack();
    return true;
  } catch (const EDatabaseError &) {
    return false;
  }
}
