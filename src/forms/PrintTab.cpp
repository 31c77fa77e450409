#include "PrintTab.h"

#include "MessageBox.h"
#include "ReportTab.h"
#include "SlipPrinting.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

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
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor &) = delete;
  TBusyCursor &operator=(const TBusyCursor &) = delete;
};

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

void PrintSlipTab(QWidget *parent, QPrinter &printer, const TReportTab &tab) {
  const int count = int(tab.TabCaptions().size());
  if (!AskPrinter(parent, printer, count))
    return;
  TSlipJob job;
  job.Count = count;
  job.Shown = tab.CurrentTab();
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
    printed = PrintSlips(printer, job, [&tab](QPainter &painter, const QRectF &target, int index) {
      tab.DrawSlip(painter, target, index);
    });
  }
  if (!printed)
    ShowWarning(parent, UnableToPrint);
}
