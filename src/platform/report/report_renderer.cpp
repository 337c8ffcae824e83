/*
 * Paints a laid-out ReportDocument, turning its millimetre positions into device units.
 * PagePainter draws one placed object at a time by its kind, and paintReportPage runs it over one
 * page. renderTo sets the device's paper and walks every page. writeReportPdf wraps renderTo with
 * a PDF writer over a file that is committed only after painting ends; a failure to open, begin or
 * commit becomes a ReportError.
 */
#include "platform/report/report_renderer.h"

#include "platform/report/report_error.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include "platform/files/write_target.h"

namespace hc {
namespace {

// Digit-box position names, from the right.
const QStringList& boxUnits() {
  // Twelve names, matching the loader's limit of twelve boxes; a box further left than these gets
  // no label.
  static const QStringList units{QStringLiteral("分"), QStringLiteral("角"), QStringLiteral("元"), QStringLiteral("拾"),
                                 QStringLiteral("佰"), QStringLiteral("仟"), QStringLiteral("万"), QStringLiteral("拾"),
                                 QStringLiteral("佰"), QStringLiteral("仟"), QStringLiteral("亿"), QStringLiteral("拾")};
  return units;
}

Qt::Alignment alignmentOf(ReportAlign a) {
  switch (a) {
    case ReportAlign::Center: return Qt::AlignHCenter;
    case ReportAlign::Right: return Qt::AlignRight;
    case ReportAlign::Left: break;
  }
  return Qt::AlignLeft;
}

QFont reportFont(double pointSize, bool bold) {
  QFont f(QString::fromLatin1(kReportFontFamily));
  f.setPointSizeF(pointSize);
  f.setBold(bold);
  return f;
}

class PagePainter {
 public:
  PagePainter(QPainter& painter, const ReportDocument& doc, double dotsPerMm)
      : p_(painter), folder_(doc.pictureFolder), pictures_(doc.pictures), scale_(dotsPerMm) {}

  void paint(const PlacedObject& placed) {
    const ReportObject& o = placed.object;
    const QRectF r = rectOf(o.x, o.y, o.width, o.height);
    // The pen width is converted from millimetres to device units, and flat caps make a line end
    // exactly at its endpoints; with no brush, rectangles and boxes stay unfilled.
    p_.setPen(QPen(Qt::black, o.lineWidth * scale_, Qt::SolidLine, Qt::FlatCap));
    p_.setBrush(Qt::NoBrush);
    switch (o.kind) {
      case ReportObjectKind::Text: text(r, o.text, o.fontSize, o.bold, alignmentOf(o.align), o.wrap); break;
      // QRectF keeps a negative width or height, so its corners still give the endpoints of a line
      // that runs left or up.
      case ReportObjectKind::Line: p_.drawLine(r.topLeft(), r.bottomRight()); break;
      case ReportObjectKind::Rectangle: p_.drawRect(r); break;
      case ReportObjectKind::Picture: picture(r, o.picture); break;
      case ReportObjectKind::DigitBoxes: boxes(o, placed.boxes); break;
    }
  }

 private:
  QRectF rectOf(double x, double y, double w, double h) const { return {x * scale_, y * scale_, w * scale_, h * scale_}; }

  void text(const QRectF& r, const QString& s, double pointSize, bool bold, Qt::Alignment align, bool wrap) {
    if (s.isEmpty()) return;
    // save/restore keeps this object's clip and font from carrying over to the next object.
    p_.save();
    p_.setFont(reportFont(pointSize, bold));
    p_.setClipRect(r);  // a long value stays in its cell
    p_.drawText(r, int(align | Qt::AlignVCenter | (wrap ? Qt::TextWordWrap : 0)), s);
    p_.restore();
  }

  void picture(const QRectF& r, const QString& file) {
    // A caller-made image of that name is used before the file; a file that cannot be loaded gives
    // a null image.
    const QImage image = pictures_.contains(file) ? pictures_.value(file) : QImage(QDir(folder_).filePath(file));
    if (image.isNull()) return;  // a missing picture leaves its place blank
    QSizeF size = image.size();
    // The image is scaled to fit the rectangle with its proportions kept, then centred: a 200x100
    // image in a 50x50 area draws at 50x25, with 12.5 blank above and below.
    size.scale(r.size(), Qt::KeepAspectRatio);
    p_.drawImage(QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
  }

  void boxes(const ReportObject& o, const QStringList& cells) {
    const int n = int(cells.size());
    // Each box gets an equal share of the width; the top 35% holds the unit label at 55% of the
    // font size, and the rest holds the digit.
    const double w = o.width / n, labelHeight = o.height * 0.35;
    for (int i = 0; i < n; ++i) {
      const double x = o.x + i * w;
      p_.drawRect(rectOf(x, o.y, w, o.height));
      // Labels count from the right, so the last box is always 分 whatever the number of boxes.
      const int fromRight = n - 1 - i;
      if (fromRight < boxUnits().size())
        text(rectOf(x, o.y, w, labelHeight), boxUnits().at(fromRight), o.fontSize * 0.55, false, Qt::AlignHCenter, false);
      text(rectOf(x, o.y + labelHeight, w, o.height - labelHeight), cells.at(i), o.fontSize, o.bold, Qt::AlignHCenter,
           false);
    }
  }

  QPainter& p_;
  QString folder_;
  const QHash<QString, QImage>& pictures_;
  double scale_;
};

}  // namespace

void paintReportPage(QPainter& painter, const ReportDocument& doc, int page, double dotsPerMm) {
  PagePainter pagePainter(painter, doc, dotsPerMm);
  for (const PlacedObject& o : doc.pages.at(page)) pagePainter.paint(o);
}

void renderTo(QPagedPaintDevice& device, const ReportDocument& doc) {
  // ExactMatch keeps the template's paper size instead of snapping to a nearby standard size.
  const QPageSize paper(QSizeF(doc.page.width, doc.page.height), QPageSize::Millimeter, QString(),
                        QPageSize::ExactMatch);
  QPageLayout layout(paper, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
  // Painting measures from the paper's corner, which a printer does only in
  // full-page mode; the layout's mode is what the device keeps.
  layout.setMode(QPageLayout::FullPageMode);
  device.setPageLayout(layout);
  // A QPrinter also needs setFullPage, so its origin is the paper's corner and not the printable
  // area.
  if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
  QPainter painter;
  if (!painter.begin(&device)) throw ReportError(QStringLiteral("无法开始打印：输出设备不可用"));
  painter.setRenderHint(QPainter::Antialiasing);
  // Device units per millimetre from the logical DPI: at 600 dpi this is about 23.6.
  const double dotsPerMm = device.logicalDpiX() / 25.4;
  for (int page = 0; page < doc.pages.size(); ++page) {
    // The device already starts on its first page, so newPage is called only between pages; a
    // document with no pages paints nothing.
    if (page > 0) device.newPage();
    paintReportPage(painter, doc, page, dotsPerMm);
  }
  painter.end();
}

void writeReportPdf(const ReportDocument& doc, const QString& path) {
  if (const auto refused = refusedWriteTarget(path)) throw ReportError(*refused);
  // Written in full beside the target and renamed over it.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw ReportError(QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString()));
  {
    // The block ends the writer's life before commit moves the file into place.
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("heatcharge"));
    renderTo(writer, doc);
  }
  // When commit fails, QSaveFile discards its temporary file and the target keeps its old content.
  if (!file.commit()) throw ReportError(QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString()));
}

}  // namespace hc
