/*
 * Works out which slips a job covers and where each lands on the sheets, then drives the printer,
 * PDF, SVG and PNG outputs with a caller-supplied drawer. PrintSlips hands SlipsToPrint's list to
 * PlaceSlips and clips each drawing to its cell. The SVG and PDF outputs size their pages from
 * SlipCellSize at their own resolution.
 */
#include "SlipPrinting.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <cmath>

namespace {

// The slip's size on paper in inches.
constexpr double SlipWidthInches = 5.5;
constexpr double SlipHeightInches = 3.25;

int RoundHalfEven(double value) {
  return int(std::nearbyint(value)); // the default rounding mode sends a half to the even side
}

} // namespace

QSize SlipCellSize(int pixelsPerInch) {
  return {RoundHalfEven(pixelsPerInch * SlipWidthInches), RoundHalfEven(pixelsPerInch * SlipHeightInches)};
}

// At 600 pixels per inch a cell is 3300 x 1950; on a 4800 x 6300 area a second column would end at
// 6600, so every slip starts a row, and a fourth row would end at 7800, so three go to a sheet.
QList<TSlipPlacement> PlaceSlips(int count, QSize page, int pixelsPerInch) {
  const QSize cell = SlipCellSize(pixelsPerInch);
  QList<TSlipPlacement> places;
  int sheet = 0, column = 1, row = 1;
  for (int i = 0; i < count; ++i) {
    places.append({sheet, QRect(QPoint((column - 1) * cell.width(), (row - 1) * cell.height()), cell)});
    // Stops before advancing, so the last slip never opens an empty row or sheet.
    if (i + 1 == count)
      break;
    ++column;
    if (column * cell.width() > page.width()) {
      column = 1;
      ++row;
    }
    if (row * cell.height() > page.height()) {
      ++sheet;
      column = 1;
      row = 1;
    }
  }
  return places;
}

QList<int> SlipsToPrint(const TSlipJob &job) {
  QList<int> slips;
  if (job.Count <= 0)
    return slips;
  switch (job.Range) {
  case TSlipRange::Selection:
    // An out-of-range Shown is pulled into 0 .. Count - 1.
    slips.append(qBound(0, job.Shown, job.Count - 1));
    break;
  case TSlipRange::All:
    for (int i = 0; i < job.Count; ++i)
      slips.append(i);
    break;
  case TSlipRange::Pages:
    // From is raised to 1 and To lowered to Count: From 0 and To 5 with three slips gives 0, 1, 2;
    // From above To gives nothing.
    for (int p = qMax(1, job.From); p <= qMin(job.To, job.Count); ++p)
      slips.append(p - 1);
    break;
  }
  return slips;
}

bool PrintSlips(QPrinter &printer, const TSlipJob &job, const TSlipDrawer &draw) {
  const QList<int> slips = SlipsToPrint(job);
  printer.setDocName(QStringLiteral("Tallyvane Document"));
  QPainter painter;
  if (!painter.begin(&printer)) {
    printer.abort();
    return false;
  }
  // The painter's origin is the top-left corner of the printable area.
  const int pixelsPerInch = printer.logicalDpiY();
  const QSize page(printer.width(), printer.height());
  const QList<TSlipPlacement> places = PlaceSlips(int(slips.size()), page, pixelsPerInch);
  int sheet = 0;
  for (qsizetype i = 0; i < slips.size(); ++i) {
    if (places[i].Sheet != sheet) {
      if (!printer.newPage()) {
        printer.abort();
        return false;
      }
      sheet = places[i].Sheet;
    }
    painter.save();
    // The clip keeps each drawing inside its cell, and restore drops it before the next slip.
    painter.setClipRect(places[i].Cell);
    draw(painter, QRectF(places[i].Cell), slips[i]);
    painter.restore();
  }
  // A failure while finishing is aborted like a failed start or sheet.
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    printer.abort();
    return false;
  }
  return true;
}

QByteArray SlipSvg(const std::function<void(QPainter &painter, const QRectF &target)> &draw) {
  // 300 pixels to the inch, the blank forms' own size.
  const QSize size = SlipCellSize(300);
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(300);
  generator.setTitle(QStringLiteral("Tallyvane"));
  QPainter painter;
  if (!painter.begin(&generator))
    return {};
  draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return svg;
}

bool ExportSlipsPdf(const QString &file, int count, const TSlipDrawer &draw) {
  QPdfWriter writer(file);
  writer.setTitle(QStringLiteral("Tallyvane Document"));
  writer.setCreator(QStringLiteral("Tallyvane"));
  // At 1200 dots per inch each page is 6600 x 3900 painter units.
  writer.setResolution(1200);
  writer.setPageLayout(QPageLayout(
      QPageSize(QSizeF(SlipWidthInches, SlipHeightInches), QPageSize::Inch, QString(), QPageSize::ExactMatch),
      QPageLayout::Portrait, QMarginsF()));
  QPainter painter;
  if (!painter.begin(&writer))
    return false;
  const QRectF page(QPointF(0, 0), QSizeF(SlipCellSize(writer.resolution())));
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !writer.newPage())
      return false;
    draw(painter, page, i);
  }
  return painter.end();
}

bool ExportSlipPng(const QString &file, const QImage &slip) {
  QImage image = slip;
  // 300 / 0.0254 is 11811.02, stored as 11811 dots per metre; marking a copy leaves the caller's
  // image as it was.
  const int dotsPerMeter = qRound(300 / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image.save(file, "PNG");
}
