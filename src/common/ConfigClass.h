#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QSettings;

// The program's preferences. One object lives in the global `Config` for the whole run; every
// part of the program reads its fields directly. Changes reach the settings store only at exit.
class TConfig {
public:
  TConfig();

  void SetDefaults();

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
  qint32 MaxMonthIndex;    // December five years after this year, as a month index
};

// The one settings object of the program.
extern TConfig Config;
