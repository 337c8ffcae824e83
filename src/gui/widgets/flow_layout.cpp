/*
 * Implements a wrapping layout: items sit left to right and move to a new line when the next one
 * would pass the right edge. One routine, arrange, both measures and places, so heightForWidth and
 * setGeometry agree on the same line breaks. The layout owns its items and deletes them when
 * destroyed, and its spacing falls back from the set value to the owner's style, then to 6 pixels.
 */
#include "gui/widgets/flow_layout.h"

#include <QStyle>
#include <QWidget>

namespace hc {

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

// takeAt gives nullptr once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addWidgets(std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets) addWidget(w);
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

int FlowLayout::count() const { return int(items_.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
  // Out-of-range indexes give nullptr rather than failing, which the destructor's loop relies on.
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

// A zero-height rect is only measured; the result is the height the items need at that width.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    if (width > 0) width += gap(Qt::Horizontal);
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  int x = area.x();
  int y = area.y();
  int lineHeight = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // An item is no wider than the area unless its own minimum forces it, so one wide item takes a
    // line of its own instead of widening the layout.
    const QSize size = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX))
                           .expandedTo(item->minimumSize());
    // Wraps only when the line already holds an item; e.g. area from x 0 to 99, gap 6, items 60
    // and 50 wide: the second would end at 116, past 100, so it starts the next line at x 0.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += lineHeight + gap(Qt::Vertical);
      lineHeight = 0;
    }
    if (place) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + gap(Qt::Horizontal);
    lineHeight = std::max(lineHeight, size.height());
  }
  // The height is measured from the rect's top, so it includes the top margin through area's y
  // plus the bottom margin added here.
  return y + lineHeight - rect.y() + m.bottom();
}

int FlowLayout::gap(Qt::Orientation direction) const {
  // A set spacing wins; otherwise the owner's style decides, and 6 is used without an owner or
  // when the style reports a negative value.
  if (spacing() >= 0) return spacing();
  const QWidget* owner = parentWidget();
  if (!owner) return 6;
  const QStyle::PixelMetric metric =
      direction == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing : QStyle::PM_LayoutVerticalSpacing;
  const int styled = owner->style()->pixelMetric(metric, nullptr, owner);
  return styled >= 0 ? styled : 6;
}

}  // namespace hc
