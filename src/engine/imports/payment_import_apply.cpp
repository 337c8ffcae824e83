/*
 * Turns the operator's waiting payment rows into booked payments. It checks the charging right and
 * the current year, binds the named parameters, and builds the doubts: duplicate invoices always,
 * and old dates when the year reads as a number. The shared applyStaged routine is given a writer
 * that draws the serial start, inserts payment rows, keeps the serial numbers and settles items
 * and customers. Those steps rely on the item, running total and customer stored on each row
 * beforehand. The result kinds are mapped to messages and to the window's three refusal lists, and
 * a DbError becomes Failed.
 */
#include <algorithm>

#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/charging/takings_rules.h"
#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "engine/imports/payment_import.h"
#include "engine/imports/refusal_table.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"

namespace hc {
namespace {

using Kind = PaymentImportOutcome::Kind;

// 交费年度 comes from the bound parameter, not from the staged row.
const QString kListed =
    u"s.excel编号 as \"EXCEL编号\",s.客户姓名,s.交费金额,s.交费日期,cast(:交费年度 as varchar(10)) as 交费年度,"
    "s.客户地区,s.收费备注,s.费用名称,s.操作员,s.发票号,s.联系地址"_qs;

// The waiting rows, their item and running total worked out by the checks,
// with the row's place in workbook order.
const QString kWaiting =
    u"(select s.*, row_number() over (order by s.excel编号) as 序 "
    "from 收费临时表 s where s.操作人=:操作人 and s.已生成=0)"_qs;

// Only each row's item and amount, so the amounts on one item can be summed.
const QString kPaidItems = u"(select s.欠费编号, s.交费金额 from 收费临时表 s where s.操作人=:操作人 and s.已生成=0)"_qs;

// The serial number's text, seven digits at least, as paymentSerialText writes it.
QString serialText(const QString& n) {
  // For n=42, 10000042 becomes "10000042", and dropping the first character leaves "0000042". From
  // 1000000 upwards the number is written as it is.
  return u"case when %1>=1000000 then cast(%1 as varchar(20)) else substr(cast(10000000+%1 as varchar(20)),2) end"_qs.arg(n);
}

void insertPayments(Database& db, const QVariantMap& p) {
  // 序 counts from 1 in workbook order, so the rows take 起点+1, 起点+2, and so on.
  const QString serial = u"(:流水号起点+w.序)"_qs;
  // 欠费金额 is the item's owing minus the running total up to this row. With 1000 owing and rows of
  // 300 and 200 on one item, the rows record 700 and 500. This is right only while the item has
  // not yet been lowered, so this insert must run before settleItemsAndCustomers.
  db.exec(u"insert into 交费明细表 (联系地址,客户姓名,交费金额,交费日期,交费年度,客户地区,供热面积,收费备注,费用名称,操作员,"
          "发票号,优惠比例,优惠金额,供热标准,滞纳罚金,费用金额,流水号,流水号2,减免金额,欠费金额,小区名称,大楼名称,客户类型,"
          "现金,银行卡,转账,汇款,支票) "
          "select w.联系地址,w.客户姓名,w.交费金额,w.交费日期,:交费年度,w.客户地区,c.供热面积,w.收费备注,w.费用名称,:操作员名,"
          "w.发票号,c.优惠比例,c.优惠金额,c.供热标准,0,i.费用金额,"_qs +
              serialText(serial) + u","_qs + serial +
              u",0,i.欠费金额-w.累计,w.小区名称,w.大楼名称,w.客户类型,0,0,0,0,0 "
              "from "_qs +
              kWaiting + u" w join 欠费明细表 i on i.编号=w.欠费编号 join 客户资料 c on c.Id=w.客户编号"_qs,
          p);
}

// Items lowered by their rows, those owing nothing removed as the counter
// removes a settled item, then the customers' totals and flags once each.
void settleItemsAndCustomers(Database& db, const QVariantMap& p) {
  // One subtraction per item, of all its rows' amounts together.
  db.exec(u"update 欠费明细表 as i set 欠费金额=i.欠费金额-t.合计 from "
          "(select w.欠费编号, sum(w.交费金额) as 合计 from "_qs +
              kPaidItems + u" w group by w.欠费编号) as t where i.编号=t.欠费编号"_qs,
          p);
  // Only items touched by these rows are removed, once they owe exactly zero.
  db.exec(u"delete from 欠费明细表 where 欠费金额=0 and 编号 in (select w.欠费编号 from "_qs + kPaidItems + u" w)"_qs, p);
  // A null 已缴费用 counts as 0, and 最后缴纳日期 only moves later, never earlier.
  db.exec(u"update 客户资料 as c set 已缴费用=coalesce(c.已缴费用,0)+t.合计, "
          "最后缴纳日期=case when c.最后缴纳日期 is null or c.最后缴纳日期<t.最后日期 then t.最后日期 else c.最后缴纳日期 end "
          "from (select s.客户编号, sum(s.交费金额) as 合计, max(s.交费日期) as 最后日期 from 收费临时表 s "
          "where s.操作人=:操作人 and s.已生成=0 group by s.客户编号) as t where c.Id=t.客户编号"_qs,
          p);
  // The parenthesis is left open so each use can close it: the opening-fee update adds the
  // fee-name condition inside before closing.
  const QString paidBy = u"Id in (select s.客户编号 from 收费临时表 s where s.操作人=:操作人 and s.已生成=0"_qs;
  // The fee name outside any index, so the address index finds the customer's items.
  db.exec(u"update 客户资料 set 是否欠开户费=:否 where "_qs + paidBy + u" and s.费用名称=:名称2) and not exists "
          "(select 1 from 欠费明细表 i where i.联系地址=客户资料.联系地址 and i.交费年度=:交费年度 and i.费用名称||''=:名称2)"_qs,
          p);
  // A customer turns "否" only when no item of the current year is left at their address.
  db.exec(u"update 客户资料 set 是否欠费=:否 where "_qs + paidBy +
              u") and not exists (select 1 from 欠费明细表 i where i.联系地址=客户资料.联系地址 and i.交费年度=:交费年度)"_qs,
          p);
}

// The refused rows sorted into the window's three lists.
void sortRefusals(const QList<RefusedRows>& refused, PaymentImportOutcome& out) {
  // Address and fee-name refusals pass whole; every other group is appended to otherErrors.
  for (const RefusedRows& r : refused) {
    if (r.group == u"地址") {
      out.addressErrors = r.rows;
    } else if (r.group == u"费用名称") {
      out.feeNameErrors = r.rows;
    } else {
      // The problem rows carry their reason as the last column already.
      ResultTable rows = r.rows;
      // A group with a reason gains it as a new last column; otherwise its last column already
      // holds the reason and is only renamed.
      if (!r.reason.isEmpty()) {
        rows.columns.append(u"错误原因"_qs);
        for (QVariantList& row : rows.rows) row.append(r.reason);
      } else {
        rows.columns.last() = u"错误原因"_qs;
      }
      if (out.otherErrors.columns.isEmpty()) out.otherErrors.columns = rows.columns;
      out.otherErrors.rows += rows.rows;
    }
  }
  // A stable sort on the first column (EXCEL编号) interleaves rows from several checks in workbook
  // order, and keeps check order when two rows share a number.
  std::stable_sort(out.otherErrors.rows.begin(), out.otherErrors.rows.end(),
                   [](const QVariantList& a, const QVariantList& b) { return a[0].toInt() < b[0].toInt(); });
}

// A date before 1 January of the year before the current charge year is
// probably not this season's payment (a season's payments start in its autumn).
ImportCheck oldDateDoubt(const QDate& earliest) {
  // The check compares dates against the bound :最早日期, which the caller sets to 1 January of
  // earliest's year.
  return {oldDateGroup(), u"交费日期早于%1年1月1日"_qs.arg(earliest.year()), u"s.交费日期<:最早日期"_qs};
}

}  // namespace

PaymentImportOutcome applyStagedPayments(Database& db, const Session& s, const ImportProgress& progress,
                                         const PaymentConfirmations& confirmed, const QDate& today) {
  PaymentImportOutcome out;
  // Each early refusal keeps the default kind, Refused, with only a message.
  if (!storedRightGranted(db, s.yonghuming, kPaymentRightColumn, kPaymentRightPosition)) {
    out.message = u"您没有收费的权限，不能导入收费记录"_qs;
    return out;
  }
  if (s.dangqian_niandu.isEmpty()) {
    out.message = u"当前年度未设置，不能导入数据"_qs;
    return out;
  }
  const QStringList& fees = importablePaymentFees();
  // 最晚日期 is the day after today, so a row dated tomorrow still passes the date check.
  QVariantMap params{{u"交费年度"_qs, s.dangqian_niandu}, {u"操作员名"_qs, s.yonghuming},
                     {u"名称1"_qs, fees[0]},                {u"名称2"_qs, fees[1]},
                     {u"名称3"_qs, fees[2]},                {u"否"_qs, u"否"_qs},
                     {u"最晚日期"_qs, isoDate(today.addDays(1))}};
  ImportDoubts doubts{duplicateInvoiceDoubts(u"收费临时表"_qs, u"s.发票号"_qs), {}};
  // The groups the operator confirmed go to applyStaged in doubts.confirmed.
  if (confirmed.duplicateInvoices) doubts.confirmed.append(duplicateInvoiceGroup());
  if (confirmed.oldDates) doubts.confirmed.append(oldDateGroup());
  // The year is the first four characters of the current year. When they do not read as a number
  // above 1, 最早日期 is never bound and the old-date check is left out.
  if (const int year = s.dangqian_niandu.left(4).toInt(); year > 1) {
    const QDate earliest(year - 1, 1, 1);
    params.insert(u"最早日期"_qs, isoDate(earliest));
    doubts.checks.append(oldDateDoubt(earliest));
  }
  try {
    const ImportApplication done = applyStaged(
        db, paymentImportLayout(), s.yonghuming, params, kListed,
        [](Database& d, const QVariantMap& p) {
          // Drawn inside the payment lock: no other payment takes a number meanwhile.
          QVariantMap withSerial = p;
          // Inserting before settling matters: insertPayments reads each item's owing before
          // settleItemsAndCustomers lowers it.
          withSerial.insert(u"流水号起点"_qs, lastSerialNumber(d));
          insertPayments(d, withSerial);
          keepSerialNumbersUsed(d);
          settleItemsAndCustomers(d, p);
          return QString();
        },
        progress, s.dangqian_niandu, doubts);
    out.message = done.message;
    out.applied = done.applied;
    out.alreadyApplied = done.alreadyApplied;
    out.bookedBefore = done.bookedBefore;
    // The doubtful rows are keyed by the EXCEL编号 column.
    out.doubtful = doubtfulRows(done.doubtful, u"EXCEL编号"_qs);
    switch (done.kind) {
      case ImportApplication::Kind::Applied:
        out.kind = Kind::Applied;
        // The generic message is replaced by the count of rows written plus the note about rows
        // booked before.
        out.message = u"导入完毕，生成%1条收费记录"_qs.arg(done.applied) + bookedBeforeNote(done.bookedBefore);
        break;
      // Nothing keeps the message applyStaged gave.
      case ImportApplication::Kind::Nothing: out.kind = Kind::Nothing; break;
      case ImportApplication::Kind::Doubtful:
        out.kind = Kind::Doubtful;
        out.message = u"以下数据的发票号可能重复或交费日期较早，请确认后再生成，没有生成任何数据"_qs;
        break;
      case ImportApplication::Kind::Refused:
        out.kind = Kind::Refused;
        sortRefusals(done.refused, out);
        // The message names the first non-empty list, in the order address, fee name, other. If
        // all three lists are empty, done.message stays.
        if (out.addressErrors.rowCount() > 0)
          out.message = u"以下数据的联系地址不存在"_qs;
        else if (out.feeNameErrors.rowCount() > 0)
          out.message = u"以下数据的费用名称不符合规则"_qs;
        else if (out.otherErrors.rowCount() > 0)
          out.message = u"以下数据不能生成收费记录，没有生成任何数据"_qs;
        break;
    }
  } catch (const DbError& e) {
    // The other outcome fields keep their defaults, because applyStaged threw before any of them
    // were set.
    out.kind = Kind::Failed;
    out.message = u"导入失败，请重新导入："_qs + e.message();
  }
  return out;
}

}  // namespace hc
