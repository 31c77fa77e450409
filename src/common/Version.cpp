/*
 * Builds the program's version and release texts from the build constants and compares dotted
 * version strings. The release date comes from a compiled-in timestamp, falling back to a file's
 * modification time and then to a fixed placeholder. The screen colour depth comes from a query
 * that other code installs with SetScreenColorDepthQuery; until one is installed it reads 0.
 * GetVersionText and GetFileVersionText only describe the running program: any non-empty file name
 * gives an empty text.
 */
#include "Version.h"

#include "Clock.h"
#include "General.h"
#include "Maker.h"
#include "VersionInfo.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>

namespace {

// A function-local static, so the query exists on first use whatever the order of static
// initialisation. It stays empty until SetScreenColorDepthQuery is called.
std::function<int()> &ScreenColorDepthQuery() {
  static std::function<int()> query;
  return query;
}

// The last fallback of ReleaseDateFromText: midnight at the start of the year 1900, when neither
// the timestamp nor the file gives a date.
QDateTime NoReleaseDate() {
  return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

// Up to four components; a text that runs out of dots keeps giving its last part.
std::optional<std::array<int, 4>> VersionParts(QString text, int count) {
  std::array<int, 4> parts{};
  // A count above 4 is clamped to 4, and slots past the count stay 0. For "2.5" with count 4, the
  // first part is 2 and each later slot repeats 5, giving {2, 5, 5, 5}.
  for (int i = 0; i < std::min(count, 4); ++i) {
    const qsizetype dot = text.indexOf(u'.');
    const QString part = dot >= 0 ? text.left(dot) : text;
    bool ok = false;
    // An empty part fails to parse and makes the whole text unreadable, as with "2..1", or "2."
    // read with a count of 2 or more.
    parts[size_t(i)] = part.toInt(&ok);
    if (!ok)
      return std::nullopt;
    if (dot >= 0)
      text = text.mid(dot + 1);
  }
  return parts;
}

} // namespace

TFileVersion ProgramVersion() {
  return {tv::build::VersionMajor, tv::build::VersionMinor, tv::build::VersionRelease,
          tv::build::VersionBuild, tv::build::PreRelease};
}

QString VersionText(const TFileVersion &version) {
  QString text = QString::number(version.Major) + u'.' + QString::number(version.Minor);
  // A release of 0 is left out, and a pre-release adds its build. Version 3.2.0 build 7 as a beta
  // gives "3.2 beta 7".
  if (version.Release != 0)
    text += u'.' + QString::number(version.Release);
  if (version.PreRelease)
    text += QStringLiteral(" beta ") + QString::number(version.Build);
  return text;
}

QString FileVersionText(const TFileVersion &version) {
  return QString::asprintf("%d.%d.%d.%d", version.Major, version.Minor, version.Release, version.Build);
}

bool IsBetaVersion() {
  return ProgramVersion().PreRelease;
}

QString GetVersionText(const QString &fileName) {
  return fileName.isEmpty() ? VersionText(ProgramVersion()) : QString();
}

QString GetFileVersionText(const QString &fileName) {
  return fileName.isEmpty() ? FileVersionText(ProgramVersion()) : QString();
}

QDateTime ReleaseDateFromText(const QString &lastCompiled, const QString &fileName) {
  // Only a 19-character text is read as a timestamp, laid out as "yyyy-mm-dd hh:mm:ss". A field
  // that is not a number becomes -1, which makes the QDate or QTime invalid and sends the code on
  // to the file.
  if (lastCompiled.size() == 19) {
    // Fixed positions; the separators between the fields are not looked at.
    const auto field = [&](int from, int length) {
      bool ok = false;
      const int value = lastCompiled.mid(from, length).toInt(&ok);
      return ok ? value : -1;
    };
    const QDate date(field(0, 4), field(5, 2), field(8, 2));
    const QTime time(field(11, 2), field(14, 2), field(17, 2));
    if (date.isValid() && time.isValid())
      return QDateTime(date, time);
  }
  // When the timestamp is unusable, the modification time of an existing file is used instead.
  if (!fileName.isEmpty()) {
    const QFileInfo info(fileName);
    if (info.exists())
      return info.lastModified();
  }
  return NoReleaseDate();
}

QDateTime GetReleaseDate(const QString &fileName) {
  return ReleaseDateFromText(QString::fromLatin1(LastCompiled), fileName);
}

QString GetReleaseDateText() {
  // Month first whatever the locale; only the separator follows it.
  const QChar separator = DateSeparator();
  const QString format =
      QStringLiteral("MM") + separator + QStringLiteral("dd") + separator + QStringLiteral("yyyy");
  // With "/" as the separator, this gives the form "MM/dd/yyyy".
  return GetReleaseDate().date().toString(format);
}

int GetDaysSinceRelease() {
  // Counted from the release date to Today() from the clock, so the value is negative if the
  // release date lies ahead.
  return int(GetReleaseDate().date().daysTo(Today()));
}

QString GetCopyrightText() {
  // The year is the release year, not the current year.
  return QStringLiteral("Copyright \u00A9 ") + QString::number(GetReleaseDate().date().year()) + u' ' +
         GetMakerName();
}

QString GetMakerName() {
  return QString::fromLatin1(tv::maker::Name);
}
QString GetMakerEmail() {
  return QString::fromLatin1(tv::maker::Email);
}
QString GetMakerWebSite() {
  return QString::fromLatin1(tv::maker::WebSite);
}

int GetScreenColorDepth() {
  const auto &query = ScreenColorDepthQuery();
  // 0 until a query is installed.
  return query ? query() : 0;
}

void SetScreenColorDepthQuery(std::function<int()> query) {
  ScreenColorDepthQuery() = std::move(query);
}

// The result is 3 when either text is empty or unreadable, 2 when a is greater, 1 when b is
// greater, and 0 when they are equal. All four slots are compared. For example, "2.10" against
// "2.9" with a count of 2 gives {2,10,0,0} against {2,9,0,0}, so the result is 2.
int CompareVersions(const QString &a, const QString &b, int count) {
  if (a.isEmpty() || b.isEmpty())
    return 3;
  const auto partsA = VersionParts(a, count);
  const auto partsB = VersionParts(b, count);
  if (!partsA || !partsB)
    return 3;
  for (size_t i = 0; i < 4; ++i) {
    if ((*partsA)[i] != (*partsB)[i])
      return (*partsA)[i] > (*partsB)[i] ? 2 : 1;
  }
  return 0;
}
