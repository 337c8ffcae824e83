/*
 * Paints a one-line row of cells under a table view, each drawn at the place of the matching
 * horizontal header section. The constructor ties repaints to header resizes, moves, geometry
 * changes and horizontal scrolling, so the row tracks the columns without storing positions of its
 * own. Cells are looked up by logical section, which is the model column.
 */
#include "gui/widgets/grid_footer.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <utility>

namespace hc {

namespace {
constexpr int kCellMargin = 3;
}

GridFooter::GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
  QHeaderView* header = view->horizontalHeader();
  const auto repaint = [this] { update(); };
  connect(header, &QHeaderView::sectionResized, this, repaint);
  connect(header, &QHeaderView::sectionMoved, this, repaint);
  connect(header, &QHeaderView::geometriesChanged, this, repaint);
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GridFooter::setCells(QHash<int, Cell> cells) {
  cells_ = std::move(cells);
  update();
}

void GridFooter::setBackground(const QColor& color) {
  background_ = color;
  update();
}

QSize GridFooter::sizeHint() const {
  return {view_->sizeHint().width(), fontMetrics().height() + 2 * kCellMargin + 2};
}

void GridFooter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_.isValid() ? QBrush(background_) : palette().button());
  painter.setPen(palette().mid().color());
  painter.drawLine(rect().topLeft(), rect().topRight());

  // The footer sits beside the view in the same parent; line up with its viewport.
  const QRect viewport = view_->viewport()->geometry().translated(view_->pos() - pos());
  // Clipping to the viewport's width keeps sections scrolled off to the left from painting beside
  // the viewport, under the vertical header.
  painter.setClipRect(QRect(viewport.left(), 0, viewport.width(), height()));
  const QHeaderView* header = view_->horizontalHeader();
  for (int section = 0; section < header->count(); ++section) {
    if (header->isSectionHidden(section)) continue;
    // sectionViewportPosition already accounts for moved sections and horizontal scroll; adding
    // the viewport's left edge shifts it past the vertical header.
    const QRect cell(viewport.left() + header->sectionViewportPosition(section), 0,
                     header->sectionSize(section), height());
    painter.setPen(palette().mid().color());
    // Every visible section gets its divider, even one without a cell.
    painter.drawLine(cell.topRight(), cell.bottomRight());
    const auto found = cells_.constFind(section);
    if (found == cells_.constEnd()) continue;
    painter.setPen(palette().buttonText().color());
    painter.drawText(cell.adjusted(kCellMargin, 0, -kCellMargin, 0), int(found->alignment),
                     found->text);
  }
}

}  // namespace hc
