#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <stdexcept>

namespace hc {

struct ReceiptFacts;

// Shown when the receipt amount has more digits than the receipt's digit boxes (分 … 十万).
inline const QString kDigitBoxesLimitMessage = QStringLiteral("金额超出收据数字格的位数，不能打印");

// The receipt amount does not fit the receipt: beyond the capital-digit
// positions (kCapitalDigitsLimitMessage) or the digit boxes
// (kDigitBoxesLimitMessage). Nothing is printed then.
class ReceiptAmountError : public std::runtime_error {
 public:
  explicit ReceiptAmountError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  QString message() const { return message_; }

 private:
  QString message_;
};

// Every [变量] a receipt template may use, filled from `facts`: texts as the
// window shows them, amounts with two decimals, 年/月/日 as integers, 小写,
// 大写 and the digit boxes 分 … 十万 (capital digits) and 分小写 … 十万小写
// (Arabic digits) of the amount to 分. A negative amount keeps its sign in
// 小写 and 大写; its boxes hold the digits of its magnitude. A member left
// unset is left out and prints as nothing. Throws ReceiptAmountError for an
// amount of 1000000 or more (in magnitude): the boxes cannot hold it.
QVariantMap receiptVariables(const ReceiptFacts& facts);

// The digit-box names from 分 up to 十万; each has a "…小写" twin.
const QStringList& receiptBoxNames();

}  // namespace hc
