#include <QMap>

#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/charging/takings_rules.h"
#include "engine/core/schema.h"
#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "engine/customers/item_adjustments.h"
#include "engine/imports/card_payment_import.h"
#include "engine/imports/payment_import.h"
#include "engine/imports/refusal_table.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"
#include "platform/db/statistics.h"

namespace hc {
namespace {

using Kind = CardImportOutcome::Kind;

// The scratch rows cannot meet the main database's tables in one statement (a
// server catalogue and a local file), so applying copies the waiting rows into
// a temporary table of the main connection, private to it, and works there.
const QString kApplyTable = u"青澜汇岩待生成"_qs;

const QString kListed =
    u"s.excel编号,s.用户编码,s.用户名称,s.联系地址,s.应收金额,s.协议增加,s.计量退减,s.减免金额,s.实收金额,s.发票号码"_qs;

// What a row takes off its item: received, less the surcharge, plus the refund and the reduction.
const QString kLowers = u"(s.实收金额-s.协议增加+s.计量退减+s.减免金额)"_qs;
const QString kCustomers = u"(select count(*) from 客户资料 c where c.手工编码=s.用户编码)"_qs;
const QString kSeveralCustomers = u"用户编码对应多个客户"_qs;

// The heating-fee item of the current year a customer's rows pay: the first
// one, found through the address: the fee name compared outside any index and
// min of 编号+0, as the payment import finds its items.
QString itemOf(const QString& address) {
  return u"(select min(i.编号+0) from 欠费明细表 i where i.交费年度=:交费年度 and i.联系地址=%1 and i.费用名称||''=:供暖年费)"_qs.arg(
      address);
}

const ImportLayout& applyLayout() {
  static const ImportLayout layout = [] {
    ImportLayout l = cardScratchLayout();
    l.table = kApplyTable;
    l.bookedTables = {u"交费明细表"_qs, u"欠费明细表"_qs, u"客户资料"_qs};
    // More than settles the item, counting the rows before it on that customer.
    const QString overpaid =
        u"s.excel编号 in (select w.excel编号 from (select s.excel编号, c.联系地址, sum"_qs + kLowers +
        u" over (partition by c.联系地址 order by s.excel编号 rows between unbounded preceding and current row) as 累计 "
        "from "_qs +
        kApplyTable + u" s join 客户资料 c on c.手工编码=s.用户编码 where s.操作人=:操作人 and s.已生成=0) w "
                      "join 欠费明细表 i on i.编号="_qs +
        itemOf(u"w.联系地址"_qs) + u" where w.累计>i.欠费金额)"_qs;
    l.checks = {
        {u"其他"_qs, u"用户编码没有对应的客户"_qs, kCustomers + u"=0"_qs},
        {u"重复"_qs, kSeveralCustomers, kCustomers + u">1"_qs},
        {u"其他"_qs, u"没有找到对应的欠费数据"_qs,
         kCustomers + u"=1 and not exists (select 1 from 客户资料 c where c.手工编码=s.用户编码 and "_qs +
             itemOf(u"c.联系地址"_qs) + u" is not null)"_qs},
        {u"其他"_qs, u"实收金额超过应交金额"_qs, overpaid},
    };
    return l;
  }();
  return layout;
}

QString columnType(const Dialect& dialect, const ColumnDef& c) {
  switch (c.kind) {
    case ColumnKind::Money: return dialect.moneyType();
    case ColumnKind::Integer: return dialect.integerType();
    case ColumnKind::Flag: return dialect.flagType() + u" DEFAULT 0"_qs;
    default: return dialect.textType(c.width);
  }
}

// Copies the operator's waiting scratch rows into the main connection's
// temporary table; returns how many.
int copyWaitingRows(Database& scratch, Database& main, const QString& operatorName) {
  const TableDef* def = findTable(cardScratchLayout().table);
  QStringList names, declared;
  QList<JsonColumn> columns;
  for (const ColumnDef& c : def->columns) {
    names.append(c.name);
    declared.append(c.name + u' ' + columnType(main.dialect(), c));
    columns.append({c.name, c.kind == ColumnKind::Money || c.kind == ColumnKind::Integer || c.kind == ColumnKind::Flag});
  }
  main.exec(u"create temp table if not exists "_qs + kApplyTable + u" ("_qs + declared.join(u',') + u')');
  main.exec(u"delete from "_qs + kApplyTable);
  const ResultTable rows =
      scratch.select(u"select "_qs + names.join(u',') + u" from "_qs + def->name + u" s where "_qs +
                         pendingCondition(cardScratchLayout()),
                     {{u"操作人"_qs, operatorName}});
  insertJsonRows(main, kApplyTable, columns, rows.rows);
  // Temporary tables are never analysed in the background.
  analyseTables(main, {kApplyTable});
  return rows.rowCount();
}

// The waiting rows with their customer, the item they pay, what the rows on
// that item take off it up to this one, and the row's place in workbook order.
QString waiting() {
  return u"(select s.*, c.联系地址 as 客户地址, "_qs + itemOf(u"c.联系地址"_qs) + u" as 欠费编号, sum"_qs + kLowers +
         u" over (partition by c.联系地址 order by s.excel编号 rows between unbounded preceding and current row) as 累计, "
         "row_number() over (order by s.excel编号) as 序 from "_qs +
         kApplyTable + u" s join 客户资料 c on c.手工编码=s.用户编码 where s.操作人=:操作人 and s.已生成=0)"_qs;
}

// The waiting rows' customers, items and what each takes off its item, without
// the running totals and the order of waiting(), which sort the whole rows twice.
QString paidItems() {
  return u"(select s.实收金额, s.协议增加, s.计量退减, s.减免金额, c.联系地址 as 客户地址, "_qs + itemOf(u"c.联系地址"_qs) +
         u" as 欠费编号 from "_qs + kApplyTable +
         u" s join 客户资料 c on c.手工编码=s.用户编码 where s.操作人=:操作人 and s.已生成=0)"_qs;
}

void insertPayments(Database& db, const QVariantMap& p) {
  const QString serial = u"(:流水号起点+w.序)"_qs;
  db.exec(u"insert into 交费明细表 (联系地址,客户姓名,交费金额,交费日期,交费年度,客户地区,供热面积,收费备注,费用名称,操作员,"
          "发票号,优惠比例,优惠金额,供热标准,滞纳罚金,费用金额,流水号,流水号2,减免金额,欠费金额,小区名称,大楼名称,客户类型,"
          "协议增加,计量退减,现金,银行卡,转账,汇款,支票) "
          "select c.联系地址,w.用户名称,w.实收金额,:今天,:交费年度,c.客户地区,c.供热面积,:空,:供暖年费,:操作员名,"
          "w.发票号码,c.优惠比例,c.优惠金额,c.供热标准,0,c.热费金额,"_qs +
              serialTextExpression(serial) + u","_qs + serial +
              u",w.减免金额,i.欠费金额-w.累计,c.小区名称,c.大楼名称,c.客户类型,w.协议增加,w.计量退减,0,0,0,0,0 "
              "from "_qs +
              waiting() + u" w join 欠费明细表 i on i.编号=w.欠费编号 join 客户资料 c on c.联系地址=w.客户地址"_qs,
          p);
}

// Items lowered by their rows and removed when settled, as the counter removes
// them; then each customer's total and flag once.
void settleItemsAndCustomers(Database& db, const QVariantMap& p) {
  const QString lowers = u"(w.实收金额-w.协议增加+w.计量退减+w.减免金额)"_qs;
  db.exec(u"update 欠费明细表 as i set 欠费金额=i.欠费金额-t.合计 from (select w.欠费编号, sum"_qs + lowers +
              u" as 合计 from "_qs + paidItems() + u" w group by w.欠费编号) as t where i.编号=t.欠费编号"_qs,
          p);
  db.exec(u"delete from 欠费明细表 where 欠费金额=0 and 编号 in (select w.欠费编号 from "_qs + paidItems() + u" w)"_qs, p);
  db.exec(u"update 客户资料 as c set 已缴费用=coalesce(c.已缴费用,0)+t.合计, "
          "最后缴纳日期=case when c.最后缴纳日期 is null or c.最后缴纳日期<:今天 then :今天 else c.最后缴纳日期 end "
          "from (select w.客户地址, sum(w.实收金额) as 合计 from "_qs +
              paidItems() + u" w group by w.客户地址) as t where c.联系地址=t.客户地址"_qs,
          p);
  db.exec(u"update 客户资料 set 是否欠费=:否 where 手工编码 in (select s.用户编码 from "_qs + kApplyTable +
              u" s where s.操作人=:操作人 and s.已生成=0) and not exists "
              "(select 1 from 欠费明细表 i where i.联系地址=客户资料.联系地址 and i.交费年度=:交费年度)"_qs,
          p);
}

// A card number of several customers is refused with their addresses.
void nameTheCustomersOfSharedCards(Database& db, ResultTable& refused) {
  const int reasonAt = refused.columnIndex(u"错误原因"_qs);
  const int cardAt = refused.columnIndex(u"用户编码"_qs);
  QStringList cards;
  for (const QVariantList& row : refused.rows)
    if (row[reasonAt].toString() == kSeveralCustomers) cards.append(row[cardAt].toString());
  if (cards.isEmpty()) return;
  QMap<QString, QStringList> addresses;
  for (const QVariantList& r :
       db.select(u"select 手工编码,联系地址 from 客户资料 where 手工编码 in ("_qs +
                     db.dialect().textListSelect(u"卡号"_qs) + u") order by 联系地址"_qs,
                 {{u"卡号"_qs, Dialect::textListValue(cards)}})
           .rows)
    addresses[r[0].toString()].append(r[1].toString());
  for (QVariantList& row : refused.rows)
    if (row[reasonAt].toString() == kSeveralCustomers)
      row[reasonAt] = kSeveralCustomers + u"："_qs + addresses.value(row[cardAt].toString()).join(u"、"_qs);
}

void markScratchApplied(Database& scratch, const QString& operatorName) {
  scratch.exec(u"update 青澜汇岩热力导入数据临时表 set 已生成=1 where 操作人=:操作人 and 已生成=0"_qs,
               {{u"操作人"_qs, operatorName}});
}

}  // namespace

CardImportOutcome applyCardPayments(Database& main, Database& scratch, const Session& s, const QDate& today,
                                    const ImportProgress& progress, bool duplicateInvoicesConfirmed) {
  CardImportOutcome out;
  if (!storedRightGranted(main, s.yonghuming, kPaymentRightColumn, kPaymentRightPosition)) {
    out.message = u"您没有收费的权限，不能导入收费记录"_qs;
    return out;
  }
  if (s.dangqian_niandu.isEmpty()) {
    out.message = u"当前年度未设置，不能导入数据"_qs;
    return out;
  }
  const QVariantMap params{{u"交费年度"_qs, s.dangqian_niandu}, {u"供暖年费"_qs, fee_names::kHeating},
                           {u"今天"_qs, isoDate(today)},        {u"操作员名"_qs, s.yonghuming},
                           {u"否"_qs, u"否"_qs},                {u"空"_qs, QString()}};
  try {
    if (copyWaitingRows(scratch, main, s.yonghuming) == 0) {
      out.kind = Kind::Nothing;
      out.message = u"临时表中没有需要生成的数据，请先从EXCEL导入到临时表"_qs;
      return out;
    }
    const ImportApplication done = applyStaged(
        main, applyLayout(), s.yonghuming, params, kListed,
        [&today, &s](Database& d, const QVariantMap& p) -> QString {
          if (const std::optional<QString> closed = closedDayRefusal(d, today)) return *closed;
          // Drawn inside the payment lock: no other payment takes a number meanwhile.
          QVariantMap withSerial = p;
          const qint64 before = lastSerialNumber(d);
          withSerial.insert(u"流水号起点"_qs, before);
          insertPayments(d, withSerial);
          keepSerialNumbersUsed(d);
          // What the rows take off their items beyond the payment stays on record.
          recordCardImportAdjustments(d, before, s.yonghuming, isoDateTime(QDateTime::currentDateTime()));
          settleItemsAndCustomers(d, p);
          return {};
        },
        progress, s.dangqian_niandu,
        ImportDoubts{duplicateInvoiceDoubts(kApplyTable, u"s.发票号码"_qs),
                     duplicateInvoicesConfirmed ? QStringList{duplicateInvoiceGroup()} : QStringList()});
    out.message = done.message;
    out.bookedBefore = done.bookedBefore;
    out.doubtful = doubtfulRows(done.doubtful, cardScratchLayout().rowNumberColumn);
    switch (done.kind) {
      case ImportApplication::Kind::Applied:
        // The books are committed; the mark only keeps the rows from being applied again.
        markScratchApplied(scratch, s.yonghuming);
        out.kind = Kind::Applied;
        out.applied = done.applied;
        out.message = u"导入完毕，生成%1条收费记录"_qs.arg(done.applied) + bookedBeforeNote(done.bookedBefore);
        break;
      case ImportApplication::Kind::Nothing:
        out.kind = Kind::Nothing;
        // Rows another workstation booked meanwhile are booked: they wait no more here.
        if (done.bookedBefore > 0) markScratchApplied(scratch, s.yonghuming);
        break;
      case ImportApplication::Kind::Doubtful:
        out.kind = Kind::Doubtful;
        out.message = u"以下数据的发票号可能重复，请确认后再生成，没有生成任何数据"_qs;
        break;
      case ImportApplication::Kind::Refused:
        out.kind = Kind::Refused;
        out.refused = refusalsWithReason(done.refused, {}, cardScratchLayout().rowNumberColumn);
        nameTheCustomersOfSharedCards(main, out.refused);
        if (out.refused.rowCount() > 0) out.message = u"以下数据不能生成收费记录，没有生成任何数据"_qs;
        break;
    }
  } catch (const DbError& e) {
    out.kind = Kind::Failed;
    out.message = u"导入失败，请重新导入："_qs + e.message();
  }
  return out;
}

}  // namespace hc
