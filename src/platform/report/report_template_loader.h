#pragma once

#include "platform/report/report_template.h"

#include <QByteArray>
#include <QString>

namespace hc {

// Largest template file read; a real one is a few kilobytes.
inline constexpr qint64 kMaxReportTemplateBytes = 1024 * 1024;

// Reads and checks a template file; throws ReportError with a Chinese message
// naming the file when it is missing, too large, not JSON or not a template.
ReportTemplate loadReportTemplate(const QString& path);
// As loadReportTemplate() on bytes already read; `name` is used in messages and
// its folder for pictures.
ReportTemplate parseReportTemplate(const QByteArray& json, const QString& name);

}  // namespace hc
