/*
 * Reads a charging box's text as a Money amount, and holds the shared style that keeps disabled
 * charging boxes readable.
 */
#include "gui/charging/amount_box.h"

#include <QLineEdit>

namespace hc {

std::optional<Money> readAmountBox(const QLineEdit* box, const QString& caption, QString* refusal) {
  const QString text = box->text().trimmed();
  if (text.isEmpty()) {
    *refusal = caption + u"不能为空"_qs;
    return std::nullopt;
  }
  const std::optional<Money> amount = Money::parse(text);
  // A failed parse gives nullopt with the refusal set.
  if (!amount) *refusal = u"%1“%2”不是有效的数字"_qs.arg(caption, text);
  return amount;
}

QString chargingBoxStyle() {
  return u"QLineEdit:disabled, QDateEdit:disabled { background-color: rgb(219,219,219); color: black; }"_qs;
}

}  // namespace hc
