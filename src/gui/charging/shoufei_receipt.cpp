// The receipt of a payment taken in the charging window.
#include <QLineEdit>
#include <QPushButton>

#include "engine/core/session.h"
#include "gui/charging/shoufei.h"
#include "platform/db/db_error.h"

namespace hc {

ReceiptFacts TFshoufei::receiptFacts(const PaymentRequest& r, const TakenPayment& taken) {
  ReceiptFacts f;
  f.unitName = Edit10->text();
  f.customerName = r.customerName;
  f.address = r.address;
  f.customerType = r.customerType;
  f.station = r.region;
  f.district = r.district;
  f.building = r.building;
  f.room = Edit25->text();
  f.telephone = r.telephone;
  f.mobile = r.mobile;
  f.otherInfo = Edit32->text();
  f.manualCode = Edit31->text();
  f.remark = r.remark;
  f.area = r.area;
  f.standard = r.standard;
  f.heatingFee = shownMoney(Edit6);
  f.openingFee = shownMoney(Edit34);
  f.feeName = Edit15->text();
  f.chargeStandard = r.standard;
  try {
    f.chargeStandard = receiptChargeStandard(db_, session(), f.feeName, r.customerType, r.standard);
  } catch (const DbError&) {
    // The payment is committed; its receipt prints with the heating standard.
  }
  f.chargeYear = r.chargeYear;
  f.periodFrom = Edit28->text();
  f.periodTo = Edit29->text();
  f.cutoffDate = Edit35->text();
  f.stopFee = f.feeName == u"停供费" ? *f.heatingFee : Money();
  f.arrearsBefore = r.shownArrears;
  f.lateFee = r.lateFee;
  f.discount = r.discountAmount;
  f.reduction = r.reduction;
  f.arrearsAfter = taken.arrearsAfter;
  f.serialText = taken.serialText;
  f.operatorName = session().yonghuming;
  f.chargeDate = r.chargeDate;
  f.amount = taken.paid;  // as recorded in the ledger
  return f;
}

void TFshoufei::printAndClose(std::optional<ReceiptKind> kind) {
  lastReceiptKind_ = kind;
  if (kind) printReceipt(this, dataFolder_, lastReceipt_, *kind, printModeOf(session().dayin_moshi));
  Button2->setEnabled(true);
  accept();
}

void TFshoufei::Button7Click() { printAndClose(ReceiptKind::ByStyle); }
void TFshoufei::Button8Click() { printAndClose(ReceiptKind::OtherStyle); }
void TFshoufei::Button9Click() { printAndClose(std::nullopt); }

}  // namespace hc
