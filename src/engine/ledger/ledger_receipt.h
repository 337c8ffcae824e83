#pragma once

#include <optional>

#include "engine/charging/receipt_facts.h"

namespace hc {

class Database;
struct Session;

// The receipt of a payment row (交费明细表), the same whether the charging
// window prints it after taking the payment or the ledger prints it again
// (补打收费票): the row's recorded figures (amount, fee name and fee amount,
// late fee, discount, reduction, arrears left, area and standard), the
// customer row of the row's year as the charging window shows it, and the
// row's 收费年度. 应交金额 is what the payment paid plus what it left;
// 停供费 is the fee amount of a stop-heating payment, else 0. The operator is
// the one printing. A customer that is gone prints with the names the
// payment row kept. Nothing when the row is gone.
std::optional<ReceiptFacts> ledgerReceiptFacts(Database& db, const Session& session, qint64 paymentNumber);

// The same receipt found by the row's serial number (流水号2), as the
// charging window knows its payment.
std::optional<ReceiptFacts> receiptFactsOfSerial(Database& db, const Session& session, qint64 serial);

}  // namespace hc
