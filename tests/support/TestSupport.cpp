/*
 * Test helpers that give each test its own temporary folder, settings file, default locale,
 * program settings and home folder. Each override saves the old state in its constructor and
 * restores it in its destructor. Plain helpers write and read whole files.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TTempFolder::TTempFolder() {
  // The folder and its contents are removed when the object is destroyed.
  m_dir.setAutoRemove(true);
}

TTempSettings::TTempSettings()
    : m_settings(
          std::make_unique<QSettings>(m_folder.file(QStringLiteral("settings.ini")), QSettings::IniFormat)) {}

std::unique_ptr<QSettings> TTempSettings::reopen() const {
  // Flushes pending writes, so the fresh object reads what was really written.
  m_settings->sync();
  return std::make_unique<QSettings>(m_settings->fileName(), QSettings::IniFormat);
}

TLocaleOverride::TLocaleOverride(const QLocale &locale) : m_previous(QLocale()) {
  QLocale::setDefault(locale);
}

TLocaleOverride::~TLocaleOverride() {
  QLocale::setDefault(m_previous);
}

TConfigOverride::TConfigOverride(const QString &dataFolder) : m_saved(Config) {
  Config.SetDefaults();
  Config.DataFolder = dataFolder;
}

TConfigOverride::~TConfigOverride() {
  Config = m_saved;
  // Also clears any apply handler set during the scope.
  Config.SetApplyHandler({});
}

THomeOverride::THomeOverride() : m_oldHome(qgetenv("HOME")), m_oldXdgConfig(qgetenv("XDG_CONFIG_HOME")) {
  qputenv("HOME", m_folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", m_folder.file(QStringLiteral(".config")).toUtf8());
}

THomeOverride::~THomeOverride() {
  qputenv("HOME", m_oldHome);
  // An unset variable reads back as empty, so it is removed rather than set to an empty value.
  if (m_oldXdgConfig.isEmpty())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", m_oldXdgConfig);
}

bool WriteTestFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  // A short write counts as a failure.
  return f.write(bytes) == bytes.size();
}

QByteArray ReadTestFile(const QString &path) {
  QFile f(path);
  // A file that cannot be opened reads as empty.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
