#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace hc {

class Database;

// What every money movement of the takings obeys: payments, undos and
// prepayments alike.

// "<date>已经结账完毕，不能收费了" when the day's takings are closed.
std::optional<QString> closedDayRefusal(Database& db, const QDate& day);

// The next serial number (流水号2): one above the largest there is. Call it
// inside the transaction that writes the row, under the payment lock, so two
// workstations never draw the same number.
qint64 nextSerialNumber(Database& db);

// The SQL expression of a serial number's text (流水号) from the integer
// expression `number`: seven digits at least, as paymentSerialText writes it,
// for statements that number many payment rows at once.
QString serialTextExpression(const QString& number);

}  // namespace hc
