#pragma once

// The program's log: one category per area, and a recorder that keeps the latest lines so a crash
// report can show what led up to it. Nothing is written to a file of its own.

#include <QLoggingCategory>
#include <QStringList>

// "tallyvane.store": the record store's engine failures, each with the engine's own message.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
// "tallyvane.backup": writing, testing and extracting archives.
Q_DECLARE_LOGGING_CATEGORY(lcBackup)

// How many lines the recorder keeps.
constexpr int RecentLogLineCount = 200;

// Installs a message handler that keeps the latest lines and passes every message on to the
// handler that was in place before. Installing it again changes nothing.
void InstallLogRecorder();

// The lines kept so far, oldest first: "hh:mm:ss.zzz type category: message".
QStringList RecentLogLines();
