/*
 * Lets one copy of the program per key act as the primary. Start takes a lock file named after the
 * key and, once it holds the lock, listens on a local socket of the same name. A copy whose Start
 * fails calls SendRestore, which writes one "restore" line to that socket, and the primary emits
 * restoreRequested for each such line. Release drops the server and the lock so another copy can
 * start.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
// Compared against whole lines as readLine returns them, newline included.
const QByteArray RestoreMessage = QByteArrayLiteral("restore\n");
}

TSingleInstance::TSingleInstance(const QString &key, const QString &lockFolder, QObject *parent)
    : QObject(parent), m_key(key), m_lockFolder(lockFolder) {
  if (m_lockFolder.isEmpty()) {
    // Falls back to the temporary folder when no runtime location is reported.
    m_lockFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_lockFolder.isEmpty())
      m_lockFolder = QDir::tempPath();
  }
}

TSingleInstance::~TSingleInstance() {
  if (m_server)
    m_server->close();
}

QString TSingleInstance::DefaultKey() {
  // One copy per person: the user's name goes into the key, hashed so it is always a valid
  // socket and file name.
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty())
    user = qEnvironmentVariable("USERNAME");
  // Only the first 12 hex digits of the SHA-1 are kept, which keeps the name short.
  const QByteArray hash = QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  return QStringLiteral("Tallyvane-") + QString::fromLatin1(hash);
}

void TSingleInstance::Release() {
  if (m_server) {
    m_server->close();
    delete m_server;
    m_server = nullptr;
  }
  if (m_lock)
    m_lock->unlock();
  m_primary = false;
}

QString TSingleInstance::ServerName() const {
  return m_key;
}

bool TSingleInstance::Start() {
  QDir().mkpath(m_lockFolder);
  m_lock = std::make_unique<QLockFile>(QDir(m_lockFolder).filePath(m_key + QStringLiteral(".lock")));
  m_lock->setStaleLockTime(0); // held for the whole run; a dead holder's lock is taken over
  // Waits up to 100 ms; failure means another copy holds the lock.
  if (!m_lock->tryLock(100)) {
    m_primary = false;
    return false;
  }
  m_primary = true;
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left behind by a copy that crashed would block listening.
  QLocalServer::removeServer(m_key);
  m_server->listen(m_key);
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    // Drains every pending connection; each socket deletes itself once the peer disconnects.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Only complete lines are read, so a partial line stays buffered until its newline
        // arrives.
        while (socket->canReadLine()) {
          if (socket->readLine() == RestoreMessage)
            emit restoreRequested();
        }
      });
    }
  });
  return true;
}

bool TSingleInstance::SendRestore(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(m_key);
  if (!socket.waitForConnected(timeoutMs))
    return false;
  socket.write(RestoreMessage);
  // The result is whether the bytes went out within the timeout; no reply from the primary is
  // awaited.
  const bool written = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return written;
}
