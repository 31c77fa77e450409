/*
 * Makes the program's built-in pictures available and turns them into icons and pixmaps.
 * EnsureProgramResources registers the linked resource bundle once per process through a
 * function-local static. Every icon function calls it before looking up a path. Icons are rendered
 * from SVG at fixed sizes, and toolbar images prefer the desktop theme's icon wherever one is
 * named. RegisterPictureLibrary loads an external resource file from the first folder that has
 * one, and records success in a flag that PictureLibraryLoaded reports.
 */
#include "ProgramResources.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

// The resources are linked from a static library, which drops their registration unless it
// is asked for by name.
static void InitProgramResources() {
  Q_INIT_RESOURCE(resources);
}

void EnsureProgramResources() {
  // The static's initializer runs once, on the first call, and C++ makes that initialization
  // thread-safe; later calls do nothing.
  static const bool done = (InitProgramResources(), true);
  (void)done;
}

namespace {

bool &PictureLibraryFlag() {
  // Reached only through this function, so the flag exists before any caller reads it, whatever
  // the order of static initialization.
  static bool loaded = false;
  return loaded;
}

} // namespace

QPixmap RenderSvg(const QString &path, const QSize &size) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid())
    return {};
  // Filled transparent first, since a new pixmap's contents are undefined and the drawing may not
  // cover every pixel.
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

bool RegisterPictureLibrary(const QStringList &folders) {
  for (const QString &folder : folders) {
    const QString path = QDir(folder).filePath(QStringLiteral("TallyvaneResources.rcc"));
    // A folder whose file exists but fails to register is passed over for the next one; the flag
    // is only ever set to true.
    if (QFile::exists(path) && QResource::registerResource(path)) {
      PictureLibraryFlag() = true;
      return true;
    }
  }
  return false;
}

bool PictureLibraryLoaded() {
  return PictureLibraryFlag();
}

QIcon ProgramIcon(const char *name) {
  EnsureProgramResources();
  const QString key = QString::fromLatin1(name);
  QString file;
  // Any name not in this list leaves file empty, which gives a null icon below.
  if (key == QLatin1String("_ICO_PEOPLE"))
    file = QStringLiteral("people");
  else if (key == QLatin1String("_ICO_NEW"))
    file = QStringLiteral("new");
  else if (key == QLatin1String("_ICO_WARN"))
    file = QStringLiteral("warn");
  else if (key == QLatin1String("_ICO_LOCK"))
    file = QStringLiteral("lock");
  else if (key == QLatin1String("_ICO_APP"))
    file = QStringLiteral("app");
  const QString path = QStringLiteral(":/images/%1.svg").arg(file);
  // A known name whose SVG is absent from the resources also gives a null icon.
  if (file.isEmpty() || !QFile::exists(path))
    return {};
  QIcon icon;
  // Three rendered sizes let the icon pick the nearest one for the size it is drawn at.
  for (int size : {16, 32, 48})
    icon.addPixmap(RenderSvg(path, QSize(size, size)));
  return icon;
}

QIcon ToolbarImage(int index) {
  EnsureProgramResources();
  // The desktop theme's picture where it has one, our own drawing otherwise.
  static const char *const themeNames[19] = {
      "document-print", "preferences-system", "edit-cut",      "edit-copy", "edit-paste", "edit-select-all",
      "edit-delete",    "edit-undo",          nullptr,         nullptr,     nullptr,      "window-close",
      "help-contents",  "help-about",         "document-save", nullptr,     nullptr,      "edit-find",
      "document-open"};
  // The index is padded to two digits, so 3 looks for toolbar_03.svg.
  const QString path = QStringLiteral(":/images/toolbar_%1.svg").arg(index, 2, 10, QLatin1Char('0'));
  QIcon fallback;
  if (QFile::exists(path)) {
    fallback.addPixmap(RenderSvg(path, QSize(16, 16)));
    fallback.addPixmap(RenderSvg(path, QSize(32, 32)));
  }
  // Indexes outside 0 to 18, and those with a null name, use only the drawing. QIcon::fromTheme
  // returns the drawing when the theme lacks the name.
  if (index >= 0 && index < 19 && themeNames[index])
    return QIcon::fromTheme(QString::fromLatin1(themeNames[index]), fallback);
  return fallback;
}
