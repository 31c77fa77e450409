// File, Print on each tab of a user window: the refusals, the print dialog's choices, and real
// jobs written as PDF and read back with pdftotext (poppler-utils): which slips, where, and the
// tab on screen unchanged.

#include "Clock.h"
#include "ConfigClass.h"
#include "DayData.h"
#include "DialogAnswers.h"
#include "GuiGeneral.h"
#include "NotesTab.h"
#include "ReportTab.h"
#include "SlipLayout.h"
#include "StudyData.h"
#include "TestSupport.h"
#include "User.h"
#include "UserSession.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QStandardPaths>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// A word pdftotext found: its text, its sheet (0, 1, ...) and its top in points.
struct TPdfWord {
  // The word as pdftotext wrote it between its tags.
  QString Text;
  // Numbered by the page tags met before the word, the first page being 0.
  int Sheet = 0;
  // The word's yMin from pdftotext, in points from the top of its sheet.
  double Top = 0;
};

// The words of a PDF with their places; empty without pdftotext.
QList<TPdfWord> PdfWords(const QString &pdf) {
  // pdftotext is looked up on the PATH; without it the list is empty, and Printed turns that into
  // a failure.
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty())
    return {};
  QProcess process;
  // -bbox writes an HTML page giving each word's box, and "-" sends it to standard output instead
  // of a file.
  process.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  process.waitForFinished();
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  // One pattern matches either a page start or a whole word element, capturing yMin as group 1 and
  // the text as group 2; being static, it is built once.
  static const QRegularExpression tag(
      QStringLiteral(R"re(<page |<word xMin="[^"]*" yMin="([^"]*)"[^>]*>([^<]*)</word>)re"));
  QList<TPdfWord> words;
  // Starts at -1 so the first "<page" match makes it 0.
  int sheet = -1;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(u"<page"))
      ++sheet;
    else
      words.append({m.captured(2), sheet, m.captured(1).toDouble()});
  }
  return words;
}

// Keeps every word whose text equals the given one exactly, in document order, so both the number
// of matches and their order can be checked.
QList<TPdfWord> WordsNamed(const QList<TPdfWord> &words, const QString &text) {
  QList<TPdfWord> found;
  for (const TPdfWord &w : words)
    if (w.Text == text)
      found.append(w);
  return found;
}

// The fixture sets English (United States) as the locale and fixes the clock, then builds a user
// window for "Zebulon" on a temporary data folder; TDialogAnswers lets each case script the next
// dialog. TearDown deletes the window and restores the whole Config saved in SetUp.
class PrintTest : public ::testing::Test, public TDialogAnswers {
private:
  TLocaleOverride m_locale;
  TClockOverride m_clock;
  TConfig m_savedConfig;

protected:
  PrintTest()
      : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)),
        m_clock(QDateTime(QDate(2014, 3, 15), QTime(10, 0))), m_printer(QPrinter::HighResolution) {}

  void SetUp() override {
    // Config is copied whole before any change, so TearDown restores every field and not only
    // those set here.
    m_savedConfig = Config;
    Config.DataFolder = m_folder.path();
    Config.MaxMonthIndex = (2016 - 1970) * 12 + 11;
    Config.ShowStudyReports = true;
    window = new Tfrm_User(QStringLiteral("Zebulon"));
    ASSERT_TRUE(window->LoadUser());
    window->applySettings();
  }
  void TearDown() override {
    // window is a QPointer, so if the window is already destroyed data() gives null and the delete
    // does nothing.
    delete window.data();
    Config = m_savedConfig;
  }

  TUserSession &Session() const { return window->Session(); }
  void RecordDay(int day, int hours, const QString &studies = QString()) {
    TDay d;
    d.Hours = hours;
    d.Studies = studies;
    // Saves the hours and the studies string for a day of the month now shown, through the
    // session; a failed save stops the case.
    ASSERT_TRUE(Session().SaveDay(Session().Shown().Day(day), d));
  }
  TReportTab *Tab(const char *name) const {
    return window->findChild<TReportTab *>(QString::fromLatin1(name));
  }

  // The next print dialog: its options are noted, then `choose` sets the range on the printer,
  // which writes PDF to the file; Accepted.
  void AnswerPrint(const std::function<void(QPrinter &)> &choose = {}) {
    AnswerDialog<QPrintDialog>([this, choose](QPrintDialog &dialog) {
      m_options = dialog.options();
      // The output is forced to a PDF file on Letter paper in portrait, so page positions do not
      // depend on the machine's default printer.
      m_printer.setOutputFormat(QPrinter::PdfFormat);
      m_printer.setOutputFileName(m_pdf);
      m_printer.setPageSize(QPageSize(QPageSize::Letter));
      m_printer.setPageOrientation(QPageLayout::Portrait);
      if (choose)
        choose(*dialog.printer());
      return int(QDialog::Accepted);
    });
  }
  QList<TPdfWord> Printed() {
    const QList<TPdfWord> words = PdfWords(m_pdf);
    // An empty list fails the case only when pdftotext is missing; with the tool present, an empty
    // PDF is left to the caller's own checks.
    if (words.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      ADD_FAILURE() << "pdftotext (poppler-utils) is not installed";
    return words;
  }
  // Two pages of Service Report: eleven days.
  void RecordElevenDays() {
    for (int d = 1; d <= 11; ++d)
      RecordDay(d, 1);
  }

  QPointer<Tfrm_User> window;
  QPrinter m_printer;
  QAbstractPrintDialog::PrintDialogOptions m_options;
  TTempFolder m_folder;
  // m_pdf is initialised from m_folder, which is declared before it and so is already built.
  const QString m_pdf = m_folder.file(QStringLiteral("printed.pdf"));
};

TEST_F(PrintTest, TabsThatCannotBePrintedSaySoAndShowNoDialog) {
  ASSERT_NE(window->findChild<QTextEdit *>(QStringLiteral("rich_Notes")), nullptr);
  // Notes made only of spaces, tabs and newlines count as none entered.
  window->findChild<QTextEdit *>(QStringLiteral("rich_Notes"))->setPlainText(QStringLiteral("  \n \n\t \n"));
  const struct {
    Tfrm_User::TUserTab tab;
    const char *message;
  } cases[] = {
      {Tfrm_User::TUserTab::Calendar, "The Calendar cannot be printed."},
      {Tfrm_User::TUserTab::Notes, "The Notes cannot be printed because none have been entered this month."},
      {Tfrm_User::TUserTab::ServiceReport,
       "The Service Report cannot be printed because no reportable activity occurred this month."},
      {Tfrm_User::TUserTab::StudyReport,
       "The Study Report cannot be printed because no studies were conducted this month."},
      {Tfrm_User::TUserTab::ManageStudies, "The Manage Studies information cannot be printed."},
  };
  // Each tab refuses with its own Warning; no dialog is shown and no PDF is written.
  for (const auto &c : cases) {
    Messages.clear();
    window->setCurrentTab(c.tab);
    window->printCurrentTab(m_printer);
    ASSERT_EQ(Messages.size(), 1u) << c.message;
    EXPECT_EQ(Messages[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(Messages[0].icon, QMessageBox::Warning);
  }
  EXPECT_TRUE(DialogsSeen.isEmpty());
  EXPECT_FALSE(QFile::exists(m_pdf));
}

TEST_F(PrintTest, TwoPageServiceReportStacksOnOneSheetAndKeepsTheShownPage) {
  RecordElevenDays();
  TReportTab *tab = Tab("tab_ServiceReport");
  ASSERT_EQ(tab->TabCaptions().size(), 2);
  // Page 1 is made the shown page and its picture kept first, so the case can check that printing
  // both pages leaves that page shown with the same picture.
  tab->SetCurrentTab(1);
  const QImage shown = tab->Picture();
  window->setCurrentTab(Tfrm_User::TUserTab::ServiceReport);

  AnswerPrint();
  window->printCurrentTab(m_printer);
  EXPECT_TRUE(Messages.empty());
  // With two pages the dialog offers a page range and the selection, but not printing to a file.
  EXPECT_TRUE(m_options.testFlag(QAbstractPrintDialog::PrintPageRange));
  EXPECT_TRUE(m_options.testFlag(QAbstractPrintDialog::PrintSelection));
  EXPECT_FALSE(m_options.testFlag(QAbstractPrintDialog::PrintToFile));
  // The name is written text on both slips, one sheet, the second slip 3.25 inches lower.
  const QList<TPdfWord> names = WordsNamed(Printed(), QStringLiteral("Zebulon"));
  ASSERT_EQ(names.size(), 2);
  EXPECT_EQ(names[0].Sheet, 0);
  EXPECT_EQ(names[1].Sheet, 0);
  // 3.25 inches is 3.25 × 72 = 234 points, and half a millimetre of tolerance is 0.5 / 25.4 × 72 ≈
  // 1.42 points.
  EXPECT_NEAR(names[1].Top - names[0].Top, 3.25 * 72, 0.5 / 25.4 * 72);
  EXPECT_EQ(tab->CurrentTab(), 1);
  EXPECT_EQ(tab->Picture(), shown);
  // No override cursor may remain once the job ends.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // The selection: only the shown page, where the first slip went.
  const double firstTop = names[0].Top;
  QFile::remove(m_pdf);
  // The selection prints only the shown page, and on the sheet it takes the first slip's place,
  // within half a point.
  AnswerPrint([](QPrinter &printer) { printer.setPrintRange(QPrinter::Selection); });
  window->printCurrentTab(m_printer);
  const QList<TPdfWord> words = Printed();
  const QList<TPdfWord> selected = WordsNamed(words, QStringLiteral("Zebulon"));
  ASSERT_EQ(selected.size(), 1);
  EXPECT_NEAR(selected[0].Top, firstTop, 0.5);
  EXPECT_EQ(tab->CurrentTab(), 1);
}

TEST_F(PrintTest, OnePageOffersNoRangeAndPrintsOneSlip) {
  RecordDay(2, 3);
  window->setCurrentTab(Tfrm_User::TUserTab::ServiceReport);
  AnswerPrint();
  window->printCurrentTab(m_printer);
  // A single page gives neither range option.
  EXPECT_FALSE(m_options.testFlag(QAbstractPrintDialog::PrintPageRange));
  EXPECT_FALSE(m_options.testFlag(QAbstractPrintDialog::PrintSelection));
  EXPECT_EQ(WordsNamed(Printed(), QStringLiteral("Zebulon")).size(), 1);

  // Cancel prints nothing.
  QFile::remove(m_pdf);
  // A rejected dialog writes no file and raises no message.
  AnswerDialog<QPrintDialog>([](QPrintDialog &) { return int(QDialog::Rejected); });
  window->printCurrentTab(m_printer);
  EXPECT_FALSE(QFile::exists(m_pdf));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(PrintTest, StudiesTwoToThreeOfThreeAndTheSelectedStudyStays) {
  QString held;
  for (const char *name : {"Abigail", "Barnaby", "Cornelius"}) {
    TStudy study;
    study.Name = QString::fromLatin1(name);
    // Each study needs a positive id; the ids, each followed by "|", are recorded on day 4, which
    // gives the Study Report three pages.
    const qint32 id = Session().AddStudy(study);
    ASSERT_GT(id, 0);
    held += QString::number(id) + QLatin1Char('|');
  }
  RecordDay(4, 1, held);
  TReportTab *tab = Tab("tab_StudyReport");
  ASSERT_EQ(tab->TabCaptions().size(), 3);
  tab->SetCurrentTab(0);
  window->setCurrentTab(Tfrm_User::TUserTab::StudyReport);

  // Pages 2 to 3 leave out Abigail's page and print Barnaby above Cornelius, while the tab still
  // shows page 0 afterwards.
  AnswerPrint([](QPrinter &printer) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
  });
  window->printCurrentTab(m_printer);
  const QList<TPdfWord> words = Printed();
  EXPECT_TRUE(WordsNamed(words, QStringLiteral("Abigail")).isEmpty());
  const QList<TPdfWord> second = WordsNamed(words, QStringLiteral("Barnaby"));
  const QList<TPdfWord> third = WordsNamed(words, QStringLiteral("Cornelius"));
  ASSERT_EQ(second.size(), 1);
  ASSERT_EQ(third.size(), 1);
  EXPECT_LT(second[0].Top, third[0].Top) << "in tab order, top to bottom";
  EXPECT_EQ(tab->CurrentTab(), 0);
}

TEST_F(PrintTest, NotesPrintOverAsManyPagesAsNeeded) {
  QString notes;
  // 150 lines, "Line1" to "Line150", need more than one sheet, so the last lands on a later sheet;
  // Notes offer no page range.
  for (int line = 1; line <= 150; ++line)
    notes += QStringLiteral("Line%1\n").arg(line);
  window->findChild<QTextEdit *>(QStringLiteral("rich_Notes"))->setPlainText(notes);
  window->setCurrentTab(Tfrm_User::TUserTab::Notes);
  AnswerPrint();
  window->printCurrentTab(m_printer);
  EXPECT_FALSE(m_options.testFlag(QAbstractPrintDialog::PrintPageRange));
  const QList<TPdfWord> words = Printed();
  ASSERT_EQ(WordsNamed(words, QStringLiteral("Line1")).size(), 1);
  const QList<TPdfWord> last = WordsNamed(words, QStringLiteral("Line150"));
  ASSERT_EQ(last.size(), 1);
  EXPECT_GT(last[0].Sheet, 0);
}

TEST_F(PrintTest, AFailedJobSaysSoWithTheNormalCursorAndTheNextOneWorks) {
  RecordDay(2, 3);
  window->setCurrentTab(Tfrm_User::TUserTab::ServiceReport);
  const QString good = m_pdf;
  // The output file lies in a folder that does not exist, so the job fails with the
  // unable-to-print message and the cursor is restored.
  AnswerPrint([this](QPrinter &printer) {
    printer.setOutputFileName(m_folder.file(QStringLiteral("no/such/x.pdf")));
  });
  window->printCurrentTab(m_printer);
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Tallyvane is unable to print.")});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  window->setCurrentTab(Tfrm_User::TUserTab::Notes);
  window->findChild<QTextEdit *>(QStringLiteral("rich_Notes"))->setPlainText(QStringLiteral("Some notes"));
  Messages.clear();
  // The Notes tab fails the same way; the third job, with the normal output file, then prints one
  // slip and raises no message.
  AnswerPrint([this](QPrinter &printer) {
    printer.setOutputFileName(m_folder.file(QStringLiteral("no/such/x.pdf")));
  });
  window->printCurrentTab(m_printer);
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Tallyvane is unable to print.")});

  Messages.clear();
  window->setCurrentTab(Tfrm_User::TUserTab::ServiceReport);
  AnswerPrint();
  window->printCurrentTab(m_printer);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(WordsNamed(Printed(), QStringLiteral("Zebulon")).size(), 1);
}

} // namespace

namespace {

// The unnamed namespace reopened here is the same one as above in this file, so PrintTest is still
// in scope.
TEST_F(PrintTest, CopyPutsTheSlipOnTheClipboardOnlyOnSlipTabs) {
  RecordElevenDays();
  QClipboard *clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("before"));
  // On Review and Calendar, Copy leaves the clipboard's "before" text untouched.
  for (Tfrm_User::TUserTab other : {Tfrm_User::TUserTab::Review, Tfrm_User::TUserTab::Calendar}) {
    window->setCurrentTab(other);
    window->copyImage();
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
  }

  TReportTab *tab = Tab("tab_ServiceReport");
  tab->SetCurrentTab(1);
  window->setCurrentTab(Tfrm_User::TUserTab::ServiceReport);
  window->copyImage();
  const QMimeData *data = clipboard->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasImage());
  const QImage copied = qvariant_cast<QImage>(data->imageData());
  // The bitmap has the slip form size and, converted to the tab picture's format, equals the shown
  // page 1; the conversion is there because the clipboard may hand the image back in another
  // format.
  EXPECT_EQ(copied.size(), SlipFormSize);
  EXPECT_EQ(copied.convertToFormat(tab->Picture().format()), tab->Picture());
  // The SVG is the shown page drawn as text: the name is written, not a bitmap.
  const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(svg.contains("Zebulon"));
  // The viewBox of 1650 × 975 matches the PNG export size checked below.
  EXPECT_TRUE(svg.contains("viewBox=\"0 0 1650 975\""));

  // The chart: its bitmap and its SVG.
  window->setCurrentTab(Tfrm_User::TUserTab::Chart);
  clipboard->setText(QStringLiteral("before"));
  window->copyImage();
  ASSERT_NE(clipboard->mimeData(), nullptr);
  EXPECT_TRUE(clipboard->mimeData()->hasImage());
  EXPECT_TRUE(clipboard->mimeData()->data(QStringLiteral("image/svg+xml")).contains("<svg"));
}

} // namespace

namespace {

// The text of a PDF, by pdftotext; its page count and page size in points, by pdfinfo.
QString PdfText(const QString &pdf) {
  QProcess process;
  // Unlike PdfWords, these run the tools by name with no PATH lookup; the export case skips itself
  // when pdfinfo is missing.
  process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  process.waitForFinished();
  return QString::fromUtf8(process.readAllStandardOutput());
}
QString PdfInfo(const QString &pdf) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {pdf});
  process.waitForFinished();
  return QString::fromUtf8(process.readAllStandardOutput());
}

class ExportTest : public PrintTest {
protected:
  // The next save dialog is answered with the file.
  void AnswerSave(const QString &file) {
    // selectFile names the chosen file and Accepted lets the export go ahead with it.
    AnswerDialog<QFileDialog>([file](QFileDialog &dialog) {
      dialog.selectFile(file);
      return int(QDialog::Accepted);
    });
  }
};

TEST_F(ExportTest, ServiceReportAsPdfPagesOfSlipSizeAndAsPng) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
    GTEST_SKIP() << "poppler-utils is not installed";
  // Ten days of one hour and an eleventh of seven give two slips, with 10 + 7 = 17 hours for the
  // month.
  for (int d = 1; d <= 11; ++d)
    RecordDay(d, d == 11 ? 7 : 1);
  window->setCurrentTab(Tfrm_User::TUserTab::ServiceReport);
  const QString pdf = m_folder.file(QStringLiteral("slips.pdf"));
  AnswerSave(pdf);
  window->exportCurrentTab();
  EXPECT_TRUE(Messages.empty());
  const QString info = PdfInfo(pdf);
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  // 396 × 234 points is 5.5 × 3.25 inches, one slip per page.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+396 x 234 pts"))))
      << info.toStdString();
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Zebulon")));
  EXPECT_TRUE(text.contains(QStringLiteral("17"))) << "the month's hours: " << text.toStdString();
  // The export remembers the folder it last wrote to.
  EXPECT_EQ(Config.ExportFolder, m_folder.path());
  // The exported slips for looking at, when TV_SCREENSHOT_DIR names a folder.
#ifdef TV_SLIP_FORMS_RCC
  if (const QString shots = qEnvironmentVariable("TV_SCREENSHOT_DIR"); !shots.isEmpty()) {
    // On the real blank form, as the program draws it.
    RegisterFontSubstitutes();
    // This block runs only when the build supplies the forms resource and the environment names a
    // folder; the resource is unregistered after the export.
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(TV_SLIP_FORMS_RCC)));
    const QString shot = QDir(shots).filePath(QStringLiteral("export-service-report.pdf"));
    QFile::remove(shot);
    AnswerSave(shot);
    window->exportCurrentTab();
    QResource::unregisterResource(QStringLiteral(TV_SLIP_FORMS_RCC));
  }
#endif

  const QString png = m_folder.file(QStringLiteral("slip.png"));
  AnswerSave(png);
  window->exportCurrentTab();
  const QImage image(png);
  // 1650 × 975 pixels at 300 dots per inch is 5.5 × 3.25 inches, the same slip as the PDF page,
  // and 300 / 0.0254 rounds to 11811 dots per metre.
  EXPECT_EQ(image.size(), QSize(1650, 975));
  EXPECT_EQ(image.dotsPerMeterX(), qRound(300 / 0.0254));

  // The notes: as PDF; blank notes are refused.
  window->setCurrentTab(Tfrm_User::TUserTab::Notes);
  // No save answer is queued before this export, because a space, a newline and a space count as
  // blank and the refusal comes before any file is asked for.
  window->findChild<QTextEdit *>(QStringLiteral("rich_Notes"))->setPlainText(QStringLiteral(" \n "));
  window->exportCurrentTab();
  EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral(
                                "The Notes cannot be exported because none have been entered this month.")});
  window->findChild<QTextEdit *>(QStringLiteral("rich_Notes"))
      ->setPlainText(QStringLiteral("Visited Hortense"));
  const QString notes = m_folder.file(QStringLiteral("notes.pdf"));
  AnswerSave(notes);
  window->exportCurrentTab();
  EXPECT_TRUE(PdfText(notes).contains(QStringLiteral("Visited Hortense")));

  // The review: its table as PDF text.
  window->setCurrentTab(Tfrm_User::TUserTab::Review);
  const QString review = m_folder.file(QStringLiteral("review.pdf"));
  AnswerSave(review);
  window->exportCurrentTab();
  EXPECT_FALSE(PdfText(review).trimmed().isEmpty());

  // The chart in each of its three kinds.
  window->setCurrentTab(Tfrm_User::TUserTab::Chart);
  const QString chartPdf = m_folder.file(QStringLiteral("chart.pdf"));
  const QString chartSvg = m_folder.file(QStringLiteral("chart.svg"));
  const QString chartPng = m_folder.file(QStringLiteral("chart.png"));
  // The same export call writes PDF, SVG or PNG according to the chosen file's suffix.
  for (const QString &file : {chartPdf, chartSvg, chartPng}) {
    AnswerSave(file);
    window->exportCurrentTab();
  }
  EXPECT_TRUE(PdfInfo(chartPdf).contains(QStringLiteral("Pages:")));
  QFile svg(chartSvg);
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  EXPECT_FALSE(QImage(chartPng).isNull());
  // Messages were empty at the start of the case, so the blank notes' refusal must be the only
  // message.
  EXPECT_EQ(MessageTexts().size(), 1) << "only the blank notes' refusal";
}

} // namespace

namespace {

TEST_F(PrintTest, ReviewPrintsAsTextAndTheChartThroughItsPreview) {
  RecordDay(2, 3);
  window->setCurrentTab(Tfrm_User::TUserTab::Review);
  AnswerPrint();
  window->printCurrentTab(m_printer);
  EXPECT_TRUE(Messages.empty());
  EXPECT_FALSE(m_options.testFlag(QAbstractPrintDialog::PrintPageRange));
  EXPECT_FALSE(PdfWords(m_pdf).isEmpty()) << "the review's table written as text";

  QFile::remove(m_pdf);
  window->setCurrentTab(Tfrm_User::TUserTab::Chart);
  QString caption;
  // The chart goes to a print preview instead of the print dialog: the answer records its caption,
  // points the printer at the PDF file and prints from the preview widget if one is found.
  AnswerDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
    caption = preview.windowTitle();
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(m_pdf);
    auto *widget = preview.findChild<QPrintPreviewWidget *>();
    if (widget)
      widget->print();
    return int(QDialog::Accepted);
  });
  window->printCurrentTab(m_printer);
  EXPECT_EQ(caption, QStringLiteral("Chart Print Preview"));
  EXPECT_TRUE(QFile::exists(m_pdf));
  EXPECT_TRUE(Messages.empty());
}

} // namespace
