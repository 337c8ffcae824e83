// 确定: the clerk's checks, the split by method, taking the payment.
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "engine/core/session.h"
#include "gui/charging/amount_box.h"
#include "gui/charging/shoufei.h"
#include "gui/charging/shoufei_tishi.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/money_changes.h"

namespace hc {
namespace {

// A box the window fills itself: empty counts as 0.
std::optional<Money> shownAmount(const QLineEdit* box, const QString& caption, QString* refusal) {
  // Whitespace alone also counts as 0.
  if (box->text().trimmed().isEmpty()) return Money();
  return readAmountBox(box, caption, refusal);
}

}  // namespace

// The typed amount is checked first; empty text passes this check. Then each figure box is read in
// order, and the first box that is not an amount is named and stops the read.
std::optional<PaymentRequest> TFshoufei::readRequest() {
  PaymentRequest r;
  QString refusal;
  // A typing error in the amount is named by its field before the checks.
  const QString typed = Edit7->text().trimmed();
  if (!typed.isEmpty() && !readAmountBox(Edit7, u"交费金额"_qs, &refusal)) {
    Prompt::current().warning(this, refusal);
    return std::nullopt;
  }
  // The same choice of reduction box as shownReduction, so the request carries the reduction the
  // amount due used.
  const bool openingFee = item_ && item_->isOpeningFee();
  const struct {
    const QLineEdit* box;
    QString caption;
    Money* into;
  } amounts[] = {
      {Edit4, u"供热面积"_qs, &r.area},
      {Edit5, u"收费标准"_qs, &r.standard},
      {Edit13, u"欠费金额"_qs, &r.shownArrears},
      {Edit19, u"应收合计"_qs, &r.feeAmount},
      {Edit21, u"滞纳金"_qs, &r.lateFee},
      {openingFee ? Edit37 : Edit26, openingFee ? u"开户已减免"_qs : u"费用已减免"_qs, &r.reduction},
      {Edit17, u"全年优惠比例"_qs, &r.discountRatio},
      {Edit18, u"全年优惠金额"_qs, &r.discountAmount},
  };
  for (const auto& a : amounts) {
    const std::optional<Money> value = shownAmount(a.box, a.caption, &refusal);
    if (!value) {
      Prompt::current().warning(this, refusal);
      return std::nullopt;
    }
    *a.into = *value;
  }
  r.address = address_;
  r.customerName = Edit1->text();
  r.region = Edit9->text();
  r.district = Edit23->text();
  r.building = Edit24->text();
  r.customerType = Edit33->text();
  r.telephone = Edit2->text();
  r.mobile = Edit39->text();
  // 0 when no item is loaded.
  r.itemNumber = item_ ? item_->number : 0;
  r.chargeYear = Edit14->text();
  r.amountText = Edit7->text().trimmed();
  r.chargeDate = dp1->date();
  r.invoiceNumber = Edit16->text();
  r.collector = Edit36->text();
  r.remark = Edit11->text();
  return r;
}

// The split by method; false when the clerk cancelled it or split nothing.
bool TFshoufei::askSplit(PaymentRequest& request) {
  tishi_->prepare(request.shownArrears);
  tishi_->exec();
  const Money total = tishi_->split().total();
  if (total.isZero()) {
    Edit7->setText(Edit13->text());
    Edit8->setText(u"0"_qs);
    return false;
  }
  Edit7->setText(total.toString());
  Edit8->setText((request.shownArrears - total).toString());
  request.split = tishi_->split();
  request.amountText = total.toString();
  return true;
}

// The steps run in order: read the boxes, ask the engine for a refusal, split the payment when the
// mode is 多种, then take it. Any database error during the refusal check ends the click.
void TFshoufei::Button2Click() {
  std::optional<PaymentRequest> request = readRequest();
  if (!request) return;
  const Session& s = session();
  const PaymentSession payer{s.yonghuming, s.dangqian_niandu, QDate::currentDate()};
  std::optional<QString> refusal;
  if (!showErrors(this, [&] { refusal = paymentRefusal(db_, *request, payer); })) return;
  if (refusal) {
    Prompt::current().warning(this, *refusal);
    return;
  }
  if (s.shoukuan_fangshi == u"多种" && !askSplit(*request)) return;

  // The button stays disabled while the payment is taken, so a second press cannot submit it
  // twice.
  Button2->setEnabled(false);
  const PaymentOutcome outcome = takePayment(db_, *request, payer);
  switch (outcome.kind) {
    case PaymentOutcome::Kind::Taken:
      // Returning here leaves the button disabled; printAndClose enables it again.
      paymentRecorded(*outcome.payment);
      return;
    case PaymentOutcome::Kind::Refused:
      Prompt::current().warning(this, outcome.message);
      break;
    case PaymentOutcome::Kind::Stale:
      Prompt::current().warning(this, outcome.message);
      // The item changed since it was shown, so the grid is reloaded with all open items.
      showErrors(this, [this] { reloadChargedItem(false); });
      break;
    case PaymentOutcome::Kind::Failed:
      Prompt::current().error(this, outcome.message);
      break;
  }
  Button2->setEnabled(true);
}

void TFshoufei::paymentRecorded(const TakenPayment& taken) {
  lastPayment_ = taken;
  // The receipt is read before the payment is announced and before the print choice is offered.
  readReceipt(taken);
  Prompt::current().information(this, u"收费完毕"_qs);
  Q_EMIT paymentTaken(address_);
  MoneyChanges::announceCustomer(address_);
  // Unless shoufeihou_baobiao is 否, the charging boxes are disabled and GroupBox4 offers the print
  // choices. Otherwise the receipt prints at once.
  if (session().shoufeihou_baobiao != u"否") {
    GroupBox1->setEnabled(false);
    GroupBox2->setEnabled(false);
    GroupBox4->show();
    Button7->setFocus();
    return;
  }
  // Property fees print in their own receipt style.
  printAndClose(item_->isPropertyFee() ? ReceiptKind::PropertyFee : ReceiptKind::ByStyle);
}

}  // namespace hc
