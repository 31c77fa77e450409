#include "RangeChart.h"

#include <QDateTimeAxis>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <algorithm>

TRangeChart::TRangeChart(QWidget *parent) : QChartView(parent) {
  setObjectName(QStringLiteral("chart"));
  auto *chart = new QChart;
  setChart(chart);
  setRenderHint(QPainter::Antialiasing);
  chart->setTitle(QString());
  chart->setAnimationOptions(QChart::SeriesAnimations | QChart::GridAxisAnimations);
  QLinearGradient background(0, 0, 0, 1);
  background.setCoordinateMode(QGradient::ObjectBoundingMode);
  background.setColorAt(0, QColor(0xC0, 0xC0, 0xC0));
  background.setColorAt(1, Qt::white);
  chart->setBackgroundBrush(background);
  chart->setPlotAreaBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(true);
  chart->legend()->setVisible(false);
  chart->legend()->setAlignment(Qt::AlignBottom);

  m_dateAxis = new QDateTimeAxis(chart);
  m_dateAxis->setFormat(QStringLiteral("MMM yy"));
  m_dateAxis->setLabelsAngle(-90);
  chart->addAxis(m_dateAxis, Qt::AlignBottom);

  m_valueAxis = new QValueAxis(chart);
  m_valueAxis->setLabelFormat(QStringLiteral("%g"));
  QFont titleFont = m_valueAxis->titleFont();
  titleFont.setBold(true);
  m_valueAxis->setTitleFont(titleFont);
  m_valueAxis->setTitleBrush(QColor(Qt::blue));
  m_valueAxis->setRange(0, 1);
  chart->addAxis(m_valueAxis, Qt::AlignLeft);

  setRubberBand(QChartView::RectangleRubberBand);
}

QList<TChartSlot> TRangeChart::Fill(TChartDisplay display, const QList<TChartUser> &users) {
  UndoZoom();
  QChart *chart = this->chart();
  for (QLineSeries *series : std::as_const(m_series)) {
    chart->removeSeries(series);
    delete series;
  }
  m_series.clear();
  m_valueAxis->setTitleText(ChartAxisTitle(display));

  QList<TChartSlot> charted;
  for (const TChartUser &user : users) {
    if (m_series.size() == MaxSeries)
      break;
    auto *series = new QLineSeries;
    series->setName(user.Title);
    const TTotals &totals = *user.RangeTotals;
    QList<QPointF> points;
    points.reserve(totals.Count);
    for (int i = 1; i <= std::min(totals.Count, TTotals::MaxMonths); ++i) {
      const TTotal &month = totals.Months[i];
      points.append(QPointF(static_cast<qreal>(month.MonthStart.startOfDay().toMSecsSinceEpoch()),
                            static_cast<qreal>(MonthValue(month, display))));
    }
    series->replace(points);
    chart->addSeries(series);
    series->attachAxis(m_dateAxis);
    series->attachAxis(m_valueAxis);
    m_series.append(series);
    // The chart's theme gave the line its colour; the panels repeat it.
    charted.append(MakeChartSlot(user.Title, series->color(), totals, *user.RangeTotalsToDate, display));
  }
  chart->legend()->setVisible(m_series.size() > 1);

  if (!users.isEmpty() && users.first().RangeTotals->Count > 0) {
    const TTotals &first = *users.first().RangeTotals;
    const QDateTime from = first.Months[1].MonthStart.startOfDay();
    const QDateTime to = first.Months[std::min(first.Count, TTotals::MaxMonths)].MonthStart.startOfDay();
    m_dateAxis->setRange(from, to > from ? to : from.addMonths(1));
    // About one label a month, as many as fit without crowding.
    m_dateAxis->setTickCount(std::clamp(first.Count, 2, 25));
  }
  FitValueAxis();
  return charted;
}

void TRangeChart::FitValueAxis() {
  qreal top = 0;
  for (const QLineSeries *series : std::as_const(m_series))
    for (const QPointF &point : series->points())
      top = std::max(top, point.y());
  m_valueAxis->setRange(0, top > 0 ? top : 1);
  m_valueAxis->applyNiceNumbers();
  m_valueAxis->setMin(0);
}

bool TRangeChart::IsZoomed() const {
  return chart()->isZoomed();
}

void TRangeChart::UndoZoom() {
  if (chart()->isZoomed())
    chart()->zoomReset();
  FitValueAxis();
}

void TRangeChart::mousePressEvent(QMouseEvent *event) {
  // The right button undoes the zoom instead of zooming out a step.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void TRangeChart::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::RightButton) {
    UndoZoom();
    event->accept();
    return;
  }
  QChartView::mouseReleaseEvent(event);
}
