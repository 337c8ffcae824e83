#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace hc {

class Database;

// Undoing a payment from the ledger: 删除 removes the row as if it had never
// been taken, 红字反冲 keeps it (marked "被冲") and adds an opposite row
// ("反冲", a new serial number, dated today). Both put the amount back on
// the fee item, take it off the customer's totals and set the owing flags
// back, in one transaction under the payment lock.
// A prepayment (预收供暖费) cannot be deleted; its reversal takes the amount
// off the customer's prepaid balance instead, and is refused when a new year's
// offset has already used it.
enum class UndoAction { Delete, Reverse };

// The right both need (right2, 收费记录删除), read from 登陆 inside the transaction.
constexpr int kPaymentDeleteRightColumn = 2;
constexpr int kPaymentDeleteRightPosition = 4;

struct UndoSession {
  QString operatorName;  // yonghuming
  QString currentYear;   // dangqian_niandu
  QDate today;
};

struct UndoOutcome {
  enum class Kind {
    Done,     // committed
    Refused,  // a check failed, nothing written; `message` says why
    Failed,   // the database failed, everything rolled back; `message` says what
  };
  Kind kind = Kind::Refused;
  QString message;
  qint64 reversalSerial = 0;  // 流水号2 of the reversing row

  bool done() const { return kind == Kind::Done; }
};

// Why a row with this fee name and reversal mark cannot be deleted (a
// prepayment) or neither deleted nor reversed (a row that is part of a
// reversal), or nothing. The
// window asks before its confirmation; the undo asks again under the lock.
std::optional<QString> undoRefusal(UndoAction action, const QString& feeName, const QString& reversalMark);

// Deletes the payment row `paymentNumber` (交费明细表.编号). Refused when the
// operator lacks the right, when the current year is no longer the session's,
// when the row is gone, when undoRefusal refuses it, or when its day is closed.
UndoOutcome deletePayment(Database& db, qint64 paymentNumber, const UndoSession& session);

// Reverses the payment row `paymentNumber`. Refused as deletePayment, with
// today's takings closed instead of the payment's day.
UndoOutcome reversePayment(Database& db, qint64 paymentNumber, const UndoSession& session);

}  // namespace hc
