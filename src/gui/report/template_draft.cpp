/*
 * Holds the template being designed and keeps every edit inside its area. Objects are addressed by
 * one flat row number: areas() gives the order, and refOf walks it to turn a row into an area plus
 * an index in that area's list. Positions are millimetres from an area's origin. areaOrigin stacks
 * title, header, detail and summary from the top of the content and pins the footer to its foot.
 * Every object edit ends in setObject, which clamps values before storing. changed() tells views
 * to repaint, and rowsChanged() tells them to renumber.
 */
#include "gui/report/template_draft.h"

#include <algorithm>

namespace hc {
namespace {

// A new object in a band of no height gets this much room.
constexpr double kNewBandHeight = 8;

// Size first within the area, then the position so the object fits; a line
// may run left or up from its start.
void fitInto(double& position, double& extent, double room, bool isLine) {
  // Worked example with room 50: a line of width -70 becomes -50, and its start is held in [50,
  // 50], so it runs left from the right edge. A width of 20 holds the start in [0, 30].
  if (isLine) {
    extent = std::clamp(extent, -room, room);
    position = std::clamp(position, std::max(0.0, -extent), room - std::max(0.0, extent));
  } else {
    // Example: with room 40, a box 30 wide at x 25 keeps its width and moves to x 10.
    extent = std::clamp(extent, 0.0, room);
    position = std::clamp(position, 0.0, room - extent);
  }
}

// Starting sizes for a newly added object. The caller then passes it through setObject, which may
// still shrink it to its area.
ReportObject newObject(ReportObjectKind kind) {
  ReportObject o;
  o.kind = kind;
  switch (kind) {
    case ReportObjectKind::Text:
      o.width = 30, o.height = 6, o.text = QStringLiteral("文字");
      break;
    case ReportObjectKind::Line: o.width = 30; break;
    case ReportObjectKind::Rectangle: o.width = 30, o.height = 10; break;
    case ReportObjectKind::Picture: o.width = o.height = 20; break;
    case ReportObjectKind::DigitBoxes:
      o.width = 60, o.height = 10, o.text = QStringLiteral("[小写]"), o.boxes = 9;
      break;
  }
  return o;
}

}  // namespace

QString designAreaName(DesignArea area) {
  switch (area) {
    case DesignArea::Page: return QStringLiteral("页面");
    case DesignArea::Title: return QStringLiteral("标题栏");
    case DesignArea::Header: return QStringLiteral("列头栏");
    case DesignArea::Detail: return QStringLiteral("明细栏");
    case DesignArea::Summary: return QStringLiteral("合计栏");
    case DesignArea::Footer: return QStringLiteral("页脚栏");
  }
  return {};
}

TemplateDraft::TemplateDraft(ReportTemplate tmpl, QObject* parent) : QObject(parent), tmpl_(std::move(tmpl)) {}

void TemplateDraft::reset(ReportTemplate tmpl) {
  tmpl_ = std::move(tmpl);
  Q_EMIT rowsChanged();
  Q_EMIT changed();
}

QList<DesignArea> TemplateDraft::areas() const {
  // A template without a list has only the page area, so every row maps to a page object.
  if (!tmpl_.hasList) return {DesignArea::Page};
  return {DesignArea::Page,   DesignArea::Title,   DesignArea::Header,
          DesignArea::Detail, DesignArea::Summary, DesignArea::Footer};
}

ReportBand* TemplateDraft::band(DesignArea area) {
  // The non-const overload reuses the const one; casting the result back is allowed because the
  // object itself is not const here.
  return const_cast<ReportBand*>(std::as_const(*this).band(area));
}

const ReportBand* TemplateDraft::band(DesignArea area) const {
  const ReportList& l = tmpl_.list;
  switch (area) {
    // Page has no band; callers read nullptr as "use the template's own object list and the
    // content height".
    case DesignArea::Page: return nullptr;
    case DesignArea::Title: return &l.title;
    case DesignArea::Header: return &l.header;
    case DesignArea::Detail: return &l.detail;
    case DesignArea::Summary: return &l.summary;
    case DesignArea::Footer: return &l.footer;
  }
  return nullptr;
}

QList<ReportObject>& TemplateDraft::objectsOf(DesignArea area) {
  ReportBand* b = band(area);
  return b ? b->objects : tmpl_.objects;
}

const QList<ReportObject>& TemplateDraft::objectsOf(DesignArea area) const {
  const ReportBand* b = band(area);
  return b ? b->objects : tmpl_.objects;
}

int TemplateDraft::rowCount() const {
  int n = 0;
  for (DesignArea a : areas()) n += int(objectsOf(a).size());
  return n;
}

TemplateDraft::Ref TemplateDraft::refOf(int row) const {
  for (DesignArea a : areas()) {
    const int n = int(objectsOf(a).size());
    // Example: 2 page objects, 0 title and 3 header. Row 4 skips Page (4 is not below 2, leaving
    // 2) and skips Title (leaving 2), then lands on {Header, 2}.
    if (row < n) return {a, row};
    row -= n;
  }
  return {DesignArea::Page, -1};
}

DesignArea TemplateDraft::areaOf(int row) const { return refOf(row).area; }

// The row must be below rowCount(), because an out-of-range row gives index -1.
const ReportObject& TemplateDraft::object(int row) const {
  const Ref r = refOf(row);
  return objectsOf(r.area).at(r.index);
}

QSizeF TemplateDraft::areaSize(DesignArea area) const {
  const ReportBand* b = band(area);
  return {tmpl_.page.contentWidth(), b ? b->height : tmpl_.page.contentHeight()};
}

QPointF TemplateDraft::areaOrigin(DesignArea area) const {
  const ReportPage& p = tmpl_.page;
  const ReportList& l = tmpl_.list;
  double top = 0;
  switch (area) {
    case DesignArea::Page:
    case DesignArea::Title: break;
    case DesignArea::Header: top = l.title.height; break;
    case DesignArea::Detail: top = l.title.height + l.header.height; break;
    case DesignArea::Summary: top = l.title.height + l.header.height + l.detail.height; break;
    // Example: content height 250 and footer 10 put the footer's top 240 mm below the top margin,
    // whatever the other bands' heights are.
    case DesignArea::Footer: top = p.contentHeight() - l.footer.height; break;
  }
  return {p.marginLeft, p.marginTop + top};
}

QRectF TemplateDraft::paperRect(int row) const {
  const ReportObject& o = object(row);
  // normalized() turns a line drawn left or up, with a negative width or height, into a rectangle
  // of positive size.
  return QRectF(areaOrigin(areaOf(row)) + QPointF(o.x, o.y), QSizeF(o.width, o.height)).normalized();
}

double TemplateDraft::bandHeight(DesignArea area) const {
  const ReportBand* b = band(area);
  return b ? b->height : 0;
}

void TemplateDraft::setBandHeight(DesignArea area, double height) {
  ReportBand* b = band(area);
  if (!b) return;
  // A band that holds objects keeps the loader's least height.
  b->height = std::clamp(height, b->objects.isEmpty() ? 0.0 : 1.0, tmpl_.page.contentHeight());
  Q_EMIT changed();
}

void TemplateDraft::setPage(const ReportPage& page) {
  // Objects are not refitted here; after a page change they keep their values until their next
  // setObject.
  tmpl_.page = page;
  Q_EMIT changed();
}

void TemplateDraft::setObject(int row, ReportObject o) {
  const Ref r = refOf(row);
  if (r.index < 0) return;
  // Values out of these ranges are pulled to the nearest end: 3 to 12 boxes, font 1 to 200, line
  // width 0.05 to 5.
  if (o.kind == ReportObjectKind::DigitBoxes) o.boxes = std::clamp(o.boxes, 3, 12);
  o.fontSize = std::clamp(o.fontSize, 1.0, 200.0);
  o.lineWidth = std::clamp(o.lineWidth, 0.05, 5.0);
  const QSizeF room = areaSize(r.area);
  const bool isLine = o.kind == ReportObjectKind::Line;
  // x and width are fitted against the area's width, and y and height against its height; only a
  // line may keep a negative extent.
  fitInto(o.x, o.width, room.width(), isLine);
  fitInto(o.y, o.height, room.height(), isLine);
  objectsOf(r.area)[r.index] = o;
  Q_EMIT changed();
}

void TemplateDraft::moveTo(int row, double x, double y) {
  ReportObject o = object(row);
  o.x = x;
  o.y = y;
  setObject(row, o);
}

int TemplateDraft::add(DesignArea area, ReportObjectKind kind) {
  // A band lower than 1 mm is opened to 8 mm, or to the whole content height when the page is
  // shorter, so the new object has room.
  if (ReportBand* b = band(area); b && b->height < 1)
    b->height = std::min(kNewBandHeight, tmpl_.page.contentHeight());
  QList<ReportObject>& objects = objectsOf(area);
  objects.append(newObject(kind));
  // The new row is the count of objects in every area up to and including this one, minus one.
  // Example: 2 page and 1 title object, then adding a fourth header object gives 2+1+4 = 7, so row
  // 6.
  int row = 0;
  for (DesignArea a : areas()) {
    row += int(objectsOf(a).size());
    if (a == area) break;
  }
  --row;
  // rowsChanged goes out before setObject, so views know the new row count before changed() fires.
  // setObject then fits the default size into a band that may be only 8 mm tall.
  Q_EMIT rowsChanged();
  setObject(row, object(row));  // fitted into a small band
  return row;
}

void TemplateDraft::remove(int row) {
  const Ref r = refOf(row);
  if (r.index < 0) return;
  objectsOf(r.area).removeAt(r.index);
  Q_EMIT rowsChanged();
  Q_EMIT changed();
}

}  // namespace hc
