#include "engine/core/current_year_guard.h"

#include "platform/db/database.h"

namespace hc {

std::optional<QString> changedYearRefusal(Database& db, const QString& sessionYear) {
  const QString now = db.scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString();
  if (now == sessionYear) return std::nullopt;
  return kYearChangedMessage;
}

}  // namespace hc
