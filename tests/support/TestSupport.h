#pragma once

#include "ConfigClass.h"

#include <QByteArray>
#include <QLocale>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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

// The program's settings object for one scope: every default, the data folder given (a test's
// temporary folder), and afterwards the values from before and no apply handler.
class TConfigOverride {
public:
  explicit TConfigOverride(const QString &dataFolder = QString());
  ~TConfigOverride();
  TConfigOverride(const TConfigOverride &) = delete;
  TConfigOverride &operator=(const TConfigOverride &) = delete;

private:
  TConfig m_saved;
};

// HOME and XDG_CONFIG_HOME inside a temporary folder for one scope, so nothing reaches the real
// home folder (the backups folder, the settings file).
class THomeOverride {
public:
  THomeOverride();
  ~THomeOverride();
  THomeOverride(const THomeOverride &) = delete;
  THomeOverride &operator=(const THomeOverride &) = delete;
  QString path() const { return m_folder.path(); }
  QString file(const QString &name) const { return m_folder.file(name); }

private:
  TTempFolder m_folder;
  QByteArray m_oldHome;
  QByteArray m_oldXdgConfig;
};

// A child of `root` found by its object name (every control has the name the program gives it);
// a missing one fails the test and gives nullptr.
template <class T> T *Named(const QObject *root, const QString &name) {
  T *child = root ? root->findChild<T *>(name) : nullptr;
  if (!child)
    ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named " << name.toStdString();
  return child;
}
template <class T> T *Named(const QObject *root, const char *name) {
  return Named<T>(root, QString::fromLatin1(name));
}

// Writes bytes to a file, creating folders as needed; returns false on failure.
bool WriteTestFile(const QString &path, const QByteArray &bytes);
QByteArray ReadTestFile(const QString &path);
