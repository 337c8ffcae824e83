#include "engine/access/stored_rights.h"

#include "engine/access/rights.h"
#include "platform/db/database.h"

namespace hc {

bool storedRightGranted(Database& db, const QString& operatorName, int column, int position) {
  if (column < 1 || column > 9) return false;
  const ResultTable t = db.select(u"select right%1 from 登陆 where 用户=:用户"_qs.arg(column), {{u"用户"_qs, operatorName}});
  if (t.rows.isEmpty()) return false;
  return grants(t.rows[0][0].toString(), position);
}

}  // namespace hc
