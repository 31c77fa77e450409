#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QSettings;

// How the program was started: the command line (without the program itself), the settings
// store and the folder older versions kept their data in.
struct TStartOptions {
  QStringList arguments;
  QSettings *settings = nullptr;
  QString legacyFolder; // empty: the "Data" folder beside the executable
};

// The command-line switches NODEL and NOPASS, written with "-" or "/" in any case.
struct TSwitches {
  bool noDelete = false;
  bool noPassword = false;
};
TSwitches ParseSwitches(const QStringList &arguments);

// The first placement of the main window: 85 % of its monitor's work area each way (rounded
// half to even), centred on the work area's size. A size below the minimum takes the whole work
// area, and the minimum is lowered to it.
struct TStartPlacement {
  QRect bounds;
  QSize minimum;
};
TStartPlacement ComputeStartPlacement(const QSize &workArea, const QSize &minimum);

// Where a window at `frame` settles when an edge lies within `distance` pixels of an edge of
// `area`: that edge moves onto the area's edge.
QPoint SnapToEdges(const QRect &frame, const QRect &area, int distance);
