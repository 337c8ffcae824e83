#pragma once

#include "platform/report/report_data.h"
#include "platform/report/report_template.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

namespace hc {

// An object ready to paint: placed on its page in millimetres from the paper's
// top-left corner, its placeholders replaced.
struct PlacedObject {
  ReportObject object;  // x and y are absolute on the page; text is filled
  QStringList boxes;    // DigitBoxes: one text per box, left to right
};

// A filled report: every page laid out, nothing left to look up.
struct ReportDocument {
  ReportPage page;
  QString pictureFolder;
  // Pictures the caller made (a chart), by the file name a picture object
  // names; they win over files of the same name in pictureFolder.
  QHash<QString, QImage> pictures;
  QList<QList<PlacedObject>> pages;
};

// Fills `tmpl` with `data` and breaks lists into pages. Throws ReportError
// (Chinese) when a value cannot be printed: a SUM over text that is not money,
// an amount that does not fit its digit boxes. Nothing is painted before it
// returns, so a failure leaves no half-written output.
ReportDocument layoutReport(const ReportTemplate& tmpl, const ReportData& data);

}  // namespace hc
