/*
 * Draws takings as one set of bars: on screen in TakingsChart, and off screen as an image for
 * printouts. Both go through fillChart, which clears a QChart and rebuilds it from a
 * TakingsSeries. TakingsChart keeps the last series shown, so a printout can redraw the same bars
 * at paper size.
 */
#include "gui/summaries/takings_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QValueAxis>

namespace hc {
namespace {

// Fills `chart` with the bars of `series`; the chart's previous content goes.
void fillChart(QChart* chart, const TakingsSeries& series) {
  // Axes are removed and also deleted, because removeAxis only detaches them and every refill
  // creates new ones.
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  chart->setTitle(series.title);
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);

  auto* bars = new QBarSet(u"交费金额"_qs);
  double top = 0;
  for (const Money& m : series.amounts) {
    bars->append(m.toDouble());  // a picture only; the grid holds the exact sums
    top = std::max(top, m.toDouble());
  }
  auto* bar = new QBarSeries;
  bar->append(bars);
  // Value labels are shown only for up to 12 bars; above 8 bars the category labels are tilted.
  bar->setLabelsVisible(series.labels.size() <= 12);
  bar->setLabelsFormat(u"@value"_qs);
  chart->addSeries(bar);

  auto* x = new QBarCategoryAxis;
  x->append(series.labels);
  if (series.labels.size() > 8) x->setLabelsAngle(-60);
  chart->addAxis(x, Qt::AlignBottom);
  bar->attachAxis(x);
  auto* y = new QValueAxis;
  // Leaves 10 % headroom: a top of 1000 gives 0..1100 before applyNiceNumbers rounds it. With no
  // bars, or all of them at zero, the range is 0..1.
  y->setRange(0, top > 0 ? top * 1.1 : 1);
  y->setLabelFormat(u"%.0f"_qs);
  y->applyNiceNumbers();
  chart->addAxis(y, Qt::AlignLeft);
  bar->attachAxis(y);
}

}  // namespace

TakingsChart::TakingsChart(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(320, 240);
  chart()->legend()->hide();
}

void TakingsChart::showTakings(const TakingsSeries& series) {
  shown_ = series;
  fillChart(chart(), series);
}

int TakingsChart::barCount() const {
  const QList<QAbstractSeries*> all = chart()->series();
  if (all.isEmpty()) return 0;
  const auto* bar = qobject_cast<const QBarSeries*>(all.first());
  // Counts the values of the first bar set, and gives 0 when there is no series or no bar set.
  return bar && !bar->barSets().isEmpty() ? int(bar->barSets().first()->count()) : 0;
}

QImage takingsChartImage(const TakingsSeries& series, QSize size) {
  QGraphicsScene scene;
  auto* chart = new QChart;  // the scene owns it
  scene.addItem(chart);
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  fillChart(chart, series);
  // The background is hidden so that the white fill of the image shows through.
  chart->setBackgroundVisible(false);
  // A chart lays out its axes and title on the next event turn; a picture needs them now.
  if (chart->layout()) chart->layout()->activate();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Renders the scene's rectangle of the given size onto the whole image, one to one.
  scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
  painter.end();
  return image;
}

}  // namespace hc
