#include "engine/ledger/ledger_receipt.h"

#include <QVariantMap>

#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"

namespace hc {
namespace {

// The first row of a select by column name; empty when there is none.
QVariantMap firstRow(Database& db, const QString& sql, const QVariantMap& params) {
  const ResultTable t = db.select(sql, params);
  QVariantMap row;
  if (t.rows.isEmpty()) return row;
  for (int i = 0; i < t.columns.size(); ++i) row.insert(t.columns[i], t.rows[0][i]);
  return row;
}

Money moneyOf(const QVariantMap& row, const QString& column) {
  return Money::fromRaw(row.value(column).toLongLong());
}

}  // namespace

std::optional<ReceiptFacts> ledgerReceiptFacts(Database& db, const Session& session, qint64 paymentNumber) {
  const QVariantMap p =
      firstRow(db, u"select * from 交费明细表 where 编号=:编号"_qs, {{u"编号"_qs, paymentNumber}});
  if (p.isEmpty()) return std::nullopt;
  const QString year = p.value(u"交费年度"_qs).toString();
  const QString address = p.value(u"联系地址"_qs).toString();
  QVariantMap c = year == session.dangqian_niandu
                      ? firstRow(db, u"select * from 客户资料 where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}})
                      : firstRow(db, u"select * from 历史客户资料 where 联系地址=:联系地址 and 年度=:年度"_qs,
                                 {{u"联系地址"_qs, address}, {u"年度"_qs, year}});
  if (c.isEmpty()) {
    for (const QString& column : {u"客户姓名"_qs, u"联系地址"_qs, u"客户类型"_qs, u"客户地区"_qs, u"小区名称"_qs,
                                  u"大楼名称"_qs, u"联系电话"_qs, u"供热面积"_qs, u"供热标准"_qs})
      c.insert(column, p.value(column));
  }
  const QVariantMap y =
      firstRow(db, u"select * from 收费年度 where 收费年度=:收费年度"_qs, {{u"收费年度"_qs, year}});

  ReceiptFacts f;
  const auto customerText = [&c](const char16_t* column) { return c.value(QString::fromUtf16(column)).toString(); };
  f.unitName = customerText(u"客户单位");
  f.customerName = customerText(u"客户姓名");
  f.address = customerText(u"联系地址");
  f.customerType = customerText(u"客户类型");
  f.station = customerText(u"客户地区");
  f.district = customerText(u"小区名称");
  f.building = customerText(u"大楼名称");
  f.room = customerText(u"房间号");
  f.telephone = customerText(u"联系电话");
  f.manualCode = customerText(u"手工编码");
  f.area = moneyOf(c, u"供热面积"_qs);
  f.standard = moneyOf(c, u"供热标准"_qs);
  f.heatingFee = moneyOf(c, u"热费金额"_qs);
  f.openingFee = moneyOf(c, u"开户费"_qs);

  f.feeName = p.value(u"费用名称"_qs).toString();
  f.chargeStandard = receiptChargeStandard(db, session, f.feeName, f.customerType, moneyOf(p, u"供热标准"_qs));
  f.chargeYear = year;
  f.periodFrom = y.value(u"开始供暖时间"_qs).toString();
  f.periodTo = y.value(u"结束供暖时间"_qs).toString();
  f.cutoffDate = y.value(u"收费截止日期"_qs).toString();
  f.stopFee = f.feeName == fee_names::kStopHeating ? moneyOf(p, u"费用金额"_qs) : Money();
  f.arrearsBefore = moneyOf(p, u"费用金额"_qs);
  f.lateFee = moneyOf(p, u"滞纳罚金"_qs);
  f.discount = moneyOf(p, u"优惠金额"_qs);
  f.reduction = moneyOf(p, u"减免金额"_qs);
  f.arrearsAfter = moneyOf(p, u"欠费金额"_qs);
  f.serialText = p.value(u"流水号"_qs).toString();
  f.remark = p.value(u"收费备注"_qs).toString();
  f.operatorName = session.yonghuming;
  f.chargeDate = QDate::fromString(p.value(u"交费日期"_qs).toString(), Qt::ISODate);
  f.amount = moneyOf(p, u"交费金额"_qs);
  f.boxesWholeYuan = true;
  return f;
}

}  // namespace hc
