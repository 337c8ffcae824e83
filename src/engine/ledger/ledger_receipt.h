#pragma once

#include <optional>

#include "engine/charging/receipt_facts.h"

namespace hc {

class Database;
struct Session;

// The receipt of a ledger row printed again (补打收费票): the payment row
// `paymentNumber` (交费明细表.编号), its customer row of its year (客户资料
// for the current year, 历史客户资料 otherwise) and its 收费年度 row. The
// amount is the row's as stored, its digit boxes whole yuan only; the
// operator is the one reprinting. A customer that is gone prints with the
// names the payment row kept. Nothing when the row is gone.
std::optional<ReceiptFacts> ledgerReceiptFacts(Database& db, const Session& session, qint64 paymentNumber);

}  // namespace hc
