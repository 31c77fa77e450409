/*
 * Draws each user's monthly values as a line in a Qt Charts view, with a category axis of month
 * labels along the bottom and a value axis up the side. Fill rebuilds everything with animations
 * switched off and restores them at the end. Zooming comes from the rubber band, and UndoZoom
 * takes it back. Whenever the date axis' range changes outside LabelMonths, the single-shot
 * m_relabel timer waits for the animation to end and then relabels the months inside the new
 * range. m_labelling is the shared flag that stops LabelMonths' own axis edits from restarting
 * that timer or re-entering it.
 */
#include "RangeChart.h"

#include <QCategoryAxis>
#include <QContextMenuEvent>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>

TRangeChart::TRangeChart(QWidget *parent) : QChartView(parent) {
  setObjectName(QStringLiteral("chart"));
  auto *chart = new QChart;
  setChart(chart);
  setRenderHint(QPainter::Antialiasing);
  chart->setTitle(QString());
  chart->setAnimationOptions(QChart::SeriesAnimations | QChart::GridAxisAnimations);
  // A vertical gradient over the chart's own box, light grey at the top fading to white at the
  // bottom.
  QLinearGradient background(0, 0, 0, 1);
  background.setCoordinateMode(QGradient::ObjectBoundingMode);
  background.setColorAt(0, QColor(0xC0, 0xC0, 0xC0));
  background.setColorAt(1, Qt::white);
  chart->setBackgroundBrush(background);
  chart->setPlotAreaBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(true);
  chart->legend()->setVisible(false);
  chart->legend()->setAlignment(Qt::AlignBottom);

  m_dateAxis = new QCategoryAxis(chart);
  // Labels sit on their values, so each month name marks the month-start value it was appended at;
  // turning them a quarter lets many fit.
  m_dateAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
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
  m_relabel = new QTimer(this);
  m_relabel->setSingleShot(true);
  connect(m_relabel, &QTimer::timeout, this, [this] { LabelMonths(m_dateAxis->min(), m_dateAxis->max()); });
  // Any other range change, such as a zoom, relabels once the animation should be over, at its
  // duration plus 100 ms; changes made inside LabelMonths are ignored through m_labelling.
  connect(m_dateAxis, &QValueAxis::rangeChanged, this, [this] {
    if (!m_labelling)
      m_relabel->start(this->chart()->animationDuration() + 100);
  });
}

void TRangeChart::LabelMonths(qreal from, qreal to) {
  if (m_labelling)
    return;
  m_labelling = true;
  // Old labels are all removed first, so the axis holds only the months within from..to, each
  // placed at its month-start value.
  for (const QString &label : m_dateAxis->categoriesLabels())
    m_dateAxis->remove(label);
  m_dateAxis->setStartValue(from);
  for (const auto &[label, at] : std::as_const(m_monthLabels))
    if (at >= from && at <= to)
      m_dateAxis->append(label, at);
  m_labelling = false;
}

QList<TChartSlot> TRangeChart::Fill(TChartDisplay display, const QList<TChartUser> &users) {
  // Rebuilt in one go: labels must not change under a running axis animation.
  QChart *chart = this->chart();
  const QChart::AnimationOptions animations = chart->animationOptions();
  chart->setAnimationOptions(QChart::NoAnimation);
  m_relabel->stop();
  // The zoom is reset before the old series go, so the rebuilt chart starts unzoomed.
  UndoZoom();
  for (QLineSeries *series : std::as_const(m_series)) {
    chart->removeSeries(series);
    delete series;
  }
  m_series.clear();
  m_valueAxis->setTitleText(ChartAxisTitle(display));

  QList<TChartSlot> charted;
  for (const TChartUser &user : users) {
    // At most MaxSeries (5) lines; later users are left out of both the chart and the returned
    // slots.
    if (m_series.size() == MaxSeries)
      break;
    auto *series = new QLineSeries;
    series->setName(user.Title);
    const TTotals &totals = *user.RangeTotals;
    QList<QPointF> points;
    points.reserve(totals.Count);
    // Months are indexed from 1 and capped at TTotals::MaxMonths; each x is the month's first day
    // at local midnight, in milliseconds since 1970.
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
    const int n = std::min(first.Count, TTotals::MaxMonths);
    // A label at each month's start; a long range labels every second, third ... month so that
    // no more than two dozen crowd the axis.
    m_monthLabels.clear();
    // step is n/24 rounded up: 24 months give 1, 30 give 2 (labels on months 1, 3 ... 29), 50 give
    // 3.
    const int step = (n + 23) / 24;
    for (int i = 1; i <= n; i += step) {
      const QDate start = first.Months[i].MonthStart;
      m_monthLabels.append({QLocale().toString(start, QStringLiteral("MMM yy")),
                            static_cast<qreal>(start.startOfDay().toMSecsSinceEpoch())});
    }
    const qreal from = static_cast<qreal>(first.Months[1].MonthStart.startOfDay().toMSecsSinceEpoch());
    const qreal to = static_cast<qreal>(first.Months[n].MonthStart.startOfDay().toMSecsSinceEpoch());
    // With one month to equals from, so the range is widened by 1 ms and never has zero width.
    m_dateAxis->setRange(from, to > from ? to : from + 1);
    LabelMonths(m_dateAxis->min(), m_dateAxis->max());
  }
  // Runs even without users, which leaves the value axis at 0..1.
  FitValueAxis();
  chart->setAnimationOptions(animations);
  return charted;
}

void TRangeChart::FitValueAxis() {
  // Starting at 0 keeps the top from falling below zero; no points, or all zero, gives the range
  // 0..1.
  qreal top = 0;
  for (const QLineSeries *series : std::as_const(m_series))
    for (const QPointF &point : series->points())
      top = std::max(top, point.y());
  m_valueAxis->setTickCount(6);
  m_valueAxis->setRange(0, top > 0 ? top : 1);
  // applyNiceNumbers can move both ends, so the minimum is pinned back to 0 afterwards.
  m_valueAxis->applyNiceNumbers();
  m_valueAxis->setMin(0);
}

bool TRangeChart::IsZoomed() const {
  return chart()->isZoomed();
}

void TRangeChart::UndoZoom() {
  // Back at once, with the labels of the whole range: a zoom is undone without animation.
  QChart *chart = this->chart();
  const QChart::AnimationOptions animations = chart->animationOptions();
  // Without animation the reset, relabelling and refit happen in one step; stopping m_relabel
  // keeps a pending relabel of the zoomed range from following.
  chart->setAnimationOptions(QChart::NoAnimation);
  m_relabel->stop();
  if (chart->isZoomed())
    chart->zoomReset();
  // Relabels for the full range directly, since the timer that would otherwise do it was just
  // stopped.
  LabelMonths(m_dateAxis->min(), m_dateAxis->max());
  FitValueAxis();
  chart->setAnimationOptions(animations);
}

void TRangeChart::mousePressEvent(QMouseEvent *event) {
  // The right button undoes the zoom instead of zooming out a step.
  if (event->button() == Qt::RightButton) {
    // Accepting the press keeps QChartView from acting on the right button; the release below
    // decides what happens.
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void TRangeChart::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::RightButton) {
    // Zoomed: the zoom is undone and no menu appears; not zoomed: the window gets the release
    // position for its menu.
    if (IsZoomed())
      UndoZoom();
    else
      emit menuRequested(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QChartView::mouseReleaseEvent(event);
}

void TRangeChart::contextMenuEvent(QContextMenuEvent *event) {
  // The right button's release decides between undoing a zoom and the menu.
  event->accept();
}
