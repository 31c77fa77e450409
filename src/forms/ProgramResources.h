#pragma once

#include "GuiGeneral.h" // RegisterFontSubstitutes

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's own pictures and fonts: the icons, toolbar images and wallpaper drawn as SVG in
// the program's resources, the picture library of the blank report forms beside the program, and
// the substitutes for the fonts the forms are designed in.

// Registers the program's own pictures and help pages (kept in a static library).
void EnsureProgramResources();

// Registers "TallyvaneResources.rcc" (the blank report forms) from the first of the folders that
// holds it; false when none does, and the slips then have no background picture.
bool RegisterPictureLibrary(const QStringList &folders);
bool PictureLibraryLoaded();

// The icon of one of the program's pictures: "_ICO_PEOPLE", "_ICO_NEW", "_ICO_WARN", "_ICO_LOCK",
// "_ICO_APP", or a toolbar image index 0 to 18.
QIcon ProgramIcon(const char *name);
QIcon ToolbarImage(int index);

// An SVG picture of the resources drawn at a size; null when it cannot be read.
QPixmap RenderSvg(const QString &path, const QSize &size);
