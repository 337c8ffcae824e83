/*
 * Runs each verification check as one read-only select over the customer register, its archive,
 * payments (交费明细表) and open items (欠费明细表), returning the offending rows. FeeComparison and
 * StatusItemsRule let one query text serve two variants by splicing a column, status or operator
 * into it. writeCheckWorkbook exports any result, with column kinds from checkColumnKind.
 */
#include "engine/verification/data_checks.h"

#include <QVariantMap>

#include "engine/core/schema.h"
#include "engine/customers/fee_rules.h"
#include "engine/ledger/ledger_export.h"
#include "platform/db/database.h"

namespace hc {
namespace {

const QString kInUse = u"使用"_qs;
const QString kHeatingFee = u"供暖年费"_qs;

// One comparison of payments with their customer's fee: the fee column, the
// payments of that fee only, and the status.
struct FeeComparison {
  // feeName is a reference, so its string must outlive the comparison.
  const char16_t* feeColumn;
  const QString& feeName;
  const char16_t* status;
};

// Each payment is compared alone, not summed per customer: its amount plus discount, NULL as 0,
// against the spliced fee column. Payments with no current customer row drop out of the join.
ResultTable paymentsAbove(Database& db, const FeeComparison& fee, const QString& year) {
  return db.select(
      u"select a.客户姓名, a.联系地址, a.优惠金额, a.优惠比例, a.交费金额, b.热费金额 "
      "from 交费明细表 a join 客户资料 b on a.联系地址=b.联系地址 "
      "where a.交费年度=:年度 and a.费用名称=:费用 and b.当前状态=:状态 "
      "and coalesce(a.优惠金额,0) + coalesce(a.交费金额,0) > coalesce(b.%1,0) "
      "order by a.联系地址, a.编号"_qs.arg(QString::fromUtf16(fee.feeColumn)),
      {{u"年度"_qs, year}, {u"费用"_qs, fee.feeName}, {u"状态"_qs, QString::fromUtf16(fee.status)}});
}

// What tells the two status checks apart.
struct StatusItemsRule {
  const char16_t* statusTest;  // applied to 当前状态 against :状态 (使用)
  const char16_t* feeTest;     // applied to 费用名称 against :费用 (供暖年费)
};

// Gives the operators spliced into the statusAgainstItems query; a value outside the enum gets the
// first check's rule.
StatusItemsRule ruleOf(StatusItemsCheck check) {
  switch (check) {
    case StatusItemsCheck::NotInUseOwingHeatingFee: return {u"<>", u"="};
    case StatusItemsCheck::InUseOwingOtherFees: return {u"=", u"<>"};
  }
  return {u"<>", u"="};
}

}  // namespace

Overpayments overpaidPayments(Database& db, const QString& currentYear) {
  Overpayments out;
  out.rows = paymentsAbove(db, {u"热费金额", fee_names::kHeating, u"使用"}, currentYear);
  // The stop-fee query runs only when no heating payment is over its fee, and its rows replace the
  // empty ones.
  out.heatingFee = out.rows.rowCount() > 0;
  if (!out.heatingFee) out.rows = paymentsAbove(db, {u"应收停供费", fee_names::kStopHeating, u"停供"}, currentYear);
  return out;
}

ResultTable duplicateCustomerRows(Database& db) {
  // Keeps the largest Id of each 联系地址; NULL addresses form one group, so all but one of them are
  // listed.
  return db.select(u"select * from 客户资料 where Id not in (select max(Id) from 客户资料 group by 联系地址) "
                   "order by 联系地址, Id"_qs);
}

ResultTable statusAgainstItems(Database& db, StatusItemsCheck check, const QString& year,
                               const QString& currentYear) {
  const StatusItemsRule rule = ruleOf(check);
  const bool current = !year.isEmpty() && year == currentYear;
  // Each branch ends in "where" or "and" for the condition that follows. For example,
  // InUseOwingOtherFees on the archive reads c.年度=:年度 and c.当前状态=:状态 ... 费用名称<>:费用. :年度 is bound
  // in both cases for the items subquery.
  const QString customers = current ? u"客户资料 c where"_qs : u"历史客户资料 c where c.年度=:年度 and"_qs;
  const QString sql = u"select c.* from %1 c.当前状态%2:状态 and c.联系地址 in "
                      "(select 联系地址 from 欠费明细表 where 交费年度=:年度 and 费用名称%3:费用) "
                      "order by c.联系地址"_qs.arg(customers, QString::fromUtf16(rule.statusTest),
                                                   QString::fromUtf16(rule.feeTest));
  return db.select(sql, {{u"年度"_qs, year}, {u"状态"_qs, kInUse}, {u"费用"_qs, kHeatingFee}});
}

ResultTable paidFlagWithoutPayments(Database& db, const QString& district) {
  // not exists, not "not in": one payment without an address must not hide every customer.
  return db.select(u"select * from 客户资料 c where c.当前状态=:状态 and c.是否欠费=:欠费 and c.小区名称=:小区 "
                   "and not exists (select 1 from 交费明细表 p where p.联系地址=c.联系地址) "
                   "order by c.联系地址"_qs,
                   {{u"状态"_qs, kInUse}, {u"欠费"_qs, u"否"_qs}, {u"小区"_qs, district}});
}

ResultTable districtMismatches(Database& db) {
  // A NULL 小区名称 on either side never compares unequal, so such pairs are not listed.
  return db.select(u"select a.联系地址, a.供热面积, b.供热面积 as 交费供热面积, a.小区名称, b.小区名称 as 交费小区名称 "
                   "from 客户资料 a join 交费明细表 b on a.联系地址=b.联系地址 "
                   "where a.小区名称<>b.小区名称 order by a.联系地址, b.编号"_qs);
}

ResultTable orphanFeeItems(Database& db, const QString& year) {
  // One row per item, so an address repeats for each of its items.
  return db.select(u"select i.联系地址 from 欠费明细表 i where i.交费年度=:年度 "
                   "and not exists (select 1 from 客户资料 c where c.联系地址=i.联系地址) "
                   "order by i.联系地址, i.编号"_qs,
                   {{u"年度"_qs, year}});
}

ResultTable paidTotalMismatches(Database& db, const QString& currentYear) {
  // Every year's payments summed per address once; the archive's rows of the
  // current year, if any, are not what its payments update.
  const QString archived =
      u"select h.年度, h.联系地址, h.客户姓名, h.已缴费用, CAST(coalesce(p.交费,0) AS BIGINT) as 收费明细合计 from 历史客户资料 h "
      "left join (select 交费年度, 联系地址, sum(交费金额) as 交费 from 交费明细表 where 交费年度<>:年度 "
      "group by 交费年度, 联系地址) p on p.交费年度=h.年度 and p.联系地址=h.联系地址 "
      "where h.年度<>:年度 and coalesce(h.已缴费用,0)<>coalesce(p.交费,0)"_qs;
  // The year is cast to text so this branch's first column fits 年度 under union all, which takes
  // its column names from the archived select. Order by 1, 2 works by position for both branches.
  const QString current =
      u"select CAST(:年度 AS VARCHAR(10)), c.联系地址, c.客户姓名, c.已缴费用, CAST(coalesce(p.交费,0) AS BIGINT) from 客户资料 c "
      "left join (select 联系地址, sum(交费金额) as 交费 from 交费明细表 where 交费年度=:年度 group by 联系地址) p "
      "on p.联系地址=c.联系地址 where coalesce(c.已缴费用,0)<>coalesce(p.交费,0)"_qs;
  const QString sql = currentYear.isEmpty() ? archived : archived + u" union all "_qs + current;
  return db.select(u"select * from ("_qs + sql + u") x order by 1, 2"_qs, {{u"年度"_qs, currentYear}});
}

ColumnKind checkColumnKind(const QString& column) {
  // These two renamed columns of districtMismatches and paidTotalMismatches get the Money kind;
  // every other column keeps the kind columnKind gives.
  if (column == u"交费供热面积" || column == u"收费明细合计") return ColumnKind::Money;
  return columnKind(column);
}

void writeCheckWorkbook(const QString& path, const ResultTable& rows) {
  writeTableWorkbook(path, rows, checkColumnKind, u"客户资料"_qs);
}

}  // namespace hc
