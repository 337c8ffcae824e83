/*
 * Builds the paths of shipped and user-saved templates, each under a "reports" subfolder, and
 * loads the user's copy in preference to the shipped one.
 */
#include "gui/report/template_store.h"

#include <QDir>
#include <QFileInfo>

#include "engine/core/data_folder.h"
#include "platform/report/report_error.h"
#include "platform/report/report_template_loader.h"

namespace hc {
namespace {
const QString kReportsFolder = QStringLiteral("reports");
}

QString shippedTemplatePath(const QString& fileName) {
  return QDir(resourceFolder()).filePath(kReportsFolder + u'/' + fileName);
}

QString savedTemplatePath(const QString& dataFolder, const QString& fileName) {
  return QDir(dataFolder).filePath(kReportsFolder + u'/' + fileName);
}

LoadedTemplate loadTemplate(const QString& dataFolder, const QString& fileName) {
  LoadedTemplate out;
  const QString saved = savedTemplatePath(dataFolder, fileName);
  // An empty data folder would make the path relative to the working directory, so no saved copy
  // is looked for then.
  if (!dataFolder.isEmpty() && QFileInfo::exists(saved)) {
    try {
      out.tmpl = loadReportTemplate(saved);
      return out;
    } catch (const ReportError& e) {
      // A broken edit must not stop the counter: say so and print with the shipped layout.
      out.warning = QStringLiteral("您修改过的报表模板“%1”无法使用，本次改用系统自带的模板打印。\n%2")
                        .arg(QDir::toNativeSeparators(saved), e.message());
    }
  }
  // Reached when there is no saved copy or it failed to load; a failure here leaves as ReportError
  // to the caller.
  out.tmpl = loadReportTemplate(shippedTemplatePath(fileName));
  return out;
}

}  // namespace hc
