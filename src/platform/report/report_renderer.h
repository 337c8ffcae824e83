#pragma once

#include "platform/report/report_document.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace hc {

// The one font of every printout: it renders Chinese and extracts cleanly from PDFs.
inline constexpr const char* kReportFontFamily = "WenQuanYi Micro Hei";

// Paints every page of `doc` onto a PDF writer or a printer, setting the
// device's page to the template's paper with no margins of its own (the
// template's margins are already in the placed objects).
void renderTo(QPagedPaintDevice& device, const ReportDocument& doc);

// Writes `doc` as a PDF at `path`; the file appears whole or not at all.
// Throws ReportError naming the path when it cannot be written.
void writeReportPdf(const ReportDocument& doc, const QString& path);

// Paints page `page` with `dotsPerMm` device units to the millimetre, the
// painter's origin at the paper's top-left corner; previews use this too.
void paintReportPage(QPainter& painter, const ReportDocument& doc, int page, double dotsPerMm);

}  // namespace hc
