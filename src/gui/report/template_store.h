#pragma once

#include <QString>

#include "platform/report/report_template.h"

namespace hc {

// Printout templates: the shipped ones in the resource folder's "reports",
// the user's edited copies in the data folder's "reports". A user's copy wins.
QString shippedTemplatePath(const QString& fileName);
QString savedTemplatePath(const QString& dataFolder, const QString& fileName);

struct LoadedTemplate {
  ReportTemplate tmpl;
  // Set when the user's copy could not be used (it names the file); the
  // shipped template was loaded instead.
  QString warning;
};

// The user's copy when there is one and it parses, else the shipped one.
// Throws ReportError when the shipped template itself cannot be read.
LoadedTemplate loadTemplate(const QString& dataFolder, const QString& fileName);

// Writes `tmpl` as the user's copy of `fileName`, whole or not at all; throws
// ReportError naming the file when it cannot be written.
void saveTemplate(const QString& dataFolder, const QString& fileName, const ReportTemplate& tmpl);

}  // namespace hc
