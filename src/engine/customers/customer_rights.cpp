/*
 * Maps the current or archived, entry or edit choice to a position in stored rights column 1, and
 * asks storedRightRefusal about the session's operator at that position.
 */
#include "engine/customers/customer_rights.h"

#include "engine/access/stored_rights.h"
#include "engine/core/session.h"

namespace hc {

int customerRightPosition(CustomerRowsOf rows, CustomerWrite write) {
  const bool current = rows == CustomerRowsOf::CurrentYear;
  if (write == CustomerWrite::Edit) return current ? 7 : 8;
  return current ? 9 : 10;
}

QString customerRightRefusal(Database& db, const Session& session, CustomerRowsOf rows, CustomerWrite write) {
  // A nullopt, meaning no refusal, becomes the empty string that callers test for.
  return storedRightRefusal(db, session.yonghuming, kCustomerRightColumn, customerRightPosition(rows, write))
      .value_or(QString());
}

}  // namespace hc
