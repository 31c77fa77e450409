#pragma once

#include <QMainWindow>

// The program's frame window. It grows into the MDI frame with menus, toolbar and user panel.
class Tfrm_Main : public QMainWindow {
  Q_OBJECT
public:
  explicit Tfrm_Main(QWidget *parent = nullptr);
};
