#include "Folders.h"

#include "Clock.h"
#include "ConfigClass.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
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

QString TableFileName(const QString &name, const char *table) {
  return name + QStringLiteral(" (") + QLatin1String(table) + QStringLiteral(").adt");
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

bool IsUserNameChar(QChar c) {
  const char16_t u = c.unicode();
  return u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
         (u >= 0xC0 && u <= 0xFF);
}

bool IsValidUserName(const QString &name) {
  if (name.size() > MaxUserNameLength || name.trimmed().isEmpty())
    return false;
  return std::all_of(name.cbegin(), name.cend(), IsUserNameChar);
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

bool RenameUserFiles(const QString &oldName, const QString &newName) {
  if (!IsFolderName(oldName) || !IsValidUserName(newName) || newName != newName.trimmed() ||
      oldName.compare(newName, Qt::CaseInsensitive) == 0)
    return false;
  const QString folder = GetDataFolder();
  // Any table of the new name, even one without a user, would give the user a stale table and
  // leave its own behind.
  if (!UserFiles(folder, newName).isEmpty())
    return false;
  QDir dir(folder);
  for (const QString &file : UserFiles(folder, oldName))
    dir.rename(file, newName + file.mid(oldName.size()));
  return true;
}

bool DeleteUserFiles(const QString &name) {
  if (!IsFolderName(name))
    return false;
  const QString folder = GetDataFolder();
  QDir dir(folder);
  // The User table first: from then on the user is gone, and a second delete takes what a
  // failure or a crash left of its other tables.
  QStringList files = UserFiles(folder, name);
  std::reverse(files.begin(), files.end());
  for (const QString &file : files)
    dir.remove(file);
  return true;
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
