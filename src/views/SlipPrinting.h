#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <functional>

class QImage;
class QPainter;
class QString;
class QPrinter;

// Slips on paper: cells of 5.5 x 3.25 inches from the top-left corner of the printable area,
// filled left to right, then top to bottom, as many to a sheet as fit whole. Each slip is drawn
// by the slip routines straight onto the printer at its own resolution.

// A cell's size in printer pixels at the printer's pixels per inch, used for both directions;
// a half pixel goes to the even neighbour.
QSize SlipCellSize(int pixelsPerInch);

// Where one slip goes: its sheet (0, 1, ...) and its cell in printer pixels on that sheet.
struct TSlipPlacement {
  int Sheet = 0;
  QRect Cell;
  friend bool operator==(const TSlipPlacement &, const TSlipPlacement &) = default;
};
// The places of `count` slips on sheets whose printable area is `page` printer pixels. A slip
// that would not fit whole in the row goes to the next row, one that would not fit on the sheet
// to the next sheet.
QList<TSlipPlacement> PlaceSlips(int count, QSize page, int pixelsPerInch);

// Which slips go to paper.
enum class TSlipRange {
  All,       // every slip
  Selection, // only the one shown on screen, at the top-left corner
  Pages,     // slips From to To (1-based)
};
struct TSlipJob {
  int Count = 0; // the slips there are (pages or studies)
  int Shown = 0; // the index of the one shown on screen
  TSlipRange Range = TSlipRange::All;
  int From = 1, To = 1; // with the Pages range
};
// The 0-based indexes of the slips a job prints, in order; empty when its range holds none.
QList<int> SlipsToPrint(const TSlipJob &job);

// Draws slip `index` onto the painter, filling the rectangle.
using TSlipDrawer = std::function<void(QPainter &painter, const QRectF &target, int index)>;

// Prints the job onto the printer as one document titled "Tallyvane Document". False after any
// failure (the printer would not start, a sheet could not be added); the job is then abandoned
// so that the next one can start.
bool PrintSlips(QPrinter &printer, const TSlipJob &job, const TSlipDrawer &draw);

// A slip as SVG, 5.5 x 3.25 inches, drawn by `draw` into its rectangle: what pastes sharp into
// documents.
QByteArray SlipSvg(const std::function<void(QPainter &painter, const QRectF &target)> &draw);

// Writes slips 0 .. count - 1 to a PDF file, one slip to a page of 5.5 x 3.25 inches without
// margins, their texts as text. False when the file cannot be written.
bool ExportSlipsPdf(const QString &file, int count, const TSlipDrawer &draw);
// Writes the slip bitmap as PNG marked 300 pixels to the inch (the forms' own resolution).
bool ExportSlipPng(const QString &file, const QImage &slip);
