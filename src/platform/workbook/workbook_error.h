#pragma once

#include <QString>
#include <stdexcept>

namespace hc {

// A workbook that could not be read or written. message() is the Chinese text
// for the clerk and names the file; what() carries the same text in UTF-8.
class WorkbookError : public std::runtime_error {
 public:
  explicit WorkbookError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}

  QString message() const { return message_; }

 private:
  QString message_;
};

// The messages, in one place so reader and writer word them alike.
namespace workbook_errors {
WorkbookError cannotOpen(const QString& path);
WorkbookError notAWorkbook(const QString& path);
WorkbookError damaged(const QString& path, const QString& detail);
// Beyond the bounds of workbook_limits.h, or more than memory allows.
WorkbookError tooLarge(const QString& path, const QString& detail);
WorkbookError cannotWrite(const QString& path, const QString& detail = {});
}  // namespace workbook_errors

}  // namespace hc
