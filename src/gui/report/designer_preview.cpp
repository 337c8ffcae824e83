/*
 * Draws a live, scaled picture of a template draft and turns mouse and keyboard input into moves
 * of the draft's objects. Each change signal from the draft lays the sample data out again through
 * layoutDesignPage, paints the first page into an offscreen image sized to the paper area, and
 * repaints. paintEvent only draws that image and lays guides over it. Paper millimetres and widget
 * pixels are related through paperArea and scale, which hit tests, drags and guides all share. A
 * press records the start point and the object's position, and later moves and the release work
 * out their offsets from those two.
 */
#include "gui/report/designer_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "gui/report/design_page.h"
#include "gui/report/template_draft.h"
#include "platform/report/report_renderer.h"

namespace hc {
namespace {

// Gap in pixels between the widget edge and the paper on every side that has no band names.
constexpr double kBorderPx = 12;
// Room left of the paper for the band names of a list.
constexpr double kBandNamesPx = 52;
// Thin lines are hard to hit; a click this close (in millimetres) counts.
constexpr double kHitSlackMm = 1.2;

// Rounds to the nearest multiple of kStepMm: with 0.5, 12.26 mm is 24.52 steps, which rounds to 25
// steps, or 12.5 mm.
double snap(double mm) { return std::round(mm / DesignerPreview::kStepMm) * DesignerPreview::kStepMm; }

}  // namespace

DesignerPreview::DesignerPreview(TemplateDraft& draft, ReportData sample, QWidget* parent)
    : QWidget(parent), draft_(draft), sample_(std::move(sample)) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(240, 180);
  connect(&draft_, &TemplateDraft::changed, this, &DesignerPreview::relayout);
  connect(&draft_, &TemplateDraft::rowsChanged, this, [this] {
    // A removal can leave the selection past the last row, so it is cleared before a drag or an
    // arrow key uses that row.
    if (selected_ >= draft_.rowCount()) setSelectedRow(-1);
  });
  // Renders once so the first paint has an image and problem() already holds the sample's problem.
  relayout();
}

void DesignerPreview::setSelectedRow(int row) {
  // Any row out of range, including anything below -1, becomes -1, which means no selection.
  if (row < -1 || row >= draft_.rowCount()) row = -1;
  // Returning on an unchanged row stops selectedRowChanged from firing again, which would
  // otherwise bounce selections between the preview and the designer's table.
  if (row == selected_) return;
  selected_ = row;
  update();
  Q_EMIT selectedRowChanged(row);
}

QRectF DesignerPreview::paperArea() const {
  const ReportPage& p = draft_.tmpl().page;
  // With a list, the left gap widens to kBandNamesPx so paintGuides has room for the band names.
  const double left = draft_.tmpl().hasList ? kBandNamesPx : kBorderPx;
  // Pixels per millimetre is the smaller of the width and height ratios, so the whole page fits,
  // and it is never below 1. Example: a 210 by 297 mm page without a list in a 900 by 560 widget
  // gives min(876/210, 536/297) = min(4.17, 1.80) = 1.80.
  const double room =
      std::max(1.0, std::min((width() - left - kBorderPx) / p.width, (height() - 2 * kBorderPx) / p.height));
  const QSizeF size(p.width * room, p.height * room);
  // The paper is centred in the room left after the gaps. In the 1.80 example it is about 379
  // pixels wide, so it starts near x = 12 + (876 - 379) / 2 = 260.
  return QRectF(QPointF(left + (width() - left - kBorderPx - size.width()) / 2, (height() - size.height()) / 2), size);
}

// Worked out from paperArea on every call, so it follows the widget's current size.
double DesignerPreview::scale() const { return paperArea().width() / draft_.tmpl().page.width; }

QPointF DesignerPreview::toPaper(QPointF widgetPoint) const {
  return (widgetPoint - paperArea().topLeft()) / scale();
}

QPoint DesignerPreview::fromPaper(QPointF paperPoint) const {
  return (paperArea().topLeft() + paperPoint * scale()).toPoint();
}

void DesignerPreview::relayout() {
  renderPage();
  update();
}

void DesignerPreview::renderPage() {
  // The draft is filled with the sample data again on every call. design.problem holds the values
  // that could not be shown.
  const DesignPage design = layoutDesignPage(draft_, sample_);
  const QRectF area = paperArea();
  // The image takes the paper area's pixel size, but is at least 1 by 1 so a tiny widget still
  // gets a valid image.
  page_ = QImage(area.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  // The image's resolution is the view's scale, so fonts keep their size
  // relative to the paper as on a printer.
  const double dotsPerMm = page_.width() / draft_.tmpl().page.width;
  // Dots per metre is dots per millimetre times 1000, so 1.80 px/mm gives 1800.
  page_.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
  page_.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
  page_.fill(Qt::white);
  QPainter painter(&page_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  shown_ = design.doc;
  // Only the first page is painted. An empty document leaves the paper white.
  if (!shown_.pages.isEmpty()) paintReportPage(painter, shown_, 0, dotsPerMm);
  // problemChanged fires only when the text differs, so a relayout does not announce the same
  // problem again.
  if (design.problem != problem_) {
    problem_ = design.problem;
    Q_EMIT problemChanged(problem_);
  }
}

void DesignerPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The paper area depends on the widget's size, so the image is rendered again at the new scale.
  renderPage();
}

void DesignerPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Mid));
  const QRectF area = paperArea();
  // A shadow 3 pixels down and to the right, drawn first so the paper covers most of it.
  painter.fillRect(area.translated(3, 3), QColor(0, 0, 0, 60));
  painter.drawImage(area.topLeft(), page_);
  paintGuides(painter);
}

// Margins and band edges in light dashes, band names left of the paper, the
// selected object framed in blue.
void DesignerPreview::paintGuides(QPainter& painter) const {
  const ReportPage& p = draft_.tmpl().page;
  const double s = scale();
  const QPointF origin = paperArea().topLeft();
  auto toWidget = [&](const QRectF& mm) { return QRectF(origin + mm.topLeft() * s, mm.size() * s); };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor(150, 170, 210), 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  // The dashed rectangle is the content area inside the four margins.
  painter.drawRect(toWidget(QRectF(p.marginLeft, p.marginTop, p.contentWidth(), p.contentHeight())));
  QFont small = font();
  small.setPointSizeF(7);
  painter.setFont(small);
  for (DesignArea a : draft_.areas()) {
    // The page area gets no band line, and bands of zero height are skipped, so a collapsed band
    // shows no name.
    if (a == DesignArea::Page || draft_.bandHeight(a) <= 0) continue;
    const QRectF band = toWidget(QRectF(draft_.areaOrigin(a), draft_.areaSize(a)));
    painter.setPen(QPen(QColor(150, 170, 210), 1, Qt::DashLine));
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    painter.setPen(QColor(20, 40, 110));
    // The name box fills the gap left of the paper minus 4 pixels and is at least 12 pixels tall,
    // so a thin band's name is not cut off.
    painter.drawText(QRectF(origin.x() - kBandNamesPx, band.top(), kBandNamesPx - 4, std::max(band.height(), 12.0)),
                     Qt::AlignRight | Qt::AlignTop, designAreaName(a));
  }
  if (selected_ >= 0 && selected_ < draft_.rowCount()) {
    painter.setPen(QPen(QColor(0, 90, 255), 1.5));
    // The frame sits 2 pixels outside the object so it does not cover the object's edges.
    painter.drawRect(toWidget(draft_.paperRect(selected_)).adjusted(-2, -2, 2, 2));
  }
  painter.restore();
}

int DesignerPreview::rowAt(QPointF paperPoint) const {
  // The last painted is on top, so it is hit first.
  for (int row = draft_.rowCount() - 1; row >= 0; --row) {
    // Each rectangle grows by kHitSlackMm on every side, so a zero-width line can still be hit up
    // to 1.2 mm away.
    const QRectF r = draft_.paperRect(row).adjusted(-kHitSlackMm, -kHitSlackMm, kHitSlackMm, kHitSlackMm);
    if (r.contains(paperPoint)) return row;
  }
  return -1;
}

void DesignerPreview::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  const int row = rowAt(toPaper(event->position()));
  setSelectedRow(row);
  // A new press does not count as a drag yet. dragTo starts the drag once the pointer has moved
  // past the start-drag distance.
  dragging_ = false;
  pressAt_ = event->position().toPoint();
  // The position in millimetres at the press. Each drag step adds the whole offset to this point
  // rather than to the current position, so rounding errors do not add up.
  if (row >= 0) startPosition_ = QPointF(draft_.object(row).x, draft_.object(row).y);
}

void DesignerPreview::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) dragTo(event->position().toPoint());
}

void DesignerPreview::mouseReleaseEvent(QMouseEvent* event) {
  // The release applies its own position as a last drag step, then ends the drag.
  if (event->button() == Qt::LeftButton) dragTo(event->position().toPoint());
  dragging_ = false;
}

void DesignerPreview::dragTo(QPoint now) {
  if (selected_ < 0) return;
  // A click that wobbles a pixel does not move anything.
  if (!dragging_ && (now - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
  dragging_ = true;
  // The offset from the press in millimetres: 45 pixels at 1.80 px/mm is 25 mm.
  const QPointF moved = QPointF(now - pressAt_) / scale();
  // The target is snapped, not the offset, so the object lands on the half-millimetre grid even if
  // it started off it.
  draft_.moveTo(selected_, snap(startPosition_.x() + moved.x()), snap(startPosition_.y() + moved.y()));
}

void DesignerPreview::keyPressEvent(QKeyEvent* event) {
  QPointF step;
  switch (event->key()) {
    case Qt::Key_Left: step = {-kStepMm, 0}; break;
    case Qt::Key_Right: step = {kStepMm, 0}; break;
    case Qt::Key_Up: step = {0, -kStepMm}; break;
    case Qt::Key_Down: step = {0, kStepMm}; break;
    // Keys other than the arrows go to QWidget's own handling.
    default: QWidget::keyPressEvent(event); return;
  }
  // Arrow keys are taken even when nothing is selected.
  if (selected_ < 0) return;
  const ReportObject& o = draft_.object(selected_);
  // Arrow moves are not snapped, so an object off the grid stays off it by the same fraction.
  draft_.moveTo(selected_, o.x + step.x(), o.y + step.y());
}

}  // namespace hc
