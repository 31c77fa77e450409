#include "Main.h"

#include "CrashReporter.h"
#include "SingleInstance.h"

#include <QDir>
#include <QSettings>

int main(int argc, char *argv[]) {
  TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallyvane"));
  QApplication::setOrganizationName(QString());
  QApplication::setApplicationDisplayName(QStringLiteral("Tallyvane"));
  QApplication::setQuitOnLastWindowClosed(true);
  InstallTerminateHandler();

  // A second copy hands over to the first and shows nothing.
  TSingleInstance instance;
  if (!instance.Start()) {
    instance.SendRestore();
    return 0;
  }

  // The blank report forms, beside the program or in the installation's share folder.
  const QString programFolder = QCoreApplication::applicationDirPath();
  RegisterPictureLibrary({programFolder, QDir(programFolder).filePath(QStringLiteral("../share/tallyvane"))});

  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QString(), QStringLiteral("Tallyvane"));
  TStartOptions options;
  options.arguments = QCoreApplication::arguments().mid(1);
  options.settings = &settings;

  TFreezeWatchdog watchdog;
  Tfrm_Main window;
  QObject::connect(&instance, &TSingleInstance::restoreRequested, &window, &Tfrm_Main::RestoreInstance);
  if (!window.StartUp(options))
    return 1;
  return QApplication::exec();
}
