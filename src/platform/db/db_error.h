#pragma once

#include <QString>
#include <stdexcept>

namespace hc {

// A failed database call. what() carries the engine's own message, so the error
// box tells the clerk what the server said.
class DbError : public std::runtime_error {
 public:
  DbError(const QString& message, const QString& statement = {})
      : std::runtime_error(message.toStdString()), message_(message), statement_(statement) {}

  QString message() const { return message_; }
  // The statement text (never the bound values, which may hold secrets).
  QString statement() const { return statement_; }

 private:
  QString message_;
  QString statement_;
};

}  // namespace hc
