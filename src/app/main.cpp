#include "Main.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallyvane"));
  Tfrm_Main window;
  window.show();
  return QApplication::exec();
}
