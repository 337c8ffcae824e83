#include "engine/core/run_log.h"
#include "engine/customers/fee_rules.h"
#include "engine/discounts/discount_import.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

using Kind = DiscountApplication::Kind;

// The operator's rows not yet applied, as `s`.
const QString kPending = u"s.操作人=:操作人 and s.已生成=0"_qs;

qint64 count(Database& db, const QString& sql, const QVariantMap& params) {
  return db.scalar(sql, params).toLongLong();
}

// Why the pending rows may not be applied as they stand; empty when they may.
QString pendingRefusal(Database& db, const QVariantMap& p) {
  if (count(db, u"select count(*) from 优惠减免临时表 s where "_qs + kPending, p) == 0)
    return u"临时表中没有需要生成的数据，请先从EXCEL导入到临时表"_qs;
  if (count(db, u"select count(*) from 优惠减免临时表 s where "_qs + kPending + u" and s.减免年度<>:交费年度"_qs, p) > 0)
    return u"临时表中有不是当前年度导入的数据，请清空临时表后重新导入"_qs;
  const ResultTable twice = db.select(u"select s.联系地址 from 优惠减免临时表 s where "_qs + kPending +
                                          u" group by s.联系地址 having count(*)>1 order by s.联系地址"_qs,
                                      p);
  if (twice.rowCount() > 0)
    return u"临时表中联系地址“%1”出现了不止一次，请清空临时表后重新导入"_qs.arg(twice.rows[0][0].toString());
  return {};
}

// The writes, set-based over all pending rows. The item update sees the old
// discount and reduction on the right-hand side, so only their change moves
// the arrears; the owing flag is decided before the items left owing nothing
// go, from what will remain.
void applyPending(Database& db, const QVariantMap& p) {
  const QString heatingItem = u"i.交费年度=:交费年度 and i.费用名称=:费用名称"_qs;
  db.exec(u"update 欠费明细表 as i set "
          "欠费金额=i.欠费金额-((s.优惠金额-coalesce(i.优惠金额,0))+(s.减免金额-coalesce(i.减免金额,0))), "
          "优惠比例=s.优惠比例, 优惠金额=s.优惠金额, 减免金额=s.减免金额 "
          "from 优惠减免临时表 as s where "_qs +
              kPending + u" and s.联系地址=i.联系地址 and "_qs + heatingItem,
          p);
  db.exec(u"update 客户资料 as c set 优惠比例=s.优惠比例, 优惠金额=s.优惠金额, 减免金额=s.减免金额, "
          "是否欠费=case when exists (select 1 from 欠费明细表 i where i.联系地址=c.联系地址 and i.交费年度=:交费年度 "
          "and (i.费用名称<>:费用名称 or i.欠费金额>0)) then '是' else '否' end "
          "from 优惠减免临时表 as s where "_qs +
              kPending + u" and s.联系地址=c.联系地址 and exists (select 1 from 欠费明细表 i where i.联系地址=c.联系地址 and "_qs +
              heatingItem + u")"_qs,
          p);
  db.exec(u"delete from 欠费明细表 where 交费年度=:交费年度 and 费用名称=:费用名称 and 欠费金额<=0 and 联系地址 in "
          "(select s.联系地址 from 优惠减免临时表 s where "_qs +
              kPending + u")"_qs,
          p);
  db.exec(u"update 优惠减免临时表 set 已生成=1 where 操作人=:操作人 and 已生成=0"_qs, p);
}

}  // namespace

DiscountApplication applyStagedDiscounts(Database& db, const QString& operatorName, const QString& currentYear) {
  DiscountApplication out;
  if (currentYear.isEmpty()) {
    out.message = u"当前年度未设置，不能导入数据"_qs;
    return out;
  }
  const QVariantMap p{{u"操作人"_qs, operatorName}, {u"交费年度"_qs, currentYear},
                      {u"费用名称"_qs, fee_names::kHeating}};
  const QString refusal = writeUnderLock(db, LockKey::Payment, [&]() -> QString {
    out = DiscountApplication();
    out.unknown = db.select(u"select s.EXCEL编号 as \"EXCEL编号\",s.客户姓名,s.优惠比例,s.优惠金额,s.减免金额,s.减免年度,s.联系地址 "
                            "from 优惠减免临时表 s where "_qs +
                                kPending +
                                u" and not exists (select 1 from 客户资料 c where c.联系地址=s.联系地址) "
                                "order by s.EXCEL编号"_qs,
                            p);
    if (out.unknown.rowCount() > 0) {
      out.kind = Kind::UnknownAddresses;
      return u"以下数据的联系地址不存在"_qs;
    }
    if (QString why = pendingRefusal(db, p); !why.isEmpty()) return why;
    out.applied = int(count(db,
                            u"select count(*) from 优惠减免临时表 s where "_qs + kPending +
                                u" and exists (select 1 from 欠费明细表 i where i.联系地址=s.联系地址 and "
                                "i.交费年度=:交费年度 and i.费用名称=:费用名称)"_qs,
                            p));
    out.skipped = int(count(db, u"select count(*) from 优惠减免临时表 s where "_qs + kPending, p)) - out.applied;
    writeRunLog(db, operatorName, u"优惠导入"_qs,
                u"%1年度 生成%2条，无供暖年费欠费记录%3条"_qs.arg(currentYear).arg(out.applied).arg(out.skipped));
    applyPending(db, p);
    out.kind = Kind::Applied;
    return {};
  });
  if (out.kind != Kind::Applied) out.message = refusal;
  return out;
}

}  // namespace hc
