#include "ShutdownSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket pair between the handler and the event loop, and the handlers it replaced. A signal
// handler can reach only plain globals.
int g_fds[2] = {-1, -1};
struct sigaction g_oldTerm;
struct sigaction g_oldInt;

extern "C" void OnShutdownSignal(int number) {
  const int saved = errno;
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t written = ::write(g_fds[0], &byte, 1);
  errno = saved;
}

} // namespace

TShutdownSignals::TShutdownSignals(QObject *parent) : QObject(parent) {
  if (g_fds[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0)
    return;
  // The handler must never block, even should a storm of signals fill the pair.
  ::fcntl(g_fds[0], F_SETFL, ::fcntl(g_fds[0], F_GETFL) | O_NONBLOCK);
  m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    if (::read(g_fds[1], &byte, 1) != 1)
      return;
    // One request is enough; another signal now takes the ordinary way.
    Restore();
    emit shutdownRequested(static_cast<unsigned char>(byte));
  });
  struct sigaction action = {};
  action.sa_handler = OnShutdownSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  m_installed =
      ::sigaction(SIGTERM, &action, &g_oldTerm) == 0 && ::sigaction(SIGINT, &action, &g_oldInt) == 0;
}

TShutdownSignals::~TShutdownSignals() {
  Restore();
  if (m_notifier) { // this object made the socket pair
    delete m_notifier;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
  }
}

void TShutdownSignals::Restore() {
  if (!m_installed)
    return;
  m_installed = false;
  ::sigaction(SIGTERM, &g_oldTerm, nullptr);
  ::sigaction(SIGINT, &g_oldInt, nullptr);
}

#else

TShutdownSignals::TShutdownSignals(QObject *parent) : QObject(parent) {}
TShutdownSignals::~TShutdownSignals() = default;
void TShutdownSignals::Restore() {}

#endif
