#pragma once

#include <QChartView>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

#include "platform/money/money.h"

namespace hc {

// What a takings chart shows: one bar per label (a day, a district).
struct TakingsSeries {
  QString title;
  QStringList labels;
  QList<Money> amounts;
};

// The bar chart beside a summary grid: the takings by day or by district.
class TakingsChart : public QChartView {
  Q_OBJECT

 public:
  explicit TakingsChart(QWidget* parent = nullptr);

  void showTakings(const TakingsSeries& series);
  const TakingsSeries& takings() const { return shown_; }
  // How many bars the chart holds.
  int barCount() const;

 private:
  TakingsSeries shown_;
};

// The same chart painted on a white image of `size` pixels, for printing.
QImage takingsChartImage(const TakingsSeries& series, QSize size);

}  // namespace hc
