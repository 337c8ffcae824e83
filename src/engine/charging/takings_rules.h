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
QString closedDayMessage(const QDate& day);

// Serial numbers (流水号2) only ever rise: a number once drawn is never drawn
// again, even when its payment row is deleted. Call these inside the
// transaction that writes the rows, under the payment lock, so two
// workstations never draw the same number.

// Draws the next serial number: one above the largest ever drawn or stored.
qint64 nextSerialNumber(Database& db);

// The largest serial number drawn or stored so far, for statements that
// number many rows at once from the one after it; they call
// keepSerialNumbersUsed after writing the rows.
qint64 lastSerialNumber(Database& db);
void keepSerialNumbersUsed(Database& db);

// The SQL expression of a serial number's text (流水号) from the integer
// expression `number`: seven digits at least, as paymentSerialText writes it,
// for statements that number many payment rows at once.
QString serialTextExpression(const QString& number);

}  // namespace hc
