/*
 * Keeps the latest log messages in memory while still passing every message on. InstallLogRecorder
 * makes RecordMessage Qt's message handler and keeps the handler it replaced. Each message becomes
 * a timestamped line in a shared queue, guarded by one mutex and trimmed to RecentLogLineCount. It
 * then goes to that earlier handler, or to stderr when there is none. RecentLogLines copies the
 * queue under the same lock.
 */
#include "Log.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>
#include <deque>

Q_LOGGING_CATEGORY(lcStore, "tallyvane.store")
Q_LOGGING_CATEGORY(lcBackup, "tallyvane.backup")

namespace {

// Messages arrive from any thread; the lines and the handler that came before ours are shared.
struct TRecorder {
  QMutex Mutex;
  std::deque<QString> Lines;
  QtMessageHandler Previous = nullptr;
  bool Installed = false;
};

TRecorder &Recorder() {
  // A function-local static is built on first use, so any handler call finds it ready.
  static TRecorder recorder;
  return recorder;
}

QString TypeName(QtMsgType type) {
  switch (type) {
  case QtDebugMsg:
    return QStringLiteral("debug");
  case QtInfoMsg:
    return QStringLiteral("info");
  case QtWarningMsg:
    return QStringLiteral("warning");
  case QtCriticalMsg:
    return QStringLiteral("critical");
  case QtFatalMsg:
    return QStringLiteral("fatal");
  }
  return QString();
}

void RecordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  const QString category = context.category ? QString::fromUtf8(context.category) : QString();
  QString line = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char(' ') +
                 TypeName(type);
  if (!category.isEmpty() && category != QLatin1String("default"))
    line += QLatin1Char(' ') + category;
  line += QStringLiteral(": ") + message;

  QtMessageHandler previous = nullptr;
  {
    TRecorder &recorder = Recorder();
    QMutexLocker lock(&recorder.Mutex);
    recorder.Lines.push_back(line);
    // The oldest lines go first, so at most RecentLogLineCount remain.
    while (recorder.Lines.size() > size_t(RecentLogLineCount))
      recorder.Lines.pop_front();
    previous = recorder.Previous;
  }
  // This is called after the lock is released, so a handler that logs again does not wait on the
  // mutex it already holds.
  if (previous) {
    previous(type, context, message);
  } else {
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
  }
}

} // namespace

void InstallLogRecorder() {
  TRecorder &recorder = Recorder();
  {
    QMutexLocker lock(&recorder.Mutex);
    // Installed is set before installing, so a second call never makes RecordMessage its own
    // previous handler, which would recurse without end.
    if (recorder.Installed)
      return;
    recorder.Installed = true;
  }
  QtMessageHandler previous = qInstallMessageHandler(RecordMessage);
  QMutexLocker lock(&recorder.Mutex);
  // Until this runs, Previous is null and messages go to stderr.
  recorder.Previous = previous;
}

QStringList RecentLogLines() {
  TRecorder &recorder = Recorder();
  QMutexLocker lock(&recorder.Mutex);
  return QStringList(recorder.Lines.begin(), recorder.Lines.end());
}
