#include "engine/charging/charging_figures.h"

namespace hc {

Money amountDue(Money feeAmount, Money discount, Money lateFee, Money reduction) {
  return feeAmount - discount + lateFee - reduction;
}

PaymentPreview previewPayment(Money arrears, Money typed) {
  // A part payment hands nothing back; what it leaves owing is arrearsAfter.
  const Money left = arrears - typed;
  const Money over = typed - arrears;
  return {left > Money() ? left : Money(), over > Money() ? over : Money()};
}

}  // namespace hc
