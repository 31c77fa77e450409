#include "ConfigClass.h"

#include "Clock.h"

TConfig Config;

TConfig::TConfig() { SetDefaults(); }

void TConfig::SetDefaults() {
  LargerFont = false;
  ShowWallpaper = true;
  MaximizeUsers = false;
  AllowEditFuture = false;
  ShowPartialHour = false;
  OnlyShowTotals = false;
  ShowDeleted = false;
  AltWeekStart = false;
  ShowToolbar = true;
  ShowUserPanel = true;
  SmallUserIcons = false;
  ShowStudyReports = false;
  OldServiceReports = false;
  ReportTextColor = 0xFF0000;
  DataFolder.clear();
  MaxMonthIndex = (Today().year() + 5 - 1970) * 12 + 11;
}
