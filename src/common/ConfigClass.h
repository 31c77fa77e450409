#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <functional>

class QSettings;

// What the settings need from the main window to restore and remember its placement. The main
// window implements it; tests use a fake. Rectangles are in screen coordinates.
class TWindowPlacement {
public:
  virtual ~TWindowPlacement() = default;
  virtual bool IsMaximized() const = 0;
  virtual void SetMaximized() = 0;
  // The window's frame bounds at this moment, whatever its state.
  virtual QRect Bounds() const = 0;
  virtual void SetBounds(const QRect &bounds) = 0;
  // The full bounds (not the work area) of the monitor nearest to the given window bounds.
  virtual QRect MonitorBounds(const QRect &bounds) const = 0;
};

// Moves a window onto a monitor, keeping its size. A window sticking out to the right is moved
// left until its right edge meets the monitor's; one sticking out to the left starts at the
// monitor's left edge, and that wins when the window is wider than the monitor. The same holds
// vertically with the bottom and top edges.
QRect PullOntoMonitor(const QRect &window, const QRect &monitor);

// The program's preferences. One object lives in the global `Config` for the whole run; every
// part of the program reads its fields directly. Changes reach the settings store only at exit.
class TConfig {
public:
  TConfig();

  void SetDefaults();

  // Reads the stored settings. A value that is absent, or not of the stored kind, leaves its
  // field as it is; with nothing stored at all, neither the fields nor the window are touched.
  // ShowDeleted is never read. With a window, its stored placement is restored too.
  void Load(QSettings &settings, TWindowPlacement *window = nullptr);
  // Writes every setting but DataFolder (never written, it belongs to whoever set it up) and
  // removes any stored ShowDeleted. With a window, its current placement is written too.
  void Save(QSettings &settings, const TWindowPlacement *window = nullptr) const;

  // Makes the program reflect the settings, through the handler the main window installs.
  void Apply() const;
  void SetApplyHandler(std::function<void()> handler) { m_applyHandler = std::move(handler); }

  bool LargerFont;
  bool ShowWallpaper;
  bool MaximizeUsers;
  bool AllowEditFuture;
  bool ShowPartialHour;
  bool OnlyShowTotals;
  bool ShowDeleted; // lasts only while the program runs; never stored
  bool AltWeekStart;
  bool ShowToolbar;
  bool ShowUserPanel;
  bool SmallUserIcons;
  bool ShowStudyReports;
  bool OldServiceReports;
  quint32 ReportTextColor; // red in the low byte, then green, then blue
  QString DataFolder;      // read only: set by hand or by an installer
  QString ExportFolder;    // where the last export was written; empty for none yet
  qint32 MaxMonthIndex;    // December five years after this year, as a month index

private:
  std::function<void()> m_applyHandler;
};

// The one settings object of the program.
extern TConfig Config;
