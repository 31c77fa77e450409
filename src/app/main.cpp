#include "Main.h"

#include "CrashReporter.h"
#include "Log.h"
#include "ShutdownSignals.h"
#include "SingleInstance.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

int main(int argc, char *argv[]) {
  TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallyvane"));
  QApplication::setOrganizationName(QString());
  QApplication::setQuitOnLastWindowClosed(true);
  InstallTerminateHandler();
  // The latest log lines go into a crash report.
  InstallLogRecorder();

  // A second copy hands over to the first and shows nothing.
  TSingleInstance instance;
  if (!instance.Start()) {
    instance.SendRestore();
    return 0;
  }

  // A restart after a crash must not find this copy still holding the lock.
  SetCrashExitHandlers(
      [&instance] {
        instance.Release();
        RestartProgram();
      },
      {});

  // The blank report forms, beside the program or in the installation's share folder.
  const QString programFolder = QCoreApplication::applicationDirPath();
  RegisterPictureLibrary({programFolder, QDir(programFolder).filePath(QStringLiteral("../share/tallyvane"))});

  // The settings of the current person, under the program's name alone: the registry key
  // Software\Tallyvane on Windows, Tallyvane.conf in the configuration folder elsewhere (an empty
  // organisation would otherwise become a folder of its own).
#ifdef Q_OS_WIN
  QSettings settings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Tallyvane"), QSettings::NativeFormat);
#else
  QSettings settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Tallyvane.conf"),
                     QSettings::NativeFormat);
#endif
  TStartOptions options;
  options.arguments = QCoreApplication::arguments().mid(1);
  options.settings = &settings;

  TFreezeWatchdog watchdog;
  Tfrm_Main window;
  QObject::connect(&instance, &TSingleInstance::restoreRequested, &window, &Tfrm_Main::RestoreInstance);
  // A logout without a session manager or a kill ends the program in order, saving what was typed.
  TShutdownSignals shutdownSignals;
  QObject::connect(&shutdownSignals, &TShutdownSignals::shutdownRequested, &window, &Tfrm_Main::ShutDown);
  if (!window.StartUp(options))
    return 1;
  return QApplication::exec();
}
