// The drawn slips: every value lands inside its box of the blank form at any size, the frame and
// the texts come out in their colours, a missing picture library leaves a white page. Pictures
// for looking at by eye are written when TV_SCREENSHOT_DIR names a folder.

#include "ConfigClass.h"
#include "FakeStoreOwner.h"
#include "GuiGeneral.h"
#include "ReportSlips.h"
#include "StudyData.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// The compiled resource file holding the blank forms, its path taken from the TV_SLIP_FORMS_RCC
// macro.
const QString FormsFile = QStringLiteral(TV_SLIP_FORMS_RCC);

// The forms and fonts as the program has them after its start.
void RegisterSlipForms() {
  // The static lambda runs once per process, so later calls only reuse its result; a test that
  // unregisters the forms must register them again itself.
  static const bool done = [] {
    RegisterFontSubstitutes();
    return QResource::registerResource(FormsFile);
  }();
  // A failed ASSERT inside this helper ends only the helper, but it still marks the calling test
  // as failed.
  ASSERT_TRUE(done) << FormsFile.toStdString();
}

// The widest value a field plausibly holds.
QString WidestValue(TSlipForm form, const QString &id) {
  // Each case below returns a string at least as wide as real data is likely to be, so a box that
  // holds it will hold ordinary values too.
  if (id == u"box-name" || id == u"box-study" || id == u"box-username")
    return QStringLiteral("Bartholomew Fitzgerald-Underwood"); // 32 characters
  // The month is measured in the slip's own font rather than by letter count. The search starts
  // from an empty string whose advance is zero, so the first month is always taken before it is
  // compared with the others.
  if (id == u"box-month") {
    // The widest of the year's months as the slip writes them.
    const QFontMetricsF metrics(SlipTextFont(SlipFontPixels(form, 1), true, false));
    QString widest;
    for (int m = 1; m <= 12; ++m) {
      const QString text = SlipMonthText({2088, m});
      if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
        widest = text;
    }
    return widest;
  }
  if (id == u"box-note")
    return QStringLiteral("0:59 transferred to next month.  0:59 of total not shown.");
  // Suffix matches come after the exact ids, and anything still unmatched falls through to "9999".
  if (id.endsWith(u"hours"))
    return QStringLiteral("999:59");
  if (id.endsWith(u"date"))
    return QStringLiteral("12/28");
  if (id == u"box-address")
    return QStringLiteral("1234 Evergreen Terrace, Apartment 5, Springfield");
  if (id == u"box-heldwhen")
    return QStringLiteral("Tuesdays and Fridays, 7:30 pm");
  if (id == u"box-publication")
    return QStringLiteral("Reading Together, Volume Two");
  if (id == u"box-check")
    return QString::fromUcs4(&CheckMark, 1);
  if (id == u"box-timesheld")
    return QStringLiteral("31");
  return QStringLiteral("9999");
}

// The bounding box of everything drawn on a transparent image.
QRect InkBounds(const QImage &image) {
  // A default QRect is null, and uniting a null rect with another gives the other. The box
  // therefore grows pixel by pixel and stays empty when nothing was drawn.
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    // Reading a scan line as QRgb only works for 32-bit formats such as the ARGB32 image the test
    // creates. Any alpha above zero counts, so even the faintest smoothed edge is included.
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) > 0)
        ink |= QRect(x, y, 1, 1);
  }
  return ink;
}

// For every form and every field, the widest value is drawn alone onto a transparent image at
// several sizes. Its ink must stay within the field's box from the SVG, scaled to that size.
TEST(SlipForms, EveryValueLiesInsideItsBoxAtAnySize) {
  RegisterSlipForms();
  const TConfigOverride config;
  const TLocaleOverride locale{QLocale(QLocale::English, QLocale::UnitedStates)};
  const QSize sizes[] = {SlipFormSize, QSize(550, 325), QSize(3300, 1950)};
  for (TSlipForm form :
       {TSlipForm::ServiceReport2013, TSlipForm::ServiceReport2015, TSlipForm::StudyReport1979}) {
    QSvgRenderer blank(SlipFormResource(form));
    ASSERT_TRUE(blank.isValid()) << SlipFormResource(form).toStdString();
    // The view box must match SlipFormSize, so that element bounds are in slip pixels and can be
    // scaled by the plain ratios sx and sy below.
    EXPECT_EQ(blank.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(SlipFormSize)));
    for (const TSlipField &field : SlipFields(form)) {
      ASSERT_TRUE(blank.elementExists(field.Id)) << field.Id.toStdString();
      const QRectF box = blank.boundsOnElement(field.Id);
      for (const QSize &size : sizes) {
        const QString text = WidestValue(form, field.Id);
        TSlipContent content;
        content.Form = form;
        // Note-font fields are filled through content.Note and all others through Texts keyed by
        // the field id. Only this one value is set, so the test expects all ink to belong to it.
        if (field.Font == TSlipFont::Note)
          content.Note = text;
        else
          content.Texts = {{field.Id, text}};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
          // The painter is closed when its scope ends, so painting is finished before the image is
          // read.
          QPainter painter(&image);
          DrawSlip(painter, QRectF(image.rect()), content, false);
        }
        const QRect ink = InkBounds(image);
        const double sx = double(size.width()) / SlipFormSize.width();
        const double sy = double(size.height()) / SlipFormSize.height();
        // For example, an image half the form's width gives sx = 0.5, and a box at x 100 and width
        // 200 becomes x 50 and width 100.
        const QRectF scaled(box.x() * sx, box.y() * sy, box.width() * sx, box.height() * sy);
        // One device pixel of smoothing is allowed at the edges.
        const QRectF allowed = scaled.adjusted(-1, -1, 1, 1);
        // Empty ink means the value was not drawn at all. That is reported here, because an empty
        // rect would pass the check below.
        ASSERT_FALSE(ink.isEmpty()) << field.Id.toStdString();
        EXPECT_TRUE(allowed.contains(QRectF(ink)))
            << "form " << int(form) << ", " << field.Id.toStdString() << " \"" << text.toStdString()
            << "\" at " << size.width() << "x" << size.height() << ": ink " << ink.x() << "," << ink.y()
            << " " << ink.width() << "x" << ink.height() << " box " << scaled.x() << "," << scaled.y() << " "
            << scaled.width() << "x" << scaled.height();
      }
    }
  }
}

// Only RGB is compared, since the alpha byte is masked off. Both ends of the area are inclusive,
// matching QRect's bottom() and right().
int CountColour(const QImage &image, const QRect &area, QRgb colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
        ++count;
  return count;
}

// Box coordinates are in form units. These equal slip pixels only because the drawn slip is
// SlipFormSize, which the colour test asserts. toAlignedRect rounds outward to whole pixels.
QRect BoxOf(TSlipForm form, const QString &id) {
  return QSvgRenderer(SlipFormResource(form)).boundsOnElement(id).toAlignedRect();
}

// One day, index 6, carries 3:20 and six magazines, and the total repeats it. The books total
// stays zero, so its box is expected to get no report colour.
TServiceReportMonth FilledMonth() {
  TServiceReportMonth report;
  report.UserName = QStringLiteral("Ann Example");
  report.Month = {2014, 5};
  TBaseDay &day = report.Days[6];
  day.Hours = 3;
  day.Minutes = 20;
  day.Magazines = 6;
  report.Total = TTotal();
  report.Total.Hours = 3;
  report.Total.Minutes = 20;
  report.Total.Magazines = 6;
  return report;
}

TEST(SlipForms, FrameBlackTextInTheReportColourNoteInRed) {
  RegisterSlipForms();
  const TConfigOverride config;
  Config.ReportTextColor = 0x206010; // red 0x10, green 0x60, blue 0x20
  const QRgb reportColour = qRgb(0x10, 0x60, 0x20);
  // The colour counts below match exact colours only, so smoothed glyph edges are not counted. The
  // thresholds need solid strokes of the value.
  const QImage slip = DrawServiceReport(FilledMonth(), 0);
  ASSERT_EQ(slip.size(), SlipFormSize);
  // The frame: two pixels inside every edge.
  for (const QPoint &p : {QPoint(0, 0), QPoint(1, 500), QPoint(1648, 974), QPoint(800, 1), QPoint(800, 973)})
    EXPECT_EQ(slip.pixel(p) & 0xFFFFFF, 0u) << p.x() << "," << p.y();
  const TSlipForm form = TSlipForm::ServiceReport2013;
  EXPECT_GT(CountColour(slip, BoxOf(form, QStringLiteral("box-name")), reportColour), 100);
  EXPECT_GT(CountColour(slip, BoxOf(form, QStringLiteral("box-day1-magazines")), reportColour), 30);
  EXPECT_GT(CountColour(slip, BoxOf(form, QStringLiteral("box-total-hours")), reportColour), 30);
  EXPECT_EQ(CountColour(slip, BoxOf(form, QStringLiteral("box-total-books")), reportColour), 0);
  EXPECT_GT(CountColour(slip, BoxOf(form, QStringLiteral("box-note")), qRgb(255, 0, 0)), 30)
      << "0:20 of total not shown.";

  // The check mark of a study's slip, in the report colour too.
  TTempFolder folder;
  // The fake store owner on a temporary folder backs the study data, which the month only points
  // to.
  TFakeStoreOwner owner(folder.path());
  TStudyData studies(owner);
  studies.Studies[1].ID = 4;
  studies.Studies[1].Name = QStringLiteral("Ann");
  studies.Count = 1;
  TStudyReportMonth month;
  month.Month = {2014, 5};
  // The total carries the same number, 4, as the study's ID set above.
  month.Total.Studies = QStringLiteral("4|");
  month.Total.DistinctStudies = 1;
  month.Studies = &studies;
  const QImage study = DrawStudyReport(month, QStringLiteral("Ann"));
  EXPECT_GT(CountColour(study, BoxOf(TSlipForm::StudyReport1979, QStringLiteral("box-check")), reportColour),
            200);
}

TEST(SlipForms, WithoutThePictureLibraryTheSlipIsAWhitePage) {
  RegisterSlipForms();
  const TConfigOverride config;
  const TSlipForm form = TSlipForm::ServiceReport2013;
  // A pixel of the caption band over the day lines, printed grey on the form.
  const QPoint band = BoxOf(form, QStringLiteral("box-day1-books")).topLeft() - QPoint(-20, 20);
  const QImage withForm = DrawServiceReport(FilledMonth(), 0);
  EXPECT_NE(withForm.pixel(band) & 0xFFFFFF, 0xFFFFFFu);

  // The forms are registered again straight after drawing and before any ASSERT that might end the
  // test early. The static flag in RegisterSlipForms would not register them again for later
  // tests.
  ASSERT_TRUE(QResource::unregisterResource(FormsFile));
  const QImage bare = DrawServiceReport(FilledMonth(), 0);
  ASSERT_TRUE(QResource::registerResource(FormsFile));
  EXPECT_EQ(bare.size(), SlipFormSize);
  EXPECT_EQ(bare.pixel(band) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(bare.pixel(1, 1) & 0xFFFFFF, 0u) << "the frame";
  // Under the overridden config the test expects the values in pure blue.
  EXPECT_GT(CountColour(bare, BoxOf(form, QStringLiteral("box-name")), qRgb(0, 0, 255)), 100) << "the values";
}

// ---------------------------------------------------------------------------------------------

TEST(SlipScreenshots, WrittenWhenAsked) {
  const QString folder = qEnvironmentVariable("TV_SCREENSHOT_DIR");
  if (folder.isEmpty())
    GTEST_SKIP() << "TV_SCREENSHOT_DIR not set";
  RegisterSlipForms();
  const TConfigOverride config;
  const TLocaleOverride locale{QLocale(QLocale::English, QLocale::UnitedStates)};
  const auto save = [&folder](const QImage &image, const char *name) {
    EXPECT_TRUE(image.save(QDir(folder).filePath(QString::fromLatin1(name))));
  };

  // A busy month of the older form: thirteen days, so two pages.
  TServiceReportMonth older;
  older.UserName = QStringLiteral("Margaret Ellison");
  older.Month = {2014, 10};
  older.Rollover = 30;
  const int busy[] = {1, 2, 4, 6, 8, 11, 13, 15, 18, 20, 22, 25, 29};
  int n = 0;
  for (int d : busy) {
    TBaseDay &day = older.Days[size_t(d - 1)];
    day.Hours = 1 + n % 4;
    day.Minutes = (n * 25) % 60;
    day.Magazines = n % 3 == 0 ? 4 + n % 5 : 0;
    day.Books = n % 5 == 2 ? 1 : 0;
    day.Brochures = n % 4 == 1 ? 2 : 0;
    day.Tracts = n % 6 == 3 ? 3 : 0;
    day.ReturnVisits = n % 2 ? 1 + n % 3 : 0;
    day.Studies = n % 4 == 0 ? QStringLiteral("1|") : (n % 4 == 2 ? QStringLiteral("2|") : QString());
    TTotal &t = older.Total;
    t.Hours += day.Hours;
    t.Minutes += day.Minutes;
    t.Magazines += day.Magazines;
    t.Books += day.Books;
    t.Brochures += day.Brochures;
    t.Tracts += day.Tracts;
    t.ReturnVisits += day.ReturnVisits;
    t.Studies += day.Studies;
    ++n;
  }
  older.Total.Minutes += older.Rollover;
  CarryMinutes(older.Total.Hours, older.Total.Minutes);
  // The totals' study strings are the days' strings joined, and CountDistinct works on that joined
  // text.
  older.Total.DistinctStudies = TStudyData::CountDistinct(older.Total.Studies);
  save(DrawServiceReport(older, 0), "slip-service-report-2014-page1.png");
  save(DrawServiceReport(older, 1), "slip-service-report-2014-page2.png");

  // The same figures dated in 2016, with video showings set as well.
  TServiceReportMonth newer = older;
  newer.Month = {2016, 3};
  newer.Total.VideoShowings = 2;
  save(DrawServiceReport(newer, 0), "slip-service-report-2016.png");

  // A month with only tracts and a negative rollover.
  TServiceReportMonth nothing;
  nothing.UserName = older.UserName;
  nothing.Month = {2016, 4};
  nothing.Days[2].Tracts = 5;
  nothing.Total.Tracts = 5;
  nothing.Rollover = -45;
  save(DrawServiceReport(nothing, 0), "slip-nothing-reportable.png");

  TTempFolder data;
  TFakeStoreOwner owner(data.path());
  TStudyData studies(owner);
  studies.Studies[1] = {
      QStringLiteral("Helen Okafor"),    QStringLiteral("27 Willow Lane\nRiverside"), QString(), 1, false,
      QStringLiteral("Thursdays, 6 pm"), QStringLiteral("Reading Together")};
  studies.Studies[2] = {QStringLiteral("david Brandt"),
                        QStringLiteral("Flat 3, Harbour Court\nWestport"),
                        QString(),
                        2,
                        false,
                        QStringLiteral("Saturday mornings"),
                        QStringLiteral("Questions Young People Ask")};
  studies.Count = 2;
  TStudyReportMonth month;
  month.UserName = older.UserName;
  month.Month = older.Month;
  month.Total = older.Total;
  month.Studies = &studies;
  const QStringList tabs = BuildStudyReportPages(month);
  // The expected order puts the lower-case name first, which plain character-code order would not.
  ASSERT_EQ(tabs, (QStringList{QStringLiteral("david Brandt"), QStringLiteral("Helen Okafor")}));
  save(DrawStudyReport(month, tabs[0]), "slip-study-report-1.png");
  save(DrawStudyReport(month, tabs[1]), "slip-study-report-2.png");
}

} // namespace
