#include "ConfigClass.h"

#include "Clock.h"

#include <QSettings>
#include <QVariant>
#include <algorithm>
#include <limits>
#include <optional>

TConfig Config;

namespace {

// A stored number: the registry hands back integers, an INI file hands back text. Anything else
// (a list, a blob, text that is not a number) does not count as a number.
std::optional<qint64> StoredNumber(const QSettings &settings, const QString &key) {
  const QVariant value = settings.value(key);
  switch (value.typeId()) {
  case QMetaType::Bool:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::LongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
    return value.toLongLong();
  case QMetaType::ULongLong: {
    const qulonglong n = value.toULongLong();
    if (n > qulonglong(std::numeric_limits<qint64>::max()))
      return std::nullopt;
    return qint64(n);
  }
  case QMetaType::QString:
  case QMetaType::QByteArray: {
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
  }
  default:
    return std::nullopt;
  }
}

void ReadBool(const QSettings &settings, const QString &key, bool &field) {
  if (const auto n = StoredNumber(settings, key))
    field = *n != 0;
}

// A 32-bit value, signed or not as the store happens to give it back.
std::optional<quint32> StoredDword(const QSettings &settings, const QString &key) {
  const auto n = StoredNumber(settings, key);
  if (!n || *n < std::numeric_limits<qint32>::min() || *n > qint64(std::numeric_limits<quint32>::max()))
    return std::nullopt;
  return quint32(*n);
}

// No screen comes near this many pixels (it is also the largest window Qt allows), and with
// every edge within it, adding a width to a left edge can never overflow.
constexpr qint64 MaxWindowCoordinate = (1 << 24) - 1;

// A window value as stored, held within the coordinates a screen can have: a number far out to
// one side stays far out to that side, so the window is still pulled back onto its monitor.
int ReadCoordinate(const QSettings &settings, const QString &key, int fallback) {
  const auto n = StoredNumber(settings, key);
  if (!n)
    return fallback;
  return int(std::clamp(*n, -MaxWindowCoordinate, MaxWindowCoordinate));
}

void WriteBool(QSettings &settings, const QString &key, bool value) {
  settings.setValue(key, value ? 1 : 0);
}

} // namespace

QRect PullOntoMonitor(const QRect &window, const QRect &monitor) {
  // Edges here are exclusive (left + width), as a window manager counts them.
  int left = window.x();
  if (window.x() + window.width() > monitor.x() + monitor.width())
    left = monitor.x() + monitor.width() - window.width();
  if (window.x() < monitor.x())
    left = monitor.x();

  int top = window.y();
  if (window.y() + window.height() > monitor.y() + monitor.height())
    top = monitor.y() + monitor.height() - window.height();
  if (window.y() < monitor.y())
    top = monitor.y();

  return QRect(left, top, window.width(), window.height());
}

TConfig::TConfig() {
  SetDefaults();
}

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
  ExportFolder.clear();
  MaxMonthIndex = (Today().year() + 5 - 1970) * 12 + 11;
}

void TConfig::Load(QSettings &settings, TWindowPlacement *window) {
  // Nothing stored yet (first start) or the store cannot be read: keep the defaults, and leave
  // the window where start-up put it. An unreadable store holds no keys; its status is no guide,
  // since Qt marks settings opened without an organisation name as an access error although it
  // reads and writes them normally.
  if (settings.allKeys().isEmpty())
    return;

  const QVariant folder = settings.value(QStringLiteral("DataFolder"));
  if (!folder.isValid())
    DataFolder.clear();
  else if (folder.typeId() == QMetaType::QString)
    DataFolder = folder.toString();

  ReadBool(settings, QStringLiteral("LargerFont"), LargerFont);
  ReadBool(settings, QStringLiteral("ShowWallpaper"), ShowWallpaper);
  ReadBool(settings, QStringLiteral("MaximizeUsers"), MaximizeUsers);
  ReadBool(settings, QStringLiteral("AllowEditFuture"), AllowEditFuture);
  ReadBool(settings, QStringLiteral("ShowPartialHour"), ShowPartialHour);
  ReadBool(settings, QStringLiteral("OnlyShowTotals"), OnlyShowTotals);
  ReadBool(settings, QStringLiteral("AltWeekStart"), AltWeekStart);
  ReadBool(settings, QStringLiteral("ShowToolbar"), ShowToolbar);
  ReadBool(settings, QStringLiteral("ShowUserPanel"), ShowUserPanel);
  ReadBool(settings, QStringLiteral("SmallUserIcons"), SmallUserIcons);
  ReadBool(settings, QStringLiteral("ShowStudyReports"), ShowStudyReports);
  ReadBool(settings, QStringLiteral("OldServiceReports"), OldServiceReports);
  if (const auto color = StoredDword(settings, QStringLiteral("ReportTextColor")))
    ReportTextColor = *color;
  const QVariant exportFolder = settings.value(QStringLiteral("ExportFolder"));
  if (exportFolder.typeId() == QMetaType::QString)
    ExportFolder = exportFolder.toString();

  if (!window)
    return;
  bool maximized = window->IsMaximized();
  ReadBool(settings, QStringLiteral("WindowMaximized"), maximized);
  if (maximized) {
    window->SetMaximized();
    return;
  }
  const QRect current = window->Bounds();
  const QRect stored(ReadCoordinate(settings, QStringLiteral("WindowLeft"), current.x()),
                     ReadCoordinate(settings, QStringLiteral("WindowTop"), current.y()),
                     ReadCoordinate(settings, QStringLiteral("WindowWidth"), current.width()),
                     ReadCoordinate(settings, QStringLiteral("WindowHeight"), current.height()));
  window->SetBounds(PullOntoMonitor(stored, window->MonitorBounds(stored)));
}

void TConfig::Save(QSettings &settings, const TWindowPlacement *window) const {
  WriteBool(settings, QStringLiteral("LargerFont"), LargerFont);
  WriteBool(settings, QStringLiteral("ShowWallpaper"), ShowWallpaper);
  WriteBool(settings, QStringLiteral("MaximizeUsers"), MaximizeUsers);
  WriteBool(settings, QStringLiteral("AllowEditFuture"), AllowEditFuture);
  settings.remove(QStringLiteral("ShowDeleted"));
  WriteBool(settings, QStringLiteral("ShowPartialHour"), ShowPartialHour);
  WriteBool(settings, QStringLiteral("OnlyShowTotals"), OnlyShowTotals);
  WriteBool(settings, QStringLiteral("AltWeekStart"), AltWeekStart);
  WriteBool(settings, QStringLiteral("ShowToolbar"), ShowToolbar);
  WriteBool(settings, QStringLiteral("ShowUserPanel"), ShowUserPanel);
  WriteBool(settings, QStringLiteral("SmallUserIcons"), SmallUserIcons);
  WriteBool(settings, QStringLiteral("ShowStudyReports"), ShowStudyReports);
  WriteBool(settings, QStringLiteral("OldServiceReports"), OldServiceReports);
  // An unsigned value keeps every colour: the registry stores it as a DWORD, a file as its number.
  settings.setValue(QStringLiteral("ReportTextColor"), uint(ReportTextColor));
  // Written once there has been an export.
  if (ExportFolder.isEmpty())
    settings.remove(QStringLiteral("ExportFolder"));
  else
    settings.setValue(QStringLiteral("ExportFolder"), ExportFolder);
  if (window) {
    const QRect bounds = window->Bounds();
    settings.setValue(QStringLiteral("WindowLeft"), bounds.x());
    settings.setValue(QStringLiteral("WindowTop"), bounds.y());
    settings.setValue(QStringLiteral("WindowWidth"), bounds.width());
    settings.setValue(QStringLiteral("WindowHeight"), bounds.height());
    WriteBool(settings, QStringLiteral("WindowMaximized"), window->IsMaximized());
  }
  settings.sync();
}

void TConfig::Apply() const {
  if (m_applyHandler)
    m_applyHandler();
}
