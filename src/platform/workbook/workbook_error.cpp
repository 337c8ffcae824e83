/*
 * Builds each workbook error's Chinese message with the file path in native separators, so a path
 * shows with backslashes on Windows.
 */
#include "platform/workbook/workbook_error.h"

#include <QDir>

namespace hc::workbook_errors {

namespace {
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }
}  // namespace

WorkbookError cannotOpen(const QString& path) {
  return WorkbookError(
      QStringLiteral("无法打开文件“%1”：文件不存在或没有读取权限").arg(shown(path)));
}

WorkbookError notAWorkbook(const QString& path) {
  return WorkbookError(QStringLiteral("文件“%1”不是Excel工作簿（.xlsx或.xls）").arg(shown(path)));
}

WorkbookError damaged(const QString& path, const QString& detail) {
  return WorkbookError(QStringLiteral("工作簿“%1”已损坏，无法读取：%2").arg(shown(path), detail));
}

WorkbookError tooLarge(const QString& path, const QString& detail) {
  return WorkbookError(QStringLiteral("工作簿“%1”文件过大，无法读取：%2").arg(shown(path), detail));
}

WorkbookError cannotWrite(const QString& path, const QString& detail) {
  QString text = QStringLiteral("无法写入工作簿文件“%1”").arg(shown(path));
  // The detail is joined with a full-width colon only when one is given, so a bare failure message
  // ends at the file name.
  if (!detail.isEmpty()) text += QStringLiteral("：") + detail;
  return WorkbookError(text);
}

}  // namespace hc::workbook_errors
