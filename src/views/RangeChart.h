#pragma once

#include "RangeViews.h"

#include <QChartView>
#include <QList>

class QCategoryAxis;
class QLineSeries;
class QTimer;
class QValueAxis;

// One user on the chart: the series' title and the user's totals of the charted range.
struct TChartUser {
  QString Title;
  const TTotals *RangeTotals = nullptr;
  const TTotals *RangeTotalsToDate = nullptr;
};

// The chart of a range: a line per user over the months, dates along the bottom, the chosen
// quantity up the side from 0. A rubber band zooms in (animated); a right click undoes the zoom
// and the side goes back to fitting the values (on a chart not zoomed it asks for the menu). Printing and
// copying take chart() as it stands.
class TRangeChart : public QChartView {
  Q_OBJECT
public:
  static constexpr int MaxSeries = 5;

  explicit TRangeChart(QWidget *parent = nullptr);

  // Rebuilds the series: the first user, then the others up to five lines in all. The legend
  // shows only with more than one. Returns each line's figures with the colour it was drawn in,
  // for the side panels.
  QList<TChartSlot> Fill(TChartDisplay display, const QList<TChartUser> &users);

  void UndoZoom();
  bool IsZoomed() const;
  QValueAxis *ValueAxis() const { return m_valueAxis; }
  QCategoryAxis *DateAxis() const { return m_dateAxis; }
  QList<QLineSeries *> Series() const { return m_series; }

signals:
  // A right click on a chart that is not zoomed: the window offers its menu there.
  void menuRequested(const QPoint &globalPos);

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  // Labels the months that lie inside the axis' range, so a zoom leaves none piled at its ends.
  void LabelMonths(qreal from, qreal to);
  // The value axis from 0 to a round number above the highest value shown.
  void FitValueAxis();

  // Months as milliseconds since 1970, labelled "MMM yy" at month starts.
  QCategoryAxis *m_dateAxis;
  QValueAxis *m_valueAxis;
  QList<QLineSeries *> m_series;
  QList<std::pair<QString, qreal>> m_monthLabels;
  bool m_labelling = false;
  // Labels change only once the axis has finished moving: Qt Charts cannot take new labels in
  // the middle of an axis animation.
  QTimer *m_relabel;
};
