#pragma once

#include <QString>
#include <stdexcept>

namespace hc {

// A template that cannot be used or data that cannot be printed; message() is
// the Chinese text shown to the user.
class ReportError : public std::runtime_error {
 public:
  explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  QString message() const { return message_; }

 private:
  QString message_;
};

}  // namespace hc
