// Drawing one slip: the Service Report of a busy month of the older form (ten day lines) and the
// Study Report, as the tab shows them (the form's own bitmap, then scaled smoothly to a tab of
// 800 x 473) and as a printer draws them at 600 dpi (3300 x 1950 device pixels). The floor beside
// each is the blank form alone at the same size: what the paper costs before anything is written.

#include "GuiGeneral.h"
#include "ReportSlips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <benchmark/benchmark.h>

namespace {

TServiceReportMonth BusyMonth() {
  TServiceReportMonth report;
  report.UserName = QStringLiteral("Margaret Ellison");
  report.Month = {2014, 10};
  report.Rollover = 30;
  for (int d = 1; d <= 10; ++d) {
    TBaseDay &day = report.Days[size_t(2 * d)];
    day.Hours = d % 4 + 1;
    day.Minutes = (d * 25) % 60;
    day.Magazines = d % 3 ? 0 : 5;
    day.Brochures = d % 4 ? 0 : 2;
    day.ReturnVisits = d % 2;
    report.Total.Hours += day.Hours;
    report.Total.Minutes += day.Minutes;
    report.Total.Magazines += day.Magazines;
    report.Total.Brochures += day.Brochures;
    report.Total.ReturnVisits += day.ReturnVisits;
  }
  report.Total.DistinctStudies = 2;
  CarryMinutes(report.Total.Hours, report.Total.Minutes);
  return report;
}

// Sizes: 0 the tab (form bitmap scaled to 800 wide), 1 a printer at 600 dpi.
QImage Target(int which) {
  QImage image(which == 0 ? SlipFormSize : QSize(3300, 1950), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

QImage ToTab(const QImage &slip) {
  return slip.scaled(QSize(800, 473), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void BM_ServiceReport(benchmark::State &state) {
  const TServiceReportMonth report = BusyMonth();
  for (auto _ : state) {
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(ToTab(DrawServiceReport(report, 0)).constBits());
    } else {
      QImage page = Target(1);
      QPainter painter(&page);
      DrawServiceReport(painter, QRectF(page.rect()), report, 0);
      painter.end();
      benchmark::DoNotOptimize(page.constBits());
    }
  }
}
BENCHMARK(BM_ServiceReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StudyReport(benchmark::State &state) {
  // The slip's texts as a study's month gives them; looking the study up is not drawing.
  TSlipContent content;
  content.Form = TSlipForm::StudyReport1979;
  content.Texts = {{QStringLiteral("box-study"), QStringLiteral("Helen Okafor")},
                   {QStringLiteral("box-month"), QStringLiteral("Oct 2014")},
                   {QStringLiteral("box-address"), QStringLiteral("27 Willow Lane, Riverside")},
                   {QStringLiteral("box-timesheld"), QStringLiteral("4")},
                   {QStringLiteral("box-check"), QString::fromUcs4(&CheckMark, 1)},
                   {QStringLiteral("box-username"), QStringLiteral("Margaret Ellison")},
                   {QStringLiteral("box-heldwhen"), QStringLiteral("Thursdays, 6 pm")},
                   {QStringLiteral("box-publication"), QStringLiteral("Reading Together")}};
  for (auto _ : state) {
    QImage page = Target(int(state.range(0)));
    QPainter painter(&page);
    DrawSlip(painter, QRectF(page.rect()), content);
    painter.end();
    if (state.range(0) == 0)
      page = ToTab(page);
    benchmark::DoNotOptimize(page.constBits());
  }
}
BENCHMARK(BM_StudyReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BlankFormFloor(benchmark::State &state) {
  const QString resource = SlipFormResource(TSlipForm::ServiceReport2013);
  for (auto _ : state) {
    QImage page = Target(int(state.range(0)));
    QPainter painter(&page);
    QSvgRenderer blank(resource);
    blank.render(&painter, QRectF(page.rect()));
    painter.end();
    if (state.range(0) == 0)
      page = ToTab(page);
    benchmark::DoNotOptimize(page.constBits());
  }
}
BENCHMARK(BM_BlankFormFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  RegisterFontSubstitutes();
  if (!QResource::registerResource(QStringLiteral(TV_SLIP_FORMS_RCC))) {
    fprintf(stderr, "The blank forms %s are missing: build tallyvane_slip_forms first.\n", TV_SLIP_FORMS_RCC);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
