/*
 * Picks the 收费标准 figure a receipt prints from the fee name and the session's opening-fee pricing
 * settings.
 */
#include "engine/charging/receipt_facts.h"

#include "engine/core/session.h"
#include "engine/customers/fee_items.h"

namespace hc {

Money receiptChargeStandard(Database& db, const Session& session, const QString& feeName,
                            const QString& customerType, Money heatingStandard) {
  if (feeName != u"开户费") return heatingStandard;
  // Any setting other than 否 prices the opening fee by customer type.
  if (session.kaihufei_leixing_danjia != u"否") return customerTypeOpeningFeePrice(db, customerType);
  return session.kaihufei_jiage;
}

}  // namespace hc
