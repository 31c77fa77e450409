#pragma once

#include <QLocale>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A temporary folder that is removed with the test.
class TTempFolder {
public:
  TTempFolder();
  QString path() const { return m_dir.path(); }
  QString file(const QString &name) const { return m_dir.filePath(name); }

private:
  QTemporaryDir m_dir;
};

// Settings in an INI file inside a temporary folder, never the user's real settings.
class TTempSettings {
public:
  TTempSettings();
  QSettings &settings() { return *m_settings; }
  QString fileName() const { return m_settings->fileName(); }
  // A fresh QSettings on the same file, to see what was really written.
  std::unique_ptr<QSettings> reopen() const;

private:
  TTempFolder m_folder;
  std::unique_ptr<QSettings> m_settings;
};

// Sets the default locale for a scope and restores the previous one.
class TLocaleOverride {
public:
  explicit TLocaleOverride(const QLocale &locale);
  ~TLocaleOverride();
  TLocaleOverride(const TLocaleOverride &) = delete;
  TLocaleOverride &operator=(const TLocaleOverride &) = delete;

private:
  QLocale m_previous;
};

// Writes bytes to a file, creating folders as needed; returns false on failure.
bool WriteTestFile(const QString &path, const QByteArray &bytes);
QByteArray ReadTestFile(const QString &path);
