#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QWidget>

class QTableView;

namespace hc {

// The sums row under a grid. It paints its cells under the view's header
// sections, so it follows column widths, moves and horizontal scrolling.
class GridFooter : public QWidget {
  Q_OBJECT

 public:
  struct Cell {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  };

  explicit GridFooter(QTableView* view, QWidget* parent = nullptr);

  // Cells by model column; other columns stay empty.
  void setCells(QHash<int, Cell> cells);
  QString text(int modelColumn) const { return cells_.value(modelColumn).text; }
  // The row's background; an invalid colour paints it as a button.
  void setBackground(const QColor& color);
  QColor background() const { return background_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTableView* view_;
  QHash<int, Cell> cells_;
  QColor background_;
};

}  // namespace hc
