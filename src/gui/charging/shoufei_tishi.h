#pragma once

#include <QDialog>

#include "engine/charging/payment_service.h"

class QLineEdit;
class QPushButton;

namespace hc {

// 收费提示: splits one payment by method (cash, bank card, transfer,
// remittance, cheque) in the several-methods mode. The total may not exceed
// what is owed; cancelling leaves a total of 0.
class TFshoufei_tishi : public QDialog {
  Q_OBJECT

 public:
  explicit TFshoufei_tishi(QWidget* parent = nullptr);

  // Starts a split of `owed`: all of it in cash, the other methods 0.
  void prepare(Money owed);
  // After 确定: the amounts as confirmed; after 取消: all 0.
  const PaymentSplit& split() const { return split_; }

  QLineEdit* Edit1;  // 还应支付 (read-only)
  QLineEdit* Edit2;  // 现金
  QLineEdit* Edit3;  // 银行卡
  QLineEdit* Edit4;  // 转账
  QLineEdit* Edit5;  // 汇款
  QLineEdit* Edit6;  // 支票
  QLineEdit* Edit7;  // 合计 (read-only, red)
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QList<QLineEdit*> methodBoxes() const;
  void methodEdited(QLineEdit* box);
  // The five amounts, or nullopt after naming the box that is not an amount.
  std::optional<PaymentSplit> readSplit();

  Money owed_;
  PaymentSplit split_;
};

}  // namespace hc
