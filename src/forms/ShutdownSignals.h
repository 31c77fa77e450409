#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a logout without a session manager, `kill`, Ctrl+C in a terminal)
// into a Qt signal on the user-interface thread, so the program can end in order: save what was
// typed, then close as usual. The signal handler only writes the signal's number into a socket
// pair; a socket notifier reads it in the event loop. After the first request the previous
// handlers are back, so a second signal ends the program the ordinary way if the first one could
// not. One object at a time; elsewhere than on Unix it does nothing.
class TShutdownSignals : public QObject {
  Q_OBJECT
public:
  explicit TShutdownSignals(QObject *parent = nullptr);
  ~TShutdownSignals() override;
  TShutdownSignals(const TShutdownSignals &) = delete;
  TShutdownSignals &operator=(const TShutdownSignals &) = delete;

  // Whether the handlers are in place.
  bool Installed() const { return m_installed; }

signals:
  void shutdownRequested(int signalNumber);

private:
  void Restore();

  QSocketNotifier *m_notifier = nullptr;
  bool m_installed = false;
};
