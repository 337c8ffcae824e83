/*
 * Applies the operator's staged discount rows through the shared staged-import path and turns its
 * outcome into the window's result. Inside that path's transaction, the callback counts which
 * pending rows have a heating item this year and writes the run log. applyPending then updates the
 * items, updates the customer rows and deletes the settled items, in that order. Refusals from the
 * layout's checks become one message, with unknown addresses taking precedence.
 */
#include "engine/core/run_log.h"
#include "engine/customers/fee_rules.h"
#include "engine/discounts/discount_import.h"
#include "engine/discounts/discount_layout.h"
#include "platform/db/database.h"

namespace hc {
namespace {

using Kind = DiscountApplication::Kind;

const QString kListed =
    u"s.EXCEL编号 as \"EXCEL编号\",s.客户姓名,s.优惠比例,s.优惠金额,s.减免金额,s.减免年度,s.联系地址"_qs;

qint64 count(Database& db, const QString& sql, const QVariantMap& params) {
  return db.scalar(sql, params).toLongLong();
}

// The writes, set-based over all pending rows. The item update sees the old
// discount and reduction on the right-hand side, so only their change moves
// the arrears; the owing flag is decided before the items left owing nothing
// go, from what will remain.
void applyPending(Database& db, const QVariantMap& p) {
  const QString pending = pendingCondition(discountLayout());
  const QString heatingItem = u"i.交费年度=:交费年度 and i.费用名称=:费用名称"_qs;
  // Arrears fall only by the change. With an old discount of 50, a new one of 80 and the reduction
  // unchanged, 欠费金额 drops by 30.
  db.exec(u"update 欠费明细表 as i set "
          "欠费金额=i.欠费金额-((s.优惠金额-coalesce(i.优惠金额,0))+(s.减免金额-coalesce(i.减免金额,0))), "
          "优惠比例=s.优惠比例, 优惠金额=s.优惠金额, 减免金额=s.减免金额 "
          "from 优惠减免临时表 as s where "_qs +
              pending + u" and s.联系地址=i.联系地址 and "_qs + heatingItem,
          p);
  // This runs before the delete, so the heating item counts as owing only while its arrears stay
  // above 0, and every other item of the year always counts. Customers without a heating item this
  // year are left untouched.
  db.exec(u"update 客户资料 as c set 优惠比例=s.优惠比例, 优惠金额=s.优惠金额, 减免金额=s.减免金额, "
          "是否欠费=case when exists (select 1 from 欠费明细表 i where i.联系地址=c.联系地址 and i.交费年度=:交费年度 "
          "and (i.费用名称<>:费用名称 or i.欠费金额>0)) then '是' else '否' end "
          "from 优惠减免临时表 as s where "_qs +
              pending + u" and s.联系地址=c.联系地址 and exists (select 1 from 欠费明细表 i where i.联系地址=c.联系地址 and "_qs +
              heatingItem + u")"_qs,
          p);
  // Only items of customers with pending rows are removed, once the update has left them at 0 or
  // below.
  db.exec(u"delete from 欠费明细表 where 交费年度=:交费年度 and 费用名称=:费用名称 and 欠费金额<=0 and 联系地址 in "
          "(select s.联系地址 from 优惠减免临时表 s where "_qs +
              pending + u")"_qs,
          p);
}

// The first refusal as the window words it.
void describeRefusal(const ImportApplication& done, DiscountApplication& out) {
  for (const RefusedRows& r : done.refused)
    if (r.group == u"地址") {
      out.kind = Kind::UnknownAddresses;
      out.unknown = r.rows;
      out.message = u"以下数据的联系地址不存在"_qs;
      return;
    }
  out.kind = Kind::Refused;
  // With no refused rows, the shared path's own message is passed on.
  if (done.refused.isEmpty()) {
    out.message = done.message;
    return;
  }
  const RefusedRows& first = done.refused.first();
  if (first.group == u"年度")
    out.message = u"临时表中有不是当前年度导入的数据，请清空临时表后重新导入"_qs;
  else
    out.message = u"临时表中联系地址“%1”出现了不止一次，请清空临时表后重新导入"_qs.arg(
        first.rows.rows[0][first.rows.columnIndex(u"联系地址"_qs)].toString());
}

}  // namespace

DiscountApplication applyStagedDiscounts(Database& db, const QString& operatorName, const QString& currentYear) {
  DiscountApplication out;
  // Checked before any query, so nothing is staged or written without a year.
  if (currentYear.isEmpty()) {
    out.message = u"当前年度未设置，不能导入数据"_qs;
    return out;
  }
  const QVariantMap params{{u"交费年度"_qs, currentYear}, {u"费用名称"_qs, fee_names::kHeating}};
  const ImportApplication done =
      applyStaged(db, discountLayout(), operatorName, params, kListed, [&](Database& d, const QVariantMap& p) {
        const QString pending = pendingCondition(discountLayout());
        out.applied = int(count(d,
                                u"select count(*) from 优惠减免临时表 s where "_qs + pending +
                                    u" and exists (select 1 from 欠费明细表 i where i.联系地址=s.联系地址 and "
                                    "i.交费年度=:交费年度 and i.费用名称=:费用名称)"_qs,
                                p));
        // Skipped rows are all pending rows minus those that have a heating item.
        out.skipped = int(count(d, u"select count(*) from 优惠减免临时表 s where "_qs + pending, p)) - out.applied;
        writeRunLog(d, operatorName, u"优惠导入"_qs,
                    u"%1年度 生成%2条，无供暖年费欠费记录%3条"_qs.arg(currentYear).arg(out.applied).arg(out.skipped));
        applyPending(d, p);
        return QString();
      },
      {}, currentYear);
  switch (done.kind) {
    case ImportApplication::Kind::Applied: out.kind = Kind::Applied; break;
    case ImportApplication::Kind::Nothing:
      out.kind = Kind::Refused;
      out.message = done.message;
      break;
    case ImportApplication::Kind::Refused:
    case ImportApplication::Kind::Doubtful:  // the import lists no doubts
      describeRefusal(done, out);
      break;
  }
  return out;
}

}  // namespace hc
