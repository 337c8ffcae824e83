/*
 * Turns stopped customers back to in use as a single update run inside runBatchTool.
 */
#include "engine/customerlist/reactivation.h"

#include "engine/core/session.h"
#include "engine/customers/fee_rounding.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"

namespace hc {

BatchResult reactivateStoppedCustomers(Database& db, const Session& s) {
  return runBatchTool(db, s, {.needsNoYear = true}, [&] {
    // coalesce makes a missing area or standard count as 0, so the fee becomes 0 rather than null.
    const QString fee =
        productByModeSql(u"coalesce(供热面积,0)"_qs, u"coalesce(供热标准,0)"_qs, FeeSettings::fromSession(s).jisuan_jingdu);
    return db.exec(u"update 客户资料 set 当前状态=:使用,热费金额="_qs + fee + u",应收停供费=0 where 当前状态=:停供"_qs,
                   {{u"使用"_qs, kStatusInUse}, {u"停供"_qs, u"停供"_qs}});
  });
}

}  // namespace hc
