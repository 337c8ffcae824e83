#include "gui/report/template_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/files/write_target.h"
#include "platform/report/report_error.h"
#include "platform/report/report_template_loader.h"
#include "platform/report/report_template_writer.h"

namespace hc {
namespace {

// A template is saved only beside the others: no folder part, no way up.
bool isBareFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral("..")) &&
         name != u"." && !name.contains(QChar(u'\0'));
}

[[noreturn]] void cannotSave(const QString& path, const QString& why) {
  throw ReportError(QStringLiteral("无法保存报表模板“%1”：%2").arg(path, why));
}

}  // namespace

void saveTemplate(const QString& dataFolder, const QString& fileName, const ReportTemplate& tmpl) {
  if (!isBareFileName(fileName)) cannotSave(fileName, QStringLiteral("文件名不能含有文件夹"));
  // Without a data folder the path would be relative to wherever the program runs.
  if (dataFolder.isEmpty()) cannotSave(fileName, QStringLiteral("没有数据文件夹"));
  const QString path = savedTemplatePath(dataFolder, fileName);
  const QByteArray json = writeReportTemplate(tmpl);
  // What the loader would refuse next time is not written at all.
  try {
    parseReportTemplate(json, path);
  } catch (const ReportError& e) {
    cannotSave(path, e.message());
  }
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) cannotSave(path, QStringLiteral("无法创建文件夹“%1”").arg(folder));
  // A template named like the database or an ini file must not replace it.
  if (const auto refused = refusedWriteTarget(path)) cannotSave(path, *refused);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) cannotSave(path, file.errorString());
  if (file.write(json) != json.size()) cannotSave(path, file.errorString());
  if (!file.commit()) cannotSave(path, file.errorString());
}

}  // namespace hc
