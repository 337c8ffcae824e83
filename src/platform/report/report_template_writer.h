#pragma once

#include "platform/report/report_template.h"

#include <QByteArray>

namespace hc {

// The template as the JSON file the loader reads: keys in a fixed order, one
// object per line, lengths in millimetres to the hundredth, and values equal
// to the loader's defaults left out, so a saved template reads well in a diff.
QByteArray writeReportTemplate(const ReportTemplate& tmpl);

}  // namespace hc
