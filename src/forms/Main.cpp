#include "Main.h"

Tfrm_Main::Tfrm_Main(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frm_Main"));
  setWindowTitle(QStringLiteral("Tallyvane"));
  resize(800, 600);
}
