#include "Folders.h"

#include "Clock.h"
#include "ConfigClass.h"
#include "General.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// File names compare the way the file system compares them, so that a user's files are the
// ones the system would open under that user's table paths.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

const QString UserTableSuffix = QStringLiteral(" (User).adt");

// The four tables of a user, the User table last: a user exists exactly while it does.
constexpr const char *UserTables[] = {"Days", "Months", "Studies", "User"};

QStringList FolderFiles(const QString &folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString TableFileName(const QString &name, const QString &table) {
  return name + QStringLiteral(" (") + table + QStringLiteral(").adt");
}
QString TableFileName(const QString &name, const char *table) {
  return TableFileName(name, QLatin1String(table));
}
QString TablePath(const QString &folder, const QString &name, const QString &table) {
  return folder + QLatin1Char('/') + TableFileName(name, table);
}

// A name as it came from the folder's listing can only name files inside the folder: not empty,
// no folder separator, no NUL. It is taken exactly as given; blanks at its ends belong to it.
bool IsFolderName(const QString &name) {
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
    return false;
#ifdef Q_OS_WIN
  if (name.contains(QLatin1Char('\\')))
    return false;
#endif
  return true;
}

// The tables of one user in a folder, by their exact file names: "<name> (Days).adt" and the
// other three that exist as files. Never a pattern or a prefix, so the user "Ann" reaches
// neither "Ann (2)" nor " Ann".
QStringList UserFiles(const QString &folder, const QString &name) {
  QStringList files;
  if (!IsFolderName(name))
    return files;
  for (const char *table : UserTables) {
    const QString file = TableFileName(name, table);
    if (QFileInfo(folder + QLatin1Char('/') + file).isFile())
      files << file;
  }
  return files;
}

// Whether anything at all is at the path, a dangling link included: nothing may be replaced.
bool EntryExists(const QString &path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// Makes the folder's entries durable, so a marker is on the disk before the moves it guards and
// the moves before the marker goes.
void SyncFolder(const QString &folder) {
#ifndef Q_OS_WIN
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  Q_UNUSED(folder);
#endif
}

// Gives a file a new name in the same folder in one step, or not at all: never onto a name that
// is taken, never by copying (QFile::rename falls back to a copy, which a crash can leave half
// done or doubled).
bool MoveFileAtomically(const QString &from, const QString &to) {
#ifdef Q_OS_WIN
  // Without MOVEFILE_REPLACE_EXISTING a taken name is refused.
  return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                     reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), 0) != 0;
#else
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
    return true;
  // A file system without the no-replace flag gets a check and a plain rename: the program is
  // the only one at work in its data folder.
  if (errno != EINVAL && errno != ENOSYS)
    return false;
#endif
  if (EntryExists(to))
    return false;
  return ::rename(source.constData(), target.constData()) == 0;
#endif
}

// Renaming a user moves its tables from one name to the other; deleting it moves them out of
// existence. The move is written down in a marker file before the first table moves and removed
// after the last, so that a move a crash cut short is finished at the next start; a rename that
// fails is turned round (the marker rewritten the other way) and so undone, also across a crash.
struct TTableMove {
  QString From;
  QString To;         // empty: the tables are deleted
  QStringList Tables; // the kinds that move, in the order they move
  bool Deletes() const { return To.isEmpty(); }
};

QString MarkerPath(const QString &folder) {
  return folder + QLatin1Char('/') + QLatin1String(UserChangeMarkerFileName);
}

bool WriteMoveMarker(const QString &folder, const TTableMove &move) {
  QJsonObject object;
  object.insert(QStringLiteral("from"), move.From);
  if (!move.Deletes())
    object.insert(QStringLiteral("to"), move.To);
  object.insert(QStringLiteral("tables"), QJsonArray::fromStringList(move.Tables));
  QSaveFile file(MarkerPath(folder));
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(QJsonDocument(object).toJson());
  if (!file.commit())
    return false;
  SyncFolder(folder);
  return true;
}

// The move a marker describes; false when it is not one this program wrote.
bool ReadMoveMarker(const QString &folder, TTableMove &move) {
  QFile file(MarkerPath(folder));
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
  move.From = object.value(QStringLiteral("from")).toString();
  move.To = object.value(QStringLiteral("to")).toString();
  if (object.contains(QStringLiteral("to")) && move.To.isEmpty())
    return false; // a delete names no target at all
  move.Tables.clear();
  for (const QJsonValue &table : object.value(QStringLiteral("tables")).toArray())
    move.Tables << table.toString();
  if (!IsFolderName(move.From) || (!move.Deletes() && !IsFolderName(move.To)) || move.From == move.To ||
      move.Tables.isEmpty())
    return false;
  for (const QString &table : std::as_const(move.Tables)) {
    const auto known = std::find_if(std::begin(UserTables), std::end(UserTables),
                                    [&table](const char *kind) { return table == QLatin1String(kind); });
    if (known == std::end(UserTables) || move.Tables.count(table) != 1)
      return false;
  }
  return true;
}

bool RemoveMarker(const QString &folder) {
  if (!QFile::remove(MarkerPath(folder)) && QFileInfo::exists(MarkerPath(folder)))
    return false;
  SyncFolder(folder);
  return true;
}

enum class TMoveOutcome {
  Done,   // every table is under the new name (or gone), the marker gone
  Undone, // a move failed and every table is back under the old name, the marker gone
  Stuck,  // neither could be reached; the marker stays for the next start
};

// Moves the tables still under the old name; a table already under the new one moved before a
// crash. On a failure a rename turns round; a delete cannot, and is tried again at the next start.
TMoveOutcome CompleteMove(const QString &folder, const TTableMove &move, bool turnedRound = false) {
  for (const QString &table : move.Tables) {
    const QString from = TablePath(folder, move.From, table);
    if (!EntryExists(from))
      continue; // moved before a crash (or gone, and then nothing can bring it back)
    if (move.Deletes() ? QFile::remove(from) : MoveFileAtomically(from, TablePath(folder, move.To, table)))
      continue;
    if (turnedRound || move.Deletes())
      return TMoveOutcome::Stuck;
    TTableMove back{move.To, move.From, move.Tables};
    std::reverse(back.Tables.begin(), back.Tables.end());
    if (!WriteMoveMarker(folder, back))
      return TMoveOutcome::Stuck;
    return CompleteMove(folder, back, true) == TMoveOutcome::Done ? TMoveOutcome::Undone
                                                                  : TMoveOutcome::Stuck;
  }
  SyncFolder(folder);
  return RemoveMarker(folder) ? TMoveOutcome::Done : TMoveOutcome::Stuck;
}

bool SettleMove(const QString &folder) {
  if (!QFileInfo::exists(MarkerPath(folder)))
    return true;
  TTableMove move;
  if (!ReadMoveMarker(folder, move)) {
    // Not a move of ours (or an empty file): nothing can be done with it, and it must not stop
    // every later rename.
    qWarning("Removing an unreadable marker of a user change from the data folder");
    return RemoveMarker(folder);
  }
  // A table under both names was not moved by us; nothing is moved on a guess.
  for (const QString &table : std::as_const(move.Tables)) {
    if (!move.Deletes() && EntryExists(TablePath(folder, move.From, table)) &&
        EntryExists(TablePath(folder, move.To, table))) {
      qWarning("A rename marker names tables that exist under both names; they are left as they are");
      return RemoveMarker(folder);
    }
  }
  return CompleteMove(folder, move) != TMoveOutcome::Stuck;
}

// Sorted in the locale's order without regard to case; of names differing only in case the
// first one met stays.
QStringList SortedNames(const QStringList &names) {
  QStringList result;
  QSet<QString> seen;
  for (const QString &name : names) {
    const QString key = name.toCaseFolded();
    if (seen.contains(key))
      continue;
    seen.insert(key);
    result << name;
  }
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(result.begin(), result.end(),
                   [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
  return result;
}

bool ContainsName(const QStringList &names, const QString &name) {
  return names.contains(name, Qt::CaseInsensitive);
}

// Text files of the program are in the system's 8-bit code page with CR LF line ends, as
// Notepad and the older versions of the program read them.
QByteArray EncodeText(const QString &text) {
  QStringEncoder encoder(QStringConverter::System);
  return encoder.encode(text);
}

QStringList ReadNameFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QStringDecoder decoder(QStringConverter::System);
  const QString text = decoder.decode(file.readAll());
  QStringList names;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (!line.isEmpty())
      names << line;
  }
  return names;
}

void WriteNameFile(const QString &path, const QStringList &names) {
  QString text;
  for (const QString &name : names)
    text += name + QStringLiteral("\r\n");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(EncodeText(text));
}

// The locale's long time format without a time-zone part, which a desktop clock never shows.
QString LongTimeFormat() {
  const QString format = QLocale().timeFormat(QLocale::LongFormat);
  QString result;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('\''))
      quoted = !quoted;
    if (!quoted && c == QLatin1Char('t'))
      continue;
    result += c;
  }
  // The brackets or the comma that set the zone apart go with it: "H:mm:ss (t)" and
  // "HH:mm:ss, t" end at the seconds.
  result.remove(QStringLiteral("()")).remove(QStringLiteral("[]"));
  result = result.trimmed();
  while (result.endsWith(QLatin1Char(',')))
    result = result.chopped(1).trimmed();
  return result;
}

void WriteLegacyNotice(const QString &legacyFolder, const QString &dataFolder, const QStringList &migrated) {
  const QString crlf = QStringLiteral("\r\n");
  const QString path = legacyFolder + QLatin1Char('/') + QLatin1String(LegacyNoticeFileName);
  QFile file(path);
  QString text;
  if (file.exists()) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
      return;
    text += QString(80, QLatin1Char('-')) + crlf;
  } else {
    if (!file.open(QIODevice::WriteOnly))
      return;
    text += QStringLiteral("Starting with Tallyvane version 5.5, active user data is no longer") + crlf;
    text += QStringLiteral("stored in this location.") + crlf;
    text += QString(80, QLatin1Char('=')) + crlf;
  }
  const QDateTime now = Now();
  const QLocale locale;
  const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                        locale.toString(now.time(), LongTimeFormat());
  text += QStringLiteral("On %1 the data files for the following users:").arg(stamp) + crlf;
  text += crlf;
  for (const QString &name : migrated)
    text += name + crlf;
  text += crlf;
  text += QStringLiteral("were migrated to the new location:") + crlf;
  text += crlf;
  text += QDir::toNativeSeparators(dataFolder) + crlf;
  file.write(EncodeText(text));
}

} // namespace

QString GetDataFolder() {
  if (!Config.DataFolder.isEmpty())
    return Config.DataFolder;
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString GetLegacyFolder() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Data");
}

QString GetBackupsFolder() {
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.endsWith(QLatin1Char('/')))
    documents += QLatin1Char('/');
  return documents + QStringLiteral("Tallyvane Backups");
}

bool CreateDataFolder() {
  const QString folder = GetDataFolder();
  if (QFileInfo(folder).isDir())
    return true;
  if (!Config.DataFolder.isEmpty())
    return QDir().mkdir(folder);
  return QDir().mkpath(folder);
}

bool CreateBackupsFolder() {
  const QString folder = GetBackupsFolder();
  return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

bool IsValidUserName(const QString &name) {
  if (name.size() > MaxUserNameLength || name.trimmed().isEmpty())
    return false;
  return IsNameText(name);
}

QString UserTablePath(const QString &name, const QString &table) {
  return GetDataFolder() + QLatin1Char('/') + name + QStringLiteral(" (") + table + QStringLiteral(").adt");
}

QStringList GetUserNames() {
  return GetUserNames(GetDataFolder());
}

QStringList GetUserNames(const QString &folder) {
  QStringList names;
  for (const QString &file : FolderFiles(folder)) {
    if (!file.endsWith(UserTableSuffix, FileNameCase))
      continue;
    const QString name = file.chopped(UserTableSuffix.size());
    if (!name.isEmpty())
      names << name;
  }
  return SortedNames(names);
}

bool UserExists(const QString &name) {
  return ContainsName(GetUserNames(), name);
}

TRenameUserResult RenameUserFiles(const QString &oldName, const QString &newName) {
  if (!IsFolderName(oldName) || !IsValidUserName(newName) || newName != newName.trimmed() ||
      oldName.compare(newName, Qt::CaseInsensitive) == 0)
    return TRenameUserResult::InvalidName;
  const QString folder = GetDataFolder();
  // A rename left unfinished by a crash is settled first, so two never mix.
  if (!SettleMove(folder))
    return TRenameUserResult::Pending;

  TTableMove move{oldName, newName, {}};
  for (const QString &file : UserFiles(folder, oldName))
    move.Tables << file.mid(oldName.size() + 2).chopped(5); // "Ann (Days).adt" gives "Days"
  if (!move.Tables.contains(QLatin1String("User")))
    return TRenameUserResult::NoSuchUser;
  // Every target first: any table of the new name, even one without a user, would give the
  // user a stale table and leave its own behind.
  for (const char *table : UserTables) {
    if (EntryExists(TablePath(folder, newName, QLatin1String(table))))
      return TRenameUserResult::NameTaken;
  }
  // Users are told apart without regard to case, also where file names are not.
  if (ContainsName(GetUserNames(folder), newName))
    return TRenameUserResult::NameTaken;

  if (!WriteMoveMarker(folder, move))
    return TRenameUserResult::Failed;
  switch (CompleteMove(folder, move)) {
  case TMoveOutcome::Done:
    return TRenameUserResult::Renamed;
  case TMoveOutcome::Undone:
    return TRenameUserResult::Failed;
  case TMoveOutcome::Stuck:
    break;
  }
  return TRenameUserResult::Pending;
}

QString RenameUserMessage(TRenameUserResult result, const QString &newName) {
  switch (result) {
  case TRenameUserResult::Renamed:
    return {};
  case TRenameUserResult::InvalidName:
    return QCoreApplication::translate("Folders",
                                       "Unable to rename the user; the new name is not a valid user name.");
  case TRenameUserResult::NoSuchUser:
    return QCoreApplication::translate("Folders",
                                       "Unable to rename the user; its data files could not be found.");
  case TRenameUserResult::NameTaken:
    return QCoreApplication::translate(
               "Folders", "Unable to rename the user; the data folder already holds a user or data "
                          "files named \"%1\". You must use a unique name for each user.")
        .arg(newName);
  case TRenameUserResult::Failed:
    return QCoreApplication::translate(
        "Folders", "Unable to rename the user's data files. The user was left unchanged.");
  case TRenameUserResult::Pending:
    return QCoreApplication::translate("Folders",
                                       "Unable to rename the user's data files. The rename will be "
                                       "completed or undone when Tallyvane is next started.");
  }
  return {};
}

bool RecoverInterruptedRename() {
  return SettleMove(GetDataFolder());
}

bool DeleteUserFiles(const QString &name) {
  if (!IsFolderName(name))
    return false;
  const QString folder = GetDataFolder();
  if (!SettleMove(folder))
    return false;
  TTableMove move{name, QString(), {}};
  for (const QString &file : UserFiles(folder, name))
    move.Tables << file.mid(name.size() + 2).chopped(5);
  if (move.Tables.isEmpty())
    return true;
  // The User table first: from then on the user is gone, and whatever a crash leaves of the
  // others is deleted at the next start.
  std::reverse(move.Tables.begin(), move.Tables.end());
  return WriteMoveMarker(folder, move) && CompleteMove(folder, move) == TMoveOutcome::Done;
}

bool UserFilesMissing(const QString &name) {
  // The index and memo text live inside each table file, so a complete set is the four tables.
  if (!QFileInfo::exists(UserTablePath(name, QStringLiteral("User"))))
    return false;
  for (const char *table : {"Days", "Months", "Studies"}) {
    if (!QFileInfo::exists(UserTablePath(name, QLatin1String(table))))
      return true;
  }
  return false;
}

bool IsRemoteSession() {
#ifdef Q_OS_WIN
  return GetSystemMetrics(SM_REMOTESESSION) != 0;
#else
  // Elsewhere a remote display is an ordinary display; the tables are local files either way.
  return false;
#endif
}

bool MigrateLegacyData(const QString &legacyFolder) {
  if (!Config.DataFolder.isEmpty() || !QFileInfo(legacyFolder).isDir())
    return false;
  const QString dataFolder = GetDataFolder();
  const QString migratedPath = legacyFolder + QLatin1Char('/') + QLatin1String(MigratedFileName);

  const QStringList current = GetUserNames(dataFolder);
  const QStringList done = SortedNames(ReadNameFile(migratedPath));
  QStringList toCopy;
  for (const QString &name : GetUserNames(legacyFolder)) {
    // A user of the same name in the new location is never overwritten, and one handled
    // before (and maybe deleted since) is not brought back.
    if (!ContainsName(done, name) && !ContainsName(current, name))
      toCopy << name;
  }

  for (const QString &name : toCopy) {
    for (const QString &file : UserFiles(legacyFolder, name)) {
      const QString target = dataFolder + QLatin1Char('/') + file;
      QFile::remove(target);
      QFile::copy(legacyFolder + QLatin1Char('/') + file, target);
    }
  }
  if (!toCopy.isEmpty())
    WriteLegacyNotice(legacyFolder, dataFolder, toCopy);

  WriteNameFile(migratedPath, SortedNames(done + current + toCopy));
  return !toCopy.isEmpty();
}

void DeleteLegacyData(const QString &legacyFolder) {
  if (!QFileInfo(legacyFolder).isDir())
    return;
  QDir(legacyFolder).removeRecursively();
}
