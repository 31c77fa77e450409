#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// Keeps a second copy of the program from running for the same person. The first copy holds a
// lock file in the per-user runtime folder and listens on a local socket named per user; a
// second copy fails to take the lock, sends "restore" to the first and quits.
class TSingleInstance : public QObject {
  Q_OBJECT
public:
  // `key` names the lock and the socket; the program uses DefaultKey(). `lockFolder` defaults
  // to the per-user runtime folder (tests give a temporary one).
  explicit TSingleInstance(const QString &key = DefaultKey(), const QString &lockFolder = QString(),
                           QObject *parent = nullptr);
  ~TSingleInstance() override;

  // Takes the lock and starts listening. False when another copy holds it: this copy then asks
  // that one to come to the front (SendRestore) and should quit.
  bool Start();
  // Sends "restore" to the running copy; false when none answered.
  bool SendRestore(int timeoutMs = 2000);

  // Gives up the lock and stops listening, so a new copy can start (a restart).
  void Release();

  bool IsPrimary() const { return m_primary; }
  QString ServerName() const;
  static QString DefaultKey();

signals:
  // Another copy asked this one to come to the front.
  void restoreRequested();

private:
  QString m_key;
  QString m_lockFolder;
  std::unique_ptr<QLockFile> m_lock;
  QLocalServer *m_server = nullptr;
  bool m_primary = false;
};
