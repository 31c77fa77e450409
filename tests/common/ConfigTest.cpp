/*
 * Exercises TConfig's defaults, Load and Save against temporary settings stores, and the placing
 * of the main window through a fake TWindowPlacement. Most tests write a store, reopen it and load
 * a fresh TConfig, so a value passes only if it survives the settings file. Stored values of the
 * wrong kind are checked to leave fields alone. The window tests look at both the rectangle asked
 * of MonitorBounds and the one handed to SetBounds, and PullOntoMonitor is checked on its own
 * across two monitors.
 */
#include "Clock.h"
#include "ConfigClass.h"
#include "TestSupport.h"

#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Rectangles in failure messages as x, y, width and height rather than raw bytes.
static void PrintTo(const QRect &r, std::ostream *os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

// The main window as the settings see it: a frame on one monitor.
class TFakeWindow : public TWindowPlacement {
public:
  // Besides the window's state, the counters show whether Load touched the window at all, and
  // AskedMonitorFor keeps the rectangle it asked about.
  bool Maximized = false;
  QRect Frame{100, 100, 800, 600};
  QRect Monitor{0, 0, 1920, 1080};
  QRect AskedMonitorFor;
  int SetBoundsCalls = 0;
  int SetMaximizedCalls = 0;

  bool IsMaximized() const override { return Maximized; }
  void SetMaximized() override {
    Maximized = true;
    ++SetMaximizedCalls;
  }
  QRect Bounds() const override { return Frame; }
  void SetBounds(const QRect &bounds) override {
    Frame = bounds;
    ++SetBoundsCalls;
  }
  QRect MonitorBounds(const QRect &bounds) const override {
    // MonitorBounds is const in the interface, so the cast lets the fake record its argument.
    const_cast<TFakeWindow *>(this)->AskedMonitorFor = bounds;
    return Monitor;
  }
};

// Must stay in the order of Flags below; the per-flag round trip relies on index i naming the same
// setting in both.
const char *const BooleanKeys[] = {"LargerFont",      "ShowWallpaper",    "MaximizeUsers",
                                   "AllowEditFuture", "ShowPartialHour",  "OnlyShowTotals",
                                   "AltWeekStart",    "ShowToolbar",      "ShowUserPanel",
                                   "SmallUserIcons",  "ShowStudyReports", "OldServiceReports"};

// The stored flags of a TConfig in the order of BooleanKeys.
std::vector<bool> Flags(const TConfig &c) {
  return {c.LargerFont,      c.ShowWallpaper,  c.MaximizeUsers,    c.AllowEditFuture,
          c.ShowPartialHour, c.OnlyShowTotals, c.AltWeekStart,     c.ShowToolbar,
          c.ShowUserPanel,   c.SmallUserIcons, c.ShowStudyReports, c.OldServiceReports};
}

} // namespace

TEST(Config, DefaultsMatchTheFirstStart) {
  const TConfig config;
  EXPECT_FALSE(config.LargerFont);
  EXPECT_TRUE(config.ShowWallpaper);
  EXPECT_FALSE(config.MaximizeUsers);
  EXPECT_FALSE(config.AllowEditFuture);
  EXPECT_FALSE(config.ShowPartialHour);
  EXPECT_FALSE(config.OnlyShowTotals);
  EXPECT_FALSE(config.ShowDeleted);
  EXPECT_FALSE(config.AltWeekStart);
  EXPECT_TRUE(config.ShowToolbar);
  EXPECT_TRUE(config.ShowUserPanel);
  EXPECT_FALSE(config.SmallUserIcons);
  EXPECT_FALSE(config.ShowStudyReports);
  EXPECT_FALSE(config.OldServiceReports);
  EXPECT_EQ(config.ReportTextColor, 0xFF0000u);
  EXPECT_TRUE(config.DataFolder.isEmpty());
}

TEST(Config, MaxMonthIndexIsDecemberFiveYearsAhead) {
  for (const QDate day : {QDate(2016, 1, 1), QDate(2016, 7, 15), QDate(2016, 12, 31)}) {
    TClockOverride clock(day);
    // Month indexes count January 1970 as 0: December 2021 is 51 x 12 + 11 = 623 for each 2016 day
    // tried.
    EXPECT_EQ(TConfig().MaxMonthIndex, 623) << day.toString(Qt::ISODate).toStdString();
  }
  TClockOverride clock(QDate(2026, 3, 1));
  TConfig config;
  // Zeroing the field shows SetDefaults recomputes it from the clock: in 2026 it becomes 61 x 12 +
  // 11 = 743.
  config.MaxMonthIndex = 0;
  config.SetDefaults();
  EXPECT_EQ(config.MaxMonthIndex, (2031 - 1970) * 12 + 11);
}

TEST(Config, FirstStartKeepsDefaultsAndTheWindowThenSavesEverySetting) {
  TTempSettings store;
  TConfig config;
  TFakeWindow window;
  window.Frame = QRect(-50, 20, 800, 600); // where start-up put it, even partly off screen
  config.Load(store.settings(), &window);
  EXPECT_EQ(Flags(config), Flags(TConfig()));
  EXPECT_EQ(config.ReportTextColor, 0xFF0000u);
  // With no window keys stored, Load neither moves nor maximises the window.
  EXPECT_EQ(window.SetBoundsCalls, 0);
  EXPECT_EQ(window.SetMaximizedCalls, 0);

  config.Save(store.settings(), &window);
  const auto saved = store.reopen();
  QStringList expected;
  for (const char *key : BooleanKeys)
    expected << QString::fromLatin1(key);
  expected << QStringLiteral("ReportTextColor") << QStringLiteral("WindowLeft") << QStringLiteral("WindowTop")
           << QStringLiteral("WindowWidth") << QStringLiteral("WindowHeight")
           << QStringLiteral("WindowMaximized");
  // Save writes exactly the twelve flags, the colour and the five window keys, eighteen in all;
  // ShowDeleted and DataFolder stay out.
  QStringList keys = saved->allKeys();
  keys.sort();
  expected.sort();
  EXPECT_EQ(keys, expected);
  // Flags are stored as 1 or 0 and the colour as its decimal value, 0xFF0000 being 16711680; the
  // window is saved at -50 as it stood, not pulled onto a monitor.
  EXPECT_EQ(saved->value(QStringLiteral("ShowWallpaper")).toString(), QStringLiteral("1"));
  EXPECT_EQ(saved->value(QStringLiteral("LargerFont")).toString(), QStringLiteral("0"));
  EXPECT_EQ(saved->value(QStringLiteral("ReportTextColor")).toString(), QStringLiteral("16711680"));
  EXPECT_EQ(saved->value(QStringLiteral("WindowLeft")).toInt(), -50);
  EXPECT_EQ(saved->value(QStringLiteral("WindowTop")).toInt(), 20);
  EXPECT_EQ(saved->value(QStringLiteral("WindowWidth")).toInt(), 800);
  EXPECT_EQ(saved->value(QStringLiteral("WindowHeight")).toInt(), 600);
  EXPECT_EQ(saved->value(QStringLiteral("WindowMaximized")).toString(), QStringLiteral("0"));
}

TEST(Config, EverySettingSurvivesSaveAndLoad) {
  TTempSettings store;
  TConfig written;
  written.LargerFont = true;
  written.ShowWallpaper = false;
  written.MaximizeUsers = true;
  written.AllowEditFuture = true;
  written.ShowPartialHour = true;
  written.OnlyShowTotals = true;
  written.AltWeekStart = true;
  written.ShowToolbar = false;
  written.ShowUserPanel = false;
  written.SmallUserIcons = true;
  written.ShowStudyReports = true;
  written.OldServiceReports = true;
  written.ReportTextColor = 0xFFFFFFFF; // the top bit must not turn the colour negative or away
  written.Save(store.settings());

  TConfig read;
  read.Load(*store.reopen());
  EXPECT_EQ(Flags(read), Flags(written));
  EXPECT_EQ(read.ReportTextColor, 0xFFFFFFFFu);

  // Each flag on its own, so two swapped keys cannot hide behind each other.
  for (std::size_t i = 0; i < std::size(BooleanKeys); ++i) {
    TTempSettings single;
    const TConfig defaults;
    defaults.Save(single.settings());
    // Stores the opposite of the default as 0 or 1, so only that one flag should differ after
    // loading.
    single.settings().setValue(QString::fromLatin1(BooleanKeys[i]), Flags(defaults)[i] ? 0 : 1);
    TConfig changed;
    changed.Load(*single.reopen());
    std::vector<bool> expected = Flags(defaults);
    expected[i] = !expected[i];
    EXPECT_EQ(Flags(changed), expected) << BooleanKeys[i];
  }
}

TEST(Config, SettingsOpenedByApplicationNameAloneAreRead) {
  // The program opens its settings by application name with no organisation, which Qt marks as
  // an access error while reading and writing them all the same.
  TTempFolder folder;
  // Points user-scope INI files at the temporary folder; the path is set back at the end, and
  // EXPECT, unlike ASSERT, lets a failing run still reach that line.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
  const auto open = [] {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QString(),
                                       QStringLiteral("Tallyvane"));
  };
  TConfig written;
  written.LargerFont = true;
  written.ReportTextColor = 0x00FF00;
  written.ExportFolder = QStringLiteral("/home/ann/Slips");
  written.Save(*open());
  TConfig read;
  read.Load(*open());
  EXPECT_TRUE(read.LargerFont);
  EXPECT_EQ(read.ReportTextColor, 0x00FF00u);
  EXPECT_EQ(read.ExportFolder, QStringLiteral("/home/ann/Slips"));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

TEST(Config, ShowDeletedIsNeverReadAndSaveRemovesIt) {
  TTempSettings store;
  store.settings().setValue(QStringLiteral("ShowDeleted"), 1);
  TConfig config;
  config.Load(store.settings());
  // A stored ShowDeleted is not read, and Save deletes the key even while the field is true.
  EXPECT_FALSE(config.ShowDeleted);

  config.ShowDeleted = true;
  config.Save(store.settings());
  EXPECT_FALSE(store.reopen()->contains(QStringLiteral("ShowDeleted")));
}

TEST(Config, DataFolderIsReadButNeverWritten) {
  TTempSettings store;
  store.settings().setValue(QStringLiteral("DataFolder"), QStringLiteral("/srv/tallyvane data"));
  TConfig config;
  config.Load(store.settings());
  EXPECT_EQ(config.DataFolder, QStringLiteral("/srv/tallyvane data"));

  TTempSettings other;
  config.Save(other.settings());
  // The folder is taken from the store but a Save never writes it back.
  EXPECT_FALSE(other.reopen()->contains(QStringLiteral("DataFolder")));

  // Once the override is taken away by hand, the next load forgets it.
  store.settings().remove(QStringLiteral("DataFolder"));
  store.settings().setValue(QStringLiteral("LargerFont"), 1);
  config.Load(store.settings());
  EXPECT_TRUE(config.DataFolder.isEmpty());
}

TEST(Config, StoredValuesReadAsTheirKindOrAreIgnored) {
  struct Case {
    const char *name;
    QVariant stored;
    bool expected; // LargerFont, false by default
  };
  // Numbers, and text that reads as one, are true when non-zero; other text, lists and rectangles
  // are of the wrong kind, and since LargerFont starts false, those cases show it left unchanged.
  const Case cases[] = {
      {"one", 1, true},
      {"zero", 0, false},
      {"any non-zero number", 7, true},
      {"negative", -1, true},
      {"number as text", QStringLiteral("1"), true},
      {"text that is no number", QStringLiteral("yes"), false},
      {"list", QStringList{QStringLiteral("1"), QStringLiteral("2")}, false},
      {"rectangle", QRect(1, 2, 3, 4), false},
  };
  for (const Case &c : cases) {
    TTempSettings store;
    store.settings().setValue(QStringLiteral("LargerFont"), c.stored);
    TConfig config;
    config.Load(*store.reopen());
    EXPECT_EQ(config.LargerFont, c.expected) << c.name;
  }

  // A value of the wrong kind leaves the field as it was, not at false.
  TTempSettings store;
  store.settings().setValue(QStringLiteral("ShowToolbar"), QStringLiteral("off"));
  store.settings().setValue(QStringLiteral("ReportTextColor"), QStringLiteral("blue"));
  TConfig config;
  config.Load(*store.reopen());
  EXPECT_TRUE(config.ShowToolbar);
  EXPECT_EQ(config.ReportTextColor, 0xFF0000u);
}

TEST(Config, ColourStoredAsSignedDwordKeepsItsBits) {
  // The registry hands a DWORD back as a signed integer.
  TTempSettings store;
  store.settings().setValue(QStringLiteral("ReportTextColor"), -1);
  TConfig config;
  config.Load(*store.reopen());
  // -1 has all 32 bits set, so it reads back as 0xFFFFFFFF rather than being refused as negative.
  EXPECT_EQ(config.ReportTextColor, 0xFFFFFFFFu);
}

TEST(Config, StoredMaximizedWindowIgnoresThePositionValues) {
  TTempSettings store;
  QSettings &s = store.settings();
  s.setValue(QStringLiteral("WindowMaximized"), 1);
  s.setValue(QStringLiteral("WindowLeft"), 5000);
  s.setValue(QStringLiteral("WindowTop"), 5000);
  TFakeWindow window;
  const QRect before = window.Frame;
  TConfig config;
  config.Load(s, &window);
  EXPECT_TRUE(window.Maximized);
  // With the maximised flag set, Load calls SetMaximized and never SetBounds, so the 5000 offsets
  // are not applied.
  EXPECT_EQ(window.SetBoundsCalls, 0);
  EXPECT_EQ(window.Frame, before);
}

TEST(Config, StoredWindowIsPlacedAndPulledOntoItsMonitor) {
  TTempSettings store;
  QSettings &s = store.settings();
  s.setValue(QStringLiteral("WindowMaximized"), 0);
  s.setValue(QStringLiteral("WindowLeft"), -2000);
  s.setValue(QStringLiteral("WindowTop"), 40);
  s.setValue(QStringLiteral("WindowWidth"), 1000);
  s.setValue(QStringLiteral("WindowHeight"), 700);
  TFakeWindow window;
  TConfig config;
  config.Load(s, &window);
  EXPECT_FALSE(window.Maximized);
  // Load asks about the stored rectangle, then moves it onto the answer: left -2000 goes to the
  // monitor's 0 while top and size stay.
  EXPECT_EQ(window.AskedMonitorFor, QRect(-2000, 40, 1000, 700));
  EXPECT_EQ(window.Frame, QRect(0, 40, 1000, 700));
}

TEST(Config, StoredWindowValuesFarBeyondAnyScreenAreStillPulledOntoIt) {
  // A damaged or hand-edited store may hold any 32-bit number; the window must still come back
  // onto the monitor instead of its edges wrapping round.
  struct Case {
    const char *name;
    QVariant left, top, width, height;
    QRect expected;
  };
  // Values are clamped, not wrapped: left 2147483000 with width 1000 ends at 1920 - 1000 = 920,
  // top 2147483647 with height 700 at 1080 - 700 = 380, and text beyond 32 bits counts as the far
  // end of its sign.
  const Case cases[] = {
      {"left at the top of the range", 2147483000, 40, 1000, 700, {920, 40, 1000, 700}},
      {"left at the bottom of the range", -2147483647 - 1, 40, 1000, 700, {0, 40, 1000, 700}},
      {"top at the top of the range", 40, 2147483647, 1000, 700, {40, 380, 1000, 700}},
      {"left beyond 32 bits", QStringLiteral("99999999999"), 40, 1000, 700, {920, 40, 1000, 700}},
      {"top beyond 32 bits, negative", 40, QStringLiteral("-99999999999"), 1000, 700, {40, 0, 1000, 700}},
  };
  for (const Case &c : cases) {
    TTempSettings store;
    QSettings &s = store.settings();
    s.setValue(QStringLiteral("WindowMaximized"), 0);
    s.setValue(QStringLiteral("WindowLeft"), c.left);
    s.setValue(QStringLiteral("WindowTop"), c.top);
    s.setValue(QStringLiteral("WindowWidth"), c.width);
    s.setValue(QStringLiteral("WindowHeight"), c.height);
    TFakeWindow window;
    TConfig config;
    config.Load(s, &window);
    EXPECT_EQ(window.Frame, c.expected) << c.name;
  }
}

TEST(Config, MissingWindowValuesKeepTheCurrentOnes) {
  TTempSettings store;
  store.settings().setValue(QStringLiteral("WindowLeft"), 300);
  store.settings().setValue(QStringLiteral("WindowHeight"), QStringLiteral("tall"));
  TFakeWindow window;
  window.Frame = QRect(10, 20, 640, 480);
  TConfig config;
  config.Load(store.settings(), &window);
  // Only the stored left replaces the frame's; the missing top and width and the non-numeric
  // height keep 20, 640 and 480.
  EXPECT_EQ(window.Frame, QRect(300, 20, 640, 480));
}

TEST(Config, SaveWritesTheWindowBoundsWhateverItsState) {
  TTempSettings store;
  TFakeWindow window;
  window.Frame = QRect(1930, -5, 1024, 768);
  window.Maximized = true;
  TConfig().Save(store.settings(), &window);
  const auto saved = store.reopen();
  EXPECT_EQ(saved->value(QStringLiteral("WindowLeft")).toInt(), 1930);
  EXPECT_EQ(saved->value(QStringLiteral("WindowTop")).toInt(), -5);
  EXPECT_EQ(saved->value(QStringLiteral("WindowWidth")).toInt(), 1024);
  EXPECT_EQ(saved->value(QStringLiteral("WindowHeight")).toInt(), 768);
  // A maximised window still saves its frame, 1930, -5, 1024 x 768, with the maximised flag as 1.
  EXPECT_EQ(saved->value(QStringLiteral("WindowMaximized")).toInt(), 1);
}

TEST(Config, PullOntoMonitorKeepsTheSizeAndFavoursTheLeftAndTopEdges) {
  const QRect primary(0, 0, 1920, 1080);
  const QRect second(1920, 0, 1280, 1024); // to the right of the primary
  struct Case {
    const char *name;
    QRect window, monitor, expected;
  };
  // Worked cases: 1220 + 800 = 2020 is 100 past 1920, so left becomes 1120; 700 + 600 = 1300
  // passes 1080, so top becomes 480; on the second monitor 2700 + 800 = 3500 passes its right edge
  // at 3200, so left becomes 2400.
  const Case cases[] = {
      {"inside stays", {100, 100, 800, 600}, primary, {100, 100, 800, 600}},
      {"exactly filling stays", {0, 0, 1920, 1080}, primary, {0, 0, 1920, 1080}},
      {"far left goes to the left edge", {-2000, 100, 800, 600}, primary, {0, 100, 800, 600}},
      {"100 beyond the right moves 100 left", {1220, 100, 800, 600}, primary, {1120, 100, 800, 600}},
      {"above goes to the top edge", {100, -30, 800, 600}, primary, {100, 0, 800, 600}},
      {"below the bottom moves up", {100, 700, 800, 600}, primary, {100, 480, 800, 600}},
      {"wider than the monitor starts at its left", {-10, 0, 2500, 600}, primary, {0, 0, 2500, 600}},
      {"wider and off to the right keeps the left edge", {300, 0, 2500, 600}, primary, {-580, 0, 2500, 600}},
      {"taller than the monitor starts at its top", {0, -5, 800, 1500}, primary, {0, 0, 800, 1500}},
      {"second monitor, left of it", {1900, 50, 800, 600}, second, {1920, 50, 800, 600}},
      {"second monitor, beyond its right", {2700, 50, 800, 600}, second, {2400, 50, 800, 600}},
      {"both directions at once", {-100, 900, 800, 600}, primary, {0, 480, 800, 600}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PullOntoMonitor(c.window, c.monitor), c.expected) << c.name;
}

TEST(Config, ApplyRunsTheInstalledHandler) {
  TConfig config;
  config.Apply(); // nothing installed yet: nothing happens
  int calls = 0;
  config.SetApplyHandler([&calls] { ++calls; });
  // Once installed, the handler runs once for each Apply.
  config.Apply();
  EXPECT_EQ(calls, 1);
}
