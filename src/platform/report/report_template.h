#pragma once

#include <QList>
#include <QString>

namespace hc {

// A printout as it is stored: page, objects and list bands, every length in
// millimetres. Templates are JSON files (see report_template_loader.h).

enum class ReportObjectKind { Text, Line, Rectangle, Picture, DigitBoxes };
enum class ReportAlign { Left, Center, Right };

struct ReportObject {
  ReportObjectKind kind = ReportObjectKind::Text;
  // Placed inside the page margins (page objects) or inside the band (band
  // objects). A line runs from (x, y) to (x + width, y + height).
  double x = 0, y = 0, width = 0, height = 0;
  QString text;          // Text: with [变量] placeholders; DigitBoxes: the amount, e.g. "[金额]"
  double fontSize = 10;  // points
  bool bold = false;
  bool wrap = false;
  ReportAlign align = ReportAlign::Left;
  double lineWidth = 0.2;  // millimetres, for lines, rectangles and box frames
  QString picture;         // a bare file name beside the template
  int boxes = 0;           // DigitBoxes: how many boxes, the last two for 角 and 分
  bool operator==(const ReportObject&) const = default;
};

struct ReportBand {
  double height = 0;
  QList<ReportObject> objects;
  bool isEmpty() const { return objects.isEmpty() && height == 0; }
  bool operator==(const ReportBand&) const = default;
};

struct ReportPage {
  double width = 210, height = 297;
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
  double contentWidth() const { return width - marginLeft - marginRight; }
  double contentHeight() const { return height - marginTop - marginBottom; }
  bool operator==(const ReportPage&) const = default;
};

// A list report prints the title once, the column header at the top of every
// page, one detail band per row, the summary after the last row and the footer
// at the bottom of every page.
struct ReportList {
  ReportBand title, header, detail, summary, footer;
  bool operator==(const ReportList&) const = default;
};

struct ReportTemplate {
  QString name;  // the file it came from, for messages
  QString folder;  // where its pictures are looked up
  ReportPage page;
  QList<ReportObject> objects;  // on every page
  bool hasList = false;
  ReportList list;
  bool operator==(const ReportTemplate&) const = default;
};

}  // namespace hc
