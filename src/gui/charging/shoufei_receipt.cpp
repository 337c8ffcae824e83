// The receipt of a payment taken in the charging window.
#include <QPushButton>

#include "engine/core/session.h"
#include "engine/ledger/ledger_receipt.h"
#include "gui/charging/shoufei.h"
#include "gui/widgets/prompt.h"
#include "platform/db/db_error.h"

namespace hc {

const ReceiptFacts& TFshoufei::lastReceipt() const {
  static const ReceiptFacts none;
  return lastReceipt_ ? *lastReceipt_ : none;
}

// The receipt is read back from the payment row just written, exactly as the
// ledger reprints it, so both show the same receipt.
void TFshoufei::readReceipt(const TakenPayment& taken) {
  try {
    lastReceipt_ = receiptFactsOfSerial(db_, session(), taken.serial);
  } catch (const DbError& e) {
    lastReceipt_.reset();
    Prompt::current().error(this, u"收据无法打印：%1\n本次收费已经记录，不受影响，可在收费明细中补打收费票。"_qs.arg(e.message()));
  }
}

void TFshoufei::printAndClose(std::optional<ReceiptKind> kind) {
  lastReceiptKind_ = kind;
  if (kind && lastReceipt_) printReceipt(this, dataFolder_, *lastReceipt_, *kind, printModeOf(session().dayin_moshi), &db_);
  Button2->setEnabled(true);
  accept();
}

void TFshoufei::Button7Click() { printAndClose(ReceiptKind::ByStyle); }
void TFshoufei::Button8Click() { printAndClose(ReceiptKind::OtherStyle); }
void TFshoufei::Button9Click() { printAndClose(std::nullopt); }

}  // namespace hc
