// Slips on paper: the cell arithmetic, and real print jobs written as PDF, rendered and measured
// where every slip lies on its sheet.

#include "SlipPrinting.h"

#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

TEST(SlipPrintingTest, CellIsFiveAndAHalfByThreeAndAQuarterInchesHalfToEven) {
  // Exact multiples need no rounding: 1200 × 5.5 = 6600 and 1200 × 3.25 = 3900.
  EXPECT_EQ(SlipCellSize(1200), QSize(6600, 3900));
  EXPECT_EQ(SlipCellSize(300), QSize(1650, 975));
  // 101 * 5.5 = 555.5 -> 556, 101 * 3.25 = 328.25 -> 328; 99 * 5.5 = 544.5 -> 544
  EXPECT_EQ(SlipCellSize(101), QSize(556, 328));
  EXPECT_EQ(SlipCellSize(99).width(), 544);
}

TEST(SlipPrintingTest, SlipsFillRowsThenSheets) {
  const int dpi = 100; // cells of 550 x 325
  // Letter portrait, printable 8 x 10.5 inches: one column, three rows.
  const QList<TSlipPlacement> portrait = PlaceSlips(4, {800, 1050}, dpi);
  // The 800 width is below two cells of 550, and 1050 holds three rows of 325 (975), so the fourth
  // slip starts sheet 1 at the origin.
  const QList<TSlipPlacement> portraitExpected{
      {0, {0, 0, 550, 325}}, {0, {0, 325, 550, 325}}, {0, {0, 650, 550, 325}}, {1, {0, 0, 550, 325}}};
  EXPECT_EQ(portrait, portraitExpected);
  // A printable width of exactly 11 inches takes two slips side by side.
  const QList<TSlipPlacement> wide = PlaceSlips(3, {1100, 650}, dpi);
  // 1100 holds exactly two cells of 550, and 650 holds two rows, so the third slip opens the
  // second row.
  const QList<TSlipPlacement> wideExpected{
      {0, {0, 0, 550, 325}}, {0, {550, 0, 550, 325}}, {0, {0, 325, 550, 325}}};
  EXPECT_EQ(wide, wideExpected);
  // A sheet smaller than a slip still takes one slip per sheet.
  EXPECT_EQ(PlaceSlips(2, {300, 200}, dpi)[1].Sheet, 1);
}

TEST(SlipPrintingTest, RangeChoosesSlips) {
  struct Case {
    TSlipJob job;
    QList<int> slips;
  };
  // Selection takes only the current slip. Pages 2 to 3 give the zero-based slips 1 and 2, a page
  // end past the count stops at the last slip, and a job of zero slips gives none.
  const Case cases[] = {
      {{3, 1, TSlipRange::All, 1, 1}, {0, 1, 2}}, {{3, 1, TSlipRange::Selection, 1, 1}, {1}},
      {{3, 0, TSlipRange::Pages, 2, 3}, {1, 2}},  {{3, 0, TSlipRange::Pages, 2, 9}, {1, 2}},
      {{0, 0, TSlipRange::All, 1, 1}, {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(SlipsToPrint(c.job), c.slips);
}

// The sheets of a PDF rendered at `dpi`, by pdftoppm.
QList<QImage> RenderPdf(const QString &pdf, int dpi) {
  // Without pdftoppm the list is empty, and the job tests skip on that.
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty())
    return {};
  const QString prefix = pdf + QStringLiteral("-sheet");
  QProcess::execute(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
  QList<QImage> sheets;
  const QFileInfo info(pdf);
  // The rendered files are found by the name pattern and sorted by name, so the sheets come back
  // in file-name order.
  QStringList files =
      QDir(info.path()).entryList({info.fileName() + QStringLiteral("-sheet*.png")}, QDir::Files, QDir::Name);
  for (const QString &file : files)
    sheets.append(QImage(info.path() + u'/' + file));
  return sheets;
}

// The bounding box of the pixels near the colour, in millimetres on the sheet.
QRectF ColourBox(const QImage &sheet, QColor colour, int dpi) {
  int left = sheet.width(), top = sheet.height(), right = -1, bottom = -1;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) {
      const QColor c = sheet.pixelColor(x, y);
      // A pixel counts when its channel differences add up to less than 60, which lets smoothed
      // edges near the colour in.
      if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) <
          60) {
        left = qMin(left, x), right = qMax(right, x);
        top = qMin(top, y), bottom = qMax(bottom, y);
      }
    }
  if (right < 0)
    return {};
  // At 150 dpi one pixel is 25.4 / 150, about 0.17 mm. The + 1 counts the last pixel's own width.
  const double mm = 25.4 / dpi;
  return QRectF(left * mm, top * mm, (right + 1 - left) * mm, (bottom + 1 - top) * mm);
}

class SlipPrintJobTest : public ::testing::Test {
protected:
  // The printer writes a PDF of Letter portrait with 10 mm side margins and 12 mm top and bottom
  // margins, which Expected assumes.
  SlipPrintJobTest() : m_printer(QPrinter::HighResolution) {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(m_folder.file(QStringLiteral("slips.pdf")));
    m_printer.setPageSize(QPageSize(QPageSize::Letter));
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_printer.setPageMargins(QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter);
  }
  // Slip i filled with its own colour.
  static void DrawColour(QPainter &painter, const QRectF &target, int index) {
    painter.fillRect(target, Colours[index]);
  }
  // The job's sheets as rendered.
  QList<QImage> Sheets() { return RenderPdf(m_printer.outputFileName(), Dpi); }
  QRectF Expected(int column, int row) const {
    // The slip's cell in millimetres, offset by the margins. For example, Expected(0, 1) is at x
    // 10 and y 12 + 82.55 = 94.55, with size 139.7 × 82.55.
    return QRectF(10 + column * 5.5 * 25.4, 12 + row * 3.25 * 25.4, 5.5 * 25.4, 3.25 * 25.4);
  }
  static void ExpectNear(const QRectF &actual, const QRectF &expected) {
    // 0.5 mm is about three pixels at 150 dpi.
    const double tolerance = 0.5;
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
  }

  static constexpr int Dpi = 150;
  static inline const QColor Colours[] = {Qt::red, Qt::green, Qt::blue, Qt::magenta};
  TTempFolder m_folder;
  QPrinter m_printer;
};

TEST_F(SlipPrintJobTest, TwoSlipsOnLetterPortraitStackOnOneSheet) {
  // The range is All, so both slips print although slip 1 is current. Letter portrait gives 195.9
  // mm of width, room for only one 139.7 mm column.
  ASSERT_TRUE(PrintSlips(m_printer, {2, 1, TSlipRange::All, 1, 2}, DrawColour));
  const QList<QImage> sheets = Sheets();
  if (sheets.isEmpty())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  ASSERT_EQ(sheets.size(), 1);
  ExpectNear(ColourBox(sheets[0], Colours[0], Dpi), Expected(0, 0));
  ExpectNear(ColourBox(sheets[0], Colours[1], Dpi), Expected(0, 1));
}

TEST_F(SlipPrintJobTest, FourSlipsSpillOntoASecondSheetAndLandscapeTakesTwoAbreast) {
  ASSERT_TRUE(PrintSlips(m_printer, {4, 0, TSlipRange::All, 1, 4}, DrawColour));
  QList<QImage> sheets = Sheets();
  if (sheets.isEmpty())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  ASSERT_EQ(sheets.size(), 2);
  // 255.4 mm of printable height holds three rows of 82.55 mm, so slip 2 is the last on sheet 0
  // and slip 3 starts sheet 1.
  ExpectNear(ColourBox(sheets[0], Colours[2], Dpi), Expected(0, 2));
  ExpectNear(ColourBox(sheets[1], Colours[3], Dpi), Expected(0, 0));
  EXPECT_TRUE(ColourBox(sheets[1], Colours[0], Dpi).isNull());

  // Legal landscape (14 inches less the margins) takes two slips to a row.
  QFile::remove(m_printer.outputFileName());
  for (const QString &file : QDir(m_folder.path()).entryList({QStringLiteral("*.png")}))
    QFile::remove(m_folder.file(file));
  m_printer.setPageSize(QPageSize(QPageSize::Legal));
  m_printer.setPageOrientation(QPageLayout::Landscape);
  m_printer.setPageMargins(QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter);
  // The 335.6 mm of width holds two columns of 139.7 mm, and the 191.9 mm of height holds two
  // rows, so slip 1 sits at column 1 and slip 2 wraps to row 1.
  ASSERT_TRUE(PrintSlips(m_printer, {3, 0, TSlipRange::All, 1, 3}, DrawColour));
  sheets = Sheets();
  // pdftoppm was already found above, so an empty list here is a failure rather than a skip.
  ASSERT_EQ(sheets.size(), 1);
  ExpectNear(ColourBox(sheets[0], Colours[1], Dpi), Expected(1, 0));
  ExpectNear(ColourBox(sheets[0], Colours[2], Dpi), Expected(0, 1));
}

TEST_F(SlipPrintJobTest, SelectionPrintsOnlyTheShownSlipTopLeft) {
  // Slip 2 is current, so only its blue cell prints, at the first cell of the sheet.
  ASSERT_TRUE(PrintSlips(m_printer, {3, 2, TSlipRange::Selection, 1, 3}, DrawColour));
  QList<QImage> sheets = Sheets();
  if (sheets.isEmpty())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  ASSERT_EQ(sheets.size(), 1);
  ExpectNear(ColourBox(sheets[0], Colours[2], Dpi), Expected(0, 0));
  EXPECT_TRUE(ColourBox(sheets[0], Colours[0], Dpi).isNull());
  EXPECT_TRUE(ColourBox(sheets[0], Colours[1], Dpi).isNull());
}

TEST(SlipPrintFailureTest, APrinterThatCannotStartFailsAndIsAbandoned) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The folder does not exist, so the PDF cannot be opened. The draw callback must never run, and
  // the printer must not stay Active.
  printer.setOutputFileName(QStringLiteral("/nonexistent-folder/for/slips.pdf"));
  int drawn = 0;
  EXPECT_FALSE(
      PrintSlips(printer, {1, 0, TSlipRange::All, 1, 1}, [&](QPainter &, const QRectF &, int) { ++drawn; }));
  EXPECT_EQ(drawn, 0);
  EXPECT_NE(printer.printerState(), QPrinter::Active);
}

} // namespace
