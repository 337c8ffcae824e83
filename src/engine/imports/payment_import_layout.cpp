#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "engine/imports/payment_import.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

// Each pending row's customer, its item (the first of the current year's
// items of its address and fee name as the counter lists them), and what the
// rows on that item add up to with this one in workbook order. Worked out once
// here, one index lookup each; the checks and every write of the apply read
// them from the row. The fee name is compared as 费用名称||'', outside any
// index: without statistics the planners would take 欠费明细表_年度费用 as good
// as the address index (PostgreSQL even prefers the narrower one) and walk the
// year's items of that fee name for every row. min(编号+0) likewise keeps
// PostgreSQL from walking the key in order until an item of the address turns up.
const QString kItemsOfRows =
    u"update 收费临时表 set 欠费编号=t.项目,累计=t.累计,客户编号=t.客户 from (select w.excel编号,"
    "(select c.Id from 客户资料 c where c.联系地址=w.联系地址) as 客户,"
    "(select min(i.编号+0) from 欠费明细表 i where i.交费年度=:交费年度 and i.联系地址=w.联系地址 "
    "and i.费用名称||''=w.费用名称) as 项目,"
    "sum(w.交费金额) over (partition by w.联系地址,w.费用名称 order by w.excel编号 "
    "rows between unbounded preceding and current row) as 累计 "
    "from 收费临时表 w where w.操作人=:操作人 and w.已生成=0) as t "
    "where 收费临时表.操作人=:操作人 and 收费临时表.已生成=0 and 收费临时表.excel编号=t.excel编号"_qs;

const QString kKnownAddress = u"s.客户编号 is not null"_qs;
const QString kKnownFee = u"s.费用名称 in (:名称1,:名称2,:名称3)"_qs;

}  // namespace

const QStringList& importablePaymentFees() {
  static const QStringList names{fee_names::kHeating, fee_names::kOpening, fee_names::kStopHeating};
  return names;
}

const ImportLayout& paymentImportLayout() {
  static const ImportLayout layout = [] {
    ImportLayout l;
    l.table = u"收费临时表"_qs;
    l.keyLetters = u"I"_qs;
    l.columns = {{u"A"_qs, u"客户姓名"_qs},  {u"B"_qs, u"交费金额"_qs, CellKind::PositiveMoney},
                 {u"C"_qs, u"交费日期"_qs, CellKind::Date}, {u"D"_qs, u"客户地区"_qs},
                 {u"E"_qs, u"收费备注"_qs},  {u"F"_qs, u"费用名称"_qs},
                 {u"G"_qs, u"操作员"_qs},    {u"H"_qs, u"发票号"_qs},
                 {u"I"_qs, u"联系地址"_qs},  {u"J"_qs, u"小区名称"_qs},
                 {u"K"_qs, u"大楼名称"_qs},  {u"L"_qs, u"客户类型"_qs}};
    l.problemColumn = u"读取错误"_qs;
    l.problemGroup = u"其他"_qs;
    // A row more than its item still owes, counting the rows before it on that item.
    const QString overpaid = u"exists (select 1 from 欠费明细表 i where i.编号=s.欠费编号 and s.累计>i.欠费金额)"_qs;
    l.prepare = {kItemsOfRows};
    l.checks = {
        {u"地址"_qs, u"联系地址不存在"_qs, u"s.客户编号 is null"_qs},
        {u"费用名称"_qs, u"费用名称不符合规则"_qs, u"coalesce(s.费用名称,'') not in (:名称1,:名称2,:名称3)"_qs},
        {u"其他"_qs, u"没有找到对应的欠费数据"_qs,
         kKnownAddress + u" and "_qs + kKnownFee + u" and s.欠费编号 is null"_qs},
        {u"其他"_qs, u"交费日期晚于明天，不能收费"_qs, u"s.交费日期>:最晚日期"_qs},
        {u"其他"_qs, u"交费日期已经结账完毕，不能收费了"_qs,
         u"exists (select 1 from 每日结账记录 d where d.结账日期=s.交费日期)"_qs},
        {u"其他"_qs, u"交费金额超过欠费金额"_qs, overpaid},
    };
    l.lock = LockKey::Payment;
    l.bookedTables = {u"交费明细表"_qs, u"欠费明细表"_qs, u"客户资料"_qs};
    l.registerKind = u"收费记录导入"_qs;
    l.rightColumn = kPaymentRightColumn;
    l.rightPosition = kPaymentRightPosition;
    return l;
  }();
  return layout;
}

PaymentStaging stagePaymentWorkbook(Database& db, const QString& path, const Session& s,
                                    const ImportProgress& progress) {
  if (s.dangqian_niandu.isEmpty()) return {u"当前年度未设置，不能导入数据"_qs};
  const ImportLayout& layout = paymentImportLayout();
  const WorkbookIdentity file = identifyWorkbook(path);
  const QList<SheetRow> rows = readSheetRows(path, layout);
  PaymentStaging out;
  const int feeAt = 5;
  for (const SheetRow& row : rows)
    if (!importablePaymentFees().contains(row.cells.value(feeAt))) out.unknownFeeRows.append(row.sheetRow);

  out.refusal = writeUnderLock(db, layout.lock, [&]() -> QString {
    const qint64 waiting =
        db.scalar(u"select count(*) from 收费临时表 s where "_qs + pendingCondition(layout), {{u"操作人"_qs, s.yonghuming}})
            .toLongLong();
    if (waiting > 0) return u"临时表中还有%1条没有生成的数据，请先生成或清空临时表"_qs.arg(waiting);
    out.staged = stageRows(db, layout, s.yonghuming, rows, workbookColumns(layout, file), progress);
    markRegisteredRows(db, layout, s.yonghuming);
    out.bookedBefore = registeredRows(db, layout.registerKind, file.digest);
    return {};
  });
  if (!out.refusal.isEmpty()) {
    out.unknownFeeRows.clear();
    out.bookedBefore.clear();
  }
  return out;
}

ResultTable stagedPayments(Database& db, const QString& operatorName) {
  const ImportLayout& l = paymentImportLayout();
  return stagedRows(db, l, operatorName,
                    u"s.excel编号 as \"EXCEL编号\",s.客户姓名,s.交费金额,s.交费日期,s.客户地区,s.收费备注,s.费用名称,"
                    "s.操作员,s.发票号,s.联系地址,s.客户类型,s.已生成,"_qs +
                        registeredBy(l, u"操作人"_qs) + u" as 导入人,"_qs + registeredBy(l, u"导入时间"_qs) +
                        u" as 导入时间"_qs);
}

const QString& duplicateInvoiceGroup() {
  static const QString group = u"发票号"_qs;
  return group;
}

const QString& oldDateGroup() {
  static const QString group = u"日期"_qs;
  return group;
}

QList<ImportCheck> duplicateInvoiceDoubts(const QString& table, const QString& invoice) {
  const QString given = u"coalesce(%1,'')<>''"_qs.arg(invoice);
  // The pending rows' invoice numbers that more than one of them carries, worked out once.
  const QString twice = u"%1 in (select %2 from %3 s where s.操作人=:操作人 and s.已生成=0 and %4 group by %2 "
                        "having count(*)>1)"_qs.arg(invoice, invoice, table, given);
  return {{duplicateInvoiceGroup(), u"发票号已经有收费记录"_qs,
           given + u" and exists (select 1 from 交费明细表 p where p.发票号="_qs + invoice + u")"_qs},
          {duplicateInvoiceGroup(), u"发票号在文件中重复出现"_qs, given + u" and "_qs + twice}};
}

int clearStagedPayments(Database& db, const QString& operatorName) {
  return clearStaged(db, paymentImportLayout(), operatorName);
}

}  // namespace hc
