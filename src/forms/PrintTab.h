#pragma once

#include <QString>

class QMimeData;
class QPrinter;
class QTextDocument;
class QWidget;
class TReportTab;

// The print flows of a user window's tabs: the print dialog (answered through ExecDialog), the
// busy cursor while the job runs, and "Tallyvane is unable to print." after any failure.

// Prints the whole document over as many pages as it needs, as a job titled `title`, after the
// print dialog without page range or selection.
void PrintTextDocument(QWidget *parent, QPrinter &printer, const QTextDocument &document,
                       const QString &title);

// The chart in a print preview (printer choice, page setup, Print) owned by `owner`, captioned
// "Chart Print Preview"; the chart is drawn whole onto each page it is printed on.
void PrintChartPreview(QWidget *owner, QPrinter &printer, QWidget &chart);

// Prints the tab's slips: the dialog offers a page range and the selection only when there is
// more than one slip; the tab shown on screen stays as it is.
void PrintSlipTab(QWidget *parent, QPrinter &printer, const TReportTab &tab);

// File, Export: what a tab shows written to a file the user chooses in a save dialog, which
// opens in the folder of the last export (remembered in Config.ExportFolder).
// The slips: every page or study as PDF (one slip to a page of 5.5 x 3.25 inches), or the shown
// slip as PNG at 300 pixels to the inch; `name` is the file name offered.
void ExportSlipTab(QWidget *parent, const TReportTab &tab, const QString &name);
// The chart as PDF (scaled to a Letter page in landscape), SVG or PNG (its size on screen).
void ExportChart(QWidget *parent, QWidget &chart, const QString &name);
// A text document as PDF on Letter pages.
void ExportTextDocument(QWidget *parent, const QTextDocument &document, const QString &name);

// The chart for the clipboard: a bitmap of its size on screen and the same drawing as SVG.
QMimeData *ChartMimeData(QWidget &chart);
