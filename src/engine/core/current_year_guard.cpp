/*
 * Refuses a write once the stored current year no longer matches the session's year.
 */
#include "engine/core/current_year_guard.h"

#include "engine/access/login.h"

namespace hc {

std::optional<QString> changedYearRefusal(Database& db, const QString& sessionYear) {
  if (readCurrentYear(db) == sessionYear) return std::nullopt;
  return kYearChangedMessage;
}

}  // namespace hc
