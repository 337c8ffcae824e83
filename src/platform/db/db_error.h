#pragma once

#include <QString>
#include <stdexcept>

namespace hc {

// A failed database call. what() carries the engine's own message, so the error
// box tells the clerk what the server said.
class DbError : public std::runtime_error {
 public:
  DbError(const QString& message, const QString& statement = {}, const QString& nativeCode = {})
      : std::runtime_error(message.toStdString()), message_(message), statement_(statement),
        nativeCode_(nativeCode) {}

  QString message() const { return message_; }
  // The statement text (never the bound values, which may hold secrets).
  QString statement() const { return statement_; }
  // The engine's own code: SQLSTATE on PostgreSQL, the result code on SQLite.
  QString nativeCode() const { return nativeCode_; }
  // Another workstation's lock made the statement fail (deadlock, serialization
  // failure, a busy SQLite file): the same work may succeed when tried again.
  bool isConflict() const;
  // A unique index refused the row: the natural key is taken already.
  bool isUniqueViolation() const;

 private:
  QString message_;
  QString statement_;
  QString nativeCode_;
};

// Runs `write`, an insert or rename of a natural key that a unique index
// guards. Returns `taken` when the index refuses the row (another workstation
// took the key since it was checked), else an empty text; other errors pass.
template <class Write>
QString refuseTakenKey(const QString& taken, Write&& write) {
  try {
    write();
  } catch (const DbError& e) {
    if (!e.isUniqueViolation()) throw;
    return taken;
  }
  return {};
}

}  // namespace hc
