/*
 * Splits one payment across five method boxes and sums them live into the red total. The caller
 * first calls prepare with the amount owed, which puts it all in cash. The caller then runs the
 * dialog and reads split() afterwards. 确定 checks every box and refuses a total above what is owed;
 * 取消 leaves every amount at 0.
 */
#include "gui/charging/shoufei_tishi.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "gui/charging/amount_box.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"

namespace hc {
namespace {

// Kept in the same order as methodBoxes, because readSplit indexes both by i.
const QStringList kCaptions{u"现金支付"_qs, u"银行卡支付"_qs, u"转账支付"_qs, u"汇款支付"_qs, u"支票支付"_qs};

}  // namespace

TFshoufei_tishi::TFshoufei_tishi(QWidget* parent) : QDialog(parent) {
  setObjectName(u"TFshoufei_tishi"_qs);
  setWindowTitle(u"收费提示"_qs);
  setStyleSheet(chargingBoxStyle() + u" #Edit7 { color: red; }"_qs);
  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit3 = named(new QLineEdit(this), "Edit3");
  Edit4 = named(new QLineEdit(this), "Edit4");
  Edit5 = named(new QLineEdit(this), "Edit5");
  Edit6 = named(new QLineEdit(this), "Edit6");
  Edit7 = named(new QLineEdit(this), "Edit7");
  // These two boxes only display: the owed amount and the total.
  Edit1->setEnabled(false);
  Edit7->setEnabled(false);
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");
  Button1->setDefault(true);

  auto* fields = new QGridLayout;
  const QList<std::pair<QString, QLineEdit*>> rows{
      {u"还应支付："_qs, Edit1},   {u"现金支付："_qs, Edit2}, {u"银行卡支付："_qs, Edit3}, {u"转账支付："_qs, Edit4},
      {u"汇款支付："_qs, Edit5},   {u"支票支付："_qs, Edit6}, {u"合计支付："_qs, Edit7}};
  for (int i = 0; i < rows.size(); ++i) {
    fields->addWidget(new QLabel(rows[i].first, this), i, 0);
    fields->addWidget(rows[i].second, i, 1);
  }
  layOutFormDialog(this, fields, {Button1, Button2});

  // Every edit of a method box recomputes the total.
  for (QLineEdit* box : methodBoxes())
    connect(box, &QLineEdit::textChanged, this, [this, box] { methodEdited(box); });
  connect(Button1, &QPushButton::clicked, this, &TFshoufei_tishi::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFshoufei_tishi::Button2Click);
}

QList<QLineEdit*> TFshoufei_tishi::methodBoxes() const { return {Edit2, Edit3, Edit4, Edit5, Edit6}; }

// split_ is reset, so a split confirmed earlier does not carry into this one. For example, with
// 120 owed: cash shows 120, the other methods 0, and the total 120.
void TFshoufei_tishi::prepare(Money owed) {
  owed_ = owed;
  split_ = PaymentSplit{};
  for (QLineEdit* box : methodBoxes()) box->setText(u"0"_qs);
  Edit1->setText(owed.toString());
  // The method boxes are zeroed before the cash box is filled, so each textChanged re-sums
  // consistent values.
  Edit2->setText(owed.toString());
  Edit7->setText(owed.toString());
}

void TFshoufei_tishi::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the cash box each time the dialog is shown.
  Edit2->setFocus();
  Edit2->selectAll();
}

void TFshoufei_tishi::methodEdited(QLineEdit* box) {
  // An emptied box counts as 0, and says so.
  if (box->text().isEmpty()) {
    box->setText(u"0"_qs);
    return;  // setText comes back here with the 0
  }
  // No total while a box is not an amount (or the sum is beyond any amount).
  Money total;
  // Sums the boxes in order. The first unparsable box or an overflow leaves the total empty.
  for (QLineEdit* b : methodBoxes()) {
    const std::optional<Money> amount = Money::parse(b->text());
    if (!amount) {
      Edit7->clear();
      return;
    }
    try {
      total += *amount;
    } catch (const std::overflow_error&) {
      Edit7->clear();
      return;
    }
  }
  Edit7->setText(total.toString());
}

// Reads each box with the caption of the same index. On the first failure it warns and puts the
// focus on that box.
std::optional<PaymentSplit> TFshoufei_tishi::readSplit() {
  QList<Money> amounts;
  const QList<QLineEdit*> boxes = methodBoxes();
  for (int i = 0; i < boxes.size(); ++i) {
    QString refusal;
    const std::optional<Money> amount = readAmountBox(boxes[i], kCaptions[i], &refusal);
    if (!amount) {
      Prompt::current().warning(this, refusal);
      boxes[i]->setFocus();
      return std::nullopt;
    }
    amounts.append(*amount);
  }
  return PaymentSplit{amounts[0], amounts[1], amounts[2], amounts[3], amounts[4]};
}

void TFshoufei_tishi::Button1Click() {
  const std::optional<PaymentSplit> split = readSplit();
  if (!split) return;
  // Starts as true, so a sum that overflows is refused as too much. For example, with 100 owed, 60
  // in cash plus 50 by card totals 110 and is refused.
  bool tooMuch = true;
  try {
    tooMuch = split->total() > owed_;
  } catch (const std::overflow_error&) {
  }
  if (tooMuch) {
    Prompt::current().warning(this, u"交费金额不能大于欠费金额"_qs);
    return;
  }
  split_ = *split;
  accept();
}

void TFshoufei_tishi::Button2Click() {
  // After a cancel, split().total() is 0, which askSplit treats as no payment.
  split_ = PaymentSplit{};
  reject();
}

}  // namespace hc
