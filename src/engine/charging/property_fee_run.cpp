/*
 * Writes one 物业费 item per current customer with a non-zero 物业费总额 for the given year. It refuses if
 * that year already has any such item or payment. The steps run in order under the customer-rows
 * and payment locks: right check, year check, duplicate check, reset of 物业费减免, insert, then owing
 * flags.
 */
#include "engine/charging/property_fee_run.h"

#include <QVariantMap>

#include "engine/access/stored_rights.h"
#include "engine/core/current_year_guard.h"
#include "engine/core/session.h"
#include "engine/core/yes_no.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"

namespace hc {

PropertyFeeRun generatePropertyFees(Database& db, const QString& year, const Session& session) {
  const QVariantMap params{{u"交费年度"_qs, year}, {u"物业费"_qs, fee_names::kProperty}, {u"是"_qs, yesNo(true)}};
  PropertyFeeRun run;
  run.refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    // A payment of a property fee is never lowered or re-read half-way through the run.
    AdvisoryLock paymentLock(db, LockKey::Payment);
    if (auto noRight = storedRightRefusal(db, session.yonghuming, kPropertyFeeRunRightColumn,
                                          kPropertyFeeRunRightPosition))
      return *noRight;
    // The payment rows are checked too, because a settled item is deleted from 欠费明细表.
    if (auto stale = changedYearRefusal(db, session.dangqian_niandu)) return *stale;
    // Paid items are gone from 欠费明细表, so their payments count as well.
    const bool done = db.scalar(u"select count(*) from 欠费明细表 where 交费年度=:交费年度 and 费用名称=:物业费"_qs,
                                params).toLongLong() > 0 ||
                      db.scalar(u"select count(*) from 交费明细表 where 交费年度=:交费年度 and 费用名称=:物业费"_qs,
                                params).toLongLong() > 0;
    if (done) return u"%1年度物业费已经生成，不能重复生成"_qs.arg(year);

    // The reset covers every row of 客户资料, whichever year is run.
    db.exec(u"update 客户资料 set 物业费减免=0"_qs);
    run.items = db.exec(u"insert into 欠费明细表 (联系地址,客户姓名,欠费金额,费用金额,客户地区,供热面积,供热标准,滞纳金,"
                        "上次收取滞纳金,客户类型,小区名称,交费年度,费用名称,减免金额,优惠金额,优惠比例) "
                        "select 联系地址,客户姓名,物业费总额,物业费总额,客户地区,供热面积,物业费单价,0,0,客户类型,小区名称,"
                        ":交费年度,:物业费,0,0,0 from 客户资料 where 物业费总额<>0"_qs,
                        params);
    // Items always come from 客户资料. For an earlier year, only 历史客户资料 rows of that year whose
    // address got an item are flagged.
    if (year == session.dangqian_niandu)
      db.exec(u"update 客户资料 set 是否欠费=:是 where 物业费总额<>0"_qs, params);
    else
      db.exec(u"update 历史客户资料 set 是否欠费=:是 where 年度=:交费年度 and 联系地址 in "
              "(select 联系地址 from 欠费明细表 where 交费年度=:交费年度 and 费用名称=:物业费)"_qs,
              params);
    return {};
  });
  return run;
}

}  // namespace hc
