/*
 * Helpers for program start: reading switches from the command line, sizing and centring the first
 * main window in a work area, and snapping a window position onto nearby area edges. Each one maps
 * its inputs to a value and touches no window or setting.
 */
#include "StartOptions.h"

#include <cmath>
#include <cstdlib>

TSwitches ParseSwitches(const QStringList &arguments) {
  TSwitches switches;
  for (const QString &argument : arguments) {
    // Arguments shorter than two characters or not starting with '-' or '/' are skipped; unknown
    // names are ignored, and a repeated switch is harmless.
    if (argument.size() < 2 || (argument[0] != QLatin1Char('-') && argument[0] != QLatin1Char('/')))
      continue;
    const QString name = argument.mid(1).toUpper();
    if (name == QLatin1String("NODEL"))
      switches.noDelete = true;
    else if (name == QLatin1String("NOPASS"))
      switches.noPassword = true;
  }
  return switches;
}

TStartPlacement ComputeStartPlacement(const QSize &workArea, const QSize &minimum) {
  // nearbyint rounds a half to the even neighbour in the default rounding mode.
  int height = static_cast<int>(std::nearbyint(workArea.height() * 0.85));
  // Example: a 1920 × 1040 work area gives 1632 × 884.
  int width = static_cast<int>(std::nearbyint(workArea.width() * 0.85));
  QSize lowered = minimum;
  if (height < minimum.height()) {
    height = workArea.height();
    lowered.setHeight(workArea.height());
  }
  if (width < minimum.width()) {
    width = workArea.width();
    lowered.setWidth(workArea.width());
  }
  // In that example left = (1920 − 1632) / 2 = 144 and top = (1040 − 884) / 2 = 78; the rectangle
  // is relative to the work area's origin.
  const int top = (workArea.height() - height) / 2;
  const int left = (workArea.width() - width) / 2;
  return {QRect(left, top, width, height), lowered};
}

QPoint SnapToEdges(const QRect &frame, const QRect &area, int distance) {
  QPoint pos = frame.topLeft();
  // The left edge is tested first, so when both side edges are near, the left one wins; top wins
  // over bottom the same way.
  if (std::abs(frame.left() - area.left()) <= distance)
    pos.setX(area.left());
  else if (std::abs(frame.right() - area.right()) <= distance)
    pos.setX(area.right() - frame.width() + 1);
  if (std::abs(frame.top() - area.top()) <= distance)
    pos.setY(area.top());
  else if (std::abs(frame.bottom() - area.bottom()) <= distance)
    pos.setY(area.bottom() - frame.height() + 1);
  return pos;
}
