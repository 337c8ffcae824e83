#include "engine/charging/receipt_facts.h"

namespace hc {

// Stand-in until the receipt variables are built.
Money receiptChargeStandard(Database&, const Session&, const QString&, const QString&, Money heatingStandard) {
  return heatingStandard;
}

}  // namespace hc
