/*
 * Runs the print, preview, export and clipboard flows for a user window's text documents, charts
 * and report slips. Each print or export first asks through AskPrinter or AskExportFile and
 * returns silently on Cancel. It then does its work inside a TBusyCursor scope, so the wait cursor
 * is gone before any warning appears. Charts are scaled uniformly to the page, both in preview and
 * in PDF export. ChartMimeData supplies the clipboard data and also the SVG bytes that export
 * writes. The export dialog's folder is shared through Config.ExportFolder, which every accepted
 * choice updates.
 */
#include "PrintTab.h"

#include "ConfigClass.h"
#include "MessageBox.h"
#include "ReportTab.h"
#include "SlipPrinting.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTextDocument>
#include <memory>

namespace {

const QString UnableToPrint = QStringLiteral("Tallyvane is unable to print.");

// Shows the print dialog for a job of `pages` pages; false on Cancel.
bool AskPrinter(QWidget *parent, QPrinter &printer, int pages) {
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("print_Dialog"));
  // Setting the page numbers switches the page range on: the choices are set after them.
  dialog.setMinMax(1, qMax(1, pages));
  dialog.setFromTo(1, qMax(1, pages));
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  // Print to file, page range, selection and current page are all cleared first. Range and
  // selection are then offered again only for a job of two or more pages. PrintTextDocument passes
  // 1, so it never gets them.
  QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
  options &= ~(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
               QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintCurrentPage);
  if (pages > 1)
    options |= QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection;
  dialog.setOptions(options);
  return ExecDialog(dialog) == QDialog::Accepted;
}

// The busy cursor while a job runs.
class TBusyCursor {
public:
  // Setting the cursor in the constructor and restoring it in the destructor means every exit from
  // the scope restores it, an exception included. Copying is deleted so each set is restored
  // exactly once.
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor &) = delete;
  TBusyCursor &operator=(const TBusyCursor &) = delete;
};

const QString UnableToExport = QStringLiteral("Tallyvane is unable to export.");
const QString PdfFilter = QStringLiteral("PDF document (*.pdf)");
const QString PngFilter = QStringLiteral("PNG image (*.png)");
const QString SvgFilter = QStringLiteral("SVG drawing (*.svg)");

// The file the user chooses to write, with the suffix of the chosen kind; empty on Cancel.
QString AskExportFile(QWidget *parent, const QStringList &filters, const QString &name) {
  // Falls back to the home folder when no folder is remembered or the remembered one no longer
  // exists.
  const QString folder = Config.ExportFolder.isEmpty() || !QDir(Config.ExportFolder).exists()
                             ? QDir::homePath()
                             : Config.ExportFolder;
  QFileDialog dialog(parent, QStringLiteral("Export"), folder);
  dialog.setObjectName(QStringLiteral("dlg_Export"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // The suggested name always carries .pdf, which is the first filter in every call here.
  dialog.selectFile(name + QStringLiteral(".pdf"));
  if (ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  QString file = dialog.selectedFiles().constFirst();
  // A suffix is added only when the user typed none. For example, "report" with the PNG filter
  // becomes "report.png". "report.txt" is kept as typed, and the export functions then write it as
  // PDF because its suffix is neither png nor svg.
  if (QFileInfo(file).suffix().isEmpty())
    file += dialog.selectedNameFilter() == PngFilter   ? QStringLiteral(".png")
            : dialog.selectedNameFilter() == SvgFilter ? QStringLiteral(".svg")
                                                       : QStringLiteral(".pdf");
  // Remembered before the write is tried, so even a failed export opens in that folder next time.
  Config.ExportFolder = QFileInfo(file).absolutePath();
  return file;
}

} // namespace

void PrintTextDocument(QWidget *parent, QPrinter &printer, const QTextDocument &document,
                       const QString &title) {
  if (!AskPrinter(parent, printer, 1))
    return;
  bool printed = false;
  {
    TBusyCursor busy;
    printer.setDocName(title);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0); // every page the text fills
    document.print(&printer);
    printed = printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
    if (!printed)
      printer.abort();
  }
  if (!printed)
    ShowWarning(parent, UnableToPrint);
}

void PrintChartPreview(QWidget *owner, QPrinter &printer, QWidget &chart) {
  QPrintPreviewDialog preview(&printer, owner);
  preview.setObjectName(QStringLiteral("dlg_ChartPreview"));
  preview.setWindowTitle(QStringLiteral("Chart Print Preview"));
  // The lambda holds the chart by reference; it runs only while the preview executes inside this
  // function, so the chart outlives every call.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&chart](QPrinter *target) {
    QPainter painter;
    if (!painter.begin(target))
      return;
    // The chart scaled to the page's width or height, its proportions kept.
    const QRect page = painter.viewport();
    // For example, a 600 x 400 chart on a 4800 x 6000 viewport gives min(8, 15) = 8, so the chart
    // fills the width. qMax(1, ...) keeps a zero-sized chart from dividing by zero.
    const double scale =
        qMin(double(page.width()) / qMax(1, chart.width()), double(page.height()) / qMax(1, chart.height()));
    painter.scale(scale, scale);
    chart.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  });
  ExecDialog(preview);
  chart.update();
}

void PrintSlipTab(QWidget *parent, QPrinter &printer, const TReportTab &tab) {
  // One slip per caption, so the caption count is the page count the dialog offers.
  const int count = int(tab.TabCaptions().size());
  if (!AskPrinter(parent, printer, count))
    return;
  TSlipJob job;
  job.Count = count;
  job.Shown = tab.CurrentTab();
  // All slips by default; the branches below narrow this only when more than one slip exists.
  job.From = 1;
  job.To = count;
  if (count > 1 && printer.printRange() == QPrinter::Selection) {
    job.Range = TSlipRange::Selection;
  } else if (count > 1 && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    job.Range = TSlipRange::Pages;
    job.From = printer.fromPage();
    job.To = printer.toPage();
  }
  bool printed = false;
  {
    TBusyCursor busy;
    // The callback draws each slip straight from the tab's data, so the tab shown on screen is not
    // switched while printing.
    printed = PrintSlips(printer, job, [&tab](QPainter &painter, const QRectF &target, int index) {
      tab.DrawSlip(painter, target, index);
    });
  }
  if (!printed)
    ShowWarning(parent, UnableToPrint);
}

void ExportSlipTab(QWidget *parent, const TReportTab &tab, const QString &name) {
  const QString file = AskExportFile(parent, {PdfFilter, PngFilter}, name);
  if (file.isEmpty())
    return;
  bool written = false;
  {
    TBusyCursor busy;
    // The suffix is compared case-insensitively, so "X.PNG" writes the last drawn slip as PNG; any
    // other suffix writes all slips as PDF.
    if (QFileInfo(file).suffix().compare(u"png", Qt::CaseInsensitive) == 0)
      written = ExportSlipPng(file, tab.Picture());
    else
      written = ExportSlipsPdf(file, int(tab.TabCaptions().size()),
                               [&tab](QPainter &painter, const QRectF &target, int index) {
                                 tab.DrawSlip(painter, target, index);
                               });
  }
  if (!written)
    ShowWarning(parent, UnableToExport);
}

void ExportTextDocument(QWidget *parent, const QTextDocument &document, const QString &name) {
  const QString file = AskExportFile(parent, {PdfFilter}, name);
  if (file.isEmpty())
    return;
  bool written = false;
  {
    TBusyCursor busy;
    // QPdfWriter cannot report a file it fails to open, so the file is first opened and closed for
    // writing, which creates or empties it. If that fails, nothing is written and the warning is
    // shown.
    QFile probe(file);
    if (probe.open(QIODevice::WriteOnly)) {
      probe.close();
      QPdfWriter writer(file);
      writer.setTitle(QStringLiteral("Tallyvane Document"));
      writer.setPageSize(QPageSize(QPageSize::Letter));
      document.print(&writer);
      written = true;
    }
  }
  if (!written)
    ShowWarning(parent, UnableToExport);
}

QMimeData *ChartMimeData(QWidget &chart) {
  auto *data = new QMimeData;
  // The bitmap is the chart at its size on screen.
  data->setImageData(chart.grab().toImage());
  QByteArray svg;
  QBuffer buffer(&svg);
  // The buffer writes the SVG into the byte array in memory.
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(chart.size());
  generator.setViewBox(chart.rect());
  generator.setTitle(QStringLiteral("Tallyvane"));
  {
    // The painter lives in its own scope so that it ends, finishing the SVG output, before the
    // bytes are read below.
    QPainter painter;
    if (painter.begin(&generator))
      chart.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  // If the painter could not begin, the array stays empty and only the bitmap is offered.
  if (!svg.isEmpty())
    data->setData(QStringLiteral("image/svg+xml"), svg);
  // The caller owns the returned object.
  return data;
}

void ExportChart(QWidget *parent, QWidget &chart, const QString &name) {
  const QString file = AskExportFile(parent, {PdfFilter, SvgFilter, PngFilter}, name);
  if (file.isEmpty())
    return;
  bool written = false;
  {
    TBusyCursor busy;
    // Lower-cased once so PNG and SVG match in any case; any other suffix is written as PDF.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == u"png") {
      written = chart.grab().toImage().save(file, "PNG");
    } else if (suffix == u"svg") {
      // The SVG is produced by the same path as the clipboard data, and the bitmap made along with
      // it is discarded when data goes out of scope.
      std::unique_ptr<QMimeData> data(ChartMimeData(chart));
      QFile out(file);
      const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
      // Success needs non-empty SVG, an opened file, every byte written and a successful flush.
      // Short-circuiting stops at the first failure, so an empty SVG never opens the file.
      written =
          !svg.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(svg) == svg.size() && out.flush();
    } else {
      QPdfWriter writer(file);
      writer.setTitle(QStringLiteral("Tallyvane Document"));
      writer.setPageSize(QPageSize(QPageSize::Letter));
      writer.setPageOrientation(QPageLayout::Landscape);
      QPainter painter;
      if (painter.begin(&writer)) {
        const QRect page = painter.viewport();
        // The same uniform scaling as the preview, here on a landscape Letter page.
        const double scale = qMin(double(page.width()) / qMax(1, chart.width()),
                                  double(page.height()) / qMax(1, chart.height()));
        painter.scale(scale, scale);
        chart.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        // end() reports whether the drawing finished; a painter that could not begin leaves
        // written false.
        written = painter.end();
      }
    }
  }
  if (!written)
    ShowWarning(parent, UnableToExport);
}
