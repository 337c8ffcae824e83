#include "engine/charging/charging_figures.h"

namespace hc {

Money amountDue(Money feeAmount, Money discount, Money lateFee, Money reduction) {
  return feeAmount - discount + lateFee - reduction;
}

PaymentPreview previewPayment(Money arrears, Money typed) {
  const Money left = arrears - typed;
  return {left > Money() ? left : Money(), typed - arrears};
}

}  // namespace hc
