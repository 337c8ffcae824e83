/*
 * Maps the record's fields to the columns of 客户资料 and 历史客户资料 through one ordered table, and every
 * select, parameter map and SQL list is built from that table in its order. Columns marked
 * currentOnly are dropped for the archived table. Money columns travel as raw integers while the
 * record holds them as text.
 */
#include "engine/customers/customer_record_row.h"

#include <QStringList>

#include "platform/db/database.h"

namespace hc {

const QList<RecordColumn>& recordColumns() {
  using R = CustomerRecord;
  // selectRecord reads results by position in this order. Of the 24 entries, two are currentOnly,
  // so 客户资料 has 24 edited columns and 历史客户资料 has 22.
  static const QList<RecordColumn> columns{
      {u"客户类型"_qs, &R::type},          {u"客户地区"_qs, &R::region},
      {u"小区名称"_qs, &R::district},      {u"大楼名称"_qs, &R::building},
      {u"单元"_qs, &R::unit},              {u"楼层"_qs, &R::floor},
      {u"房间号"_qs, &R::room},            {u"客户姓名"_qs, &R::name},
      {u"联系电话"_qs, &R::phone},         {u"手机号码"_qs, &R::mobile},
      {u"联系地址"_qs, &R::address},       {u"建筑面积"_qs, &R::buildingArea, true},
      {u"建筑换算供热比例"_qs, &R::ratio, true}, {u"供热面积"_qs, &R::area, true},
      {u"供热标准"_qs, &R::standard, true}, {u"热费金额"_qs, &R::heatingFee, true},
      {u"当前状态"_qs, &R::status},        {u"身份证号"_qs, &R::idCard},
      {u"手工编码"_qs, &R::cardNumber},    {u"客户单位"_qs, &R::company},
      {u"其他信息"_qs, &R::review},        {u"备用1"_qs, &R::remark},
      {u"物业费单价"_qs, &R::propertyPrice, true, true},
      {u"物业费总额"_qs, &R::propertyTotal, true, true},
  };
  return columns;
}

namespace {

QStringList editedColumns(bool current) {
  QStringList out;
  for (const RecordColumn& c : recordColumns())
    if (current || !c.currentOnly) out.append(c.column);
  return out;
}

// Only money columns reach this function. Any name not matched above falls through to
// propertyTotal, so an unlisted money column would be given that amount.
Money amountOf(const RecordAmounts& a, const QString& column) {
  if (column == u"建筑面积") return a.buildingArea;
  if (column == u"建筑换算供热比例") return a.ratio;
  if (column == u"供热面积") return a.area;
  if (column == u"供热标准") return a.standard;
  if (column == u"热费金额") return a.heatingFee;
  if (column == u"物业费单价") return a.propertyPrice;
  return a.propertyTotal;
}

}  // namespace

std::optional<CustomerRecord> selectRecord(Database& db, const QString& table, const QString& where,
                                           const QVariantMap& params) {
  const bool current = table == u"客户资料";
  // Fixed positions after the edited columns; the key is read by position, as
  // the engines spell "Id" differently in their results.
  QStringList columns = editedColumns(current);
  // The extras start right after the edited columns, at index 24 for 客户资料 or 22 for 历史客户资料, so the
  // key lands at 29 or 27.
  const int firstExtra = int(columns.size());
  columns << u"新开户"_qs << u"开户费"_qs << u"应收停供费"_qs << u"应收撤网费"_qs << u"应收占网费"_qs
          << (current ? u"Id"_qs : u"年度"_qs);
  const ResultTable t = db.select(u"select %1 from %2 where %3"_qs.arg(columns.join(u','), table, where), params);
  if (t.rows.isEmpty()) return std::nullopt;
  const QVariantList& row = t.rows.first();
  CustomerRecord r;
  int i = 0;
  // This loop must skip exactly the columns that editedColumns skipped; otherwise every later
  // value shifts onto the wrong member.
  for (const RecordColumn& c : recordColumns()) {
    if (!current && c.currentOnly) continue;
    const QVariant& v = row[i++];
    // Money columns come back as raw integers and are stored as Money text; the others are stored
    // as plain strings.
    r.*c.field = c.money ? Money::fromRaw(v.toLongLong()).toString() : v.toString();
  }
  const auto money = [&](int k) { return Money::fromRaw(row[firstExtra + k].toLongLong()); };
  r.newAccount = row[firstExtra].toString();
  r.openingFee = money(1);
  r.stopFee = money(2);
  r.withdrawalFee = money(3);
  r.occupancyFee = money(4);
  if (current)
    r.id = row[firstExtra + 5].toLongLong();
  else
    r.year = row[firstExtra + 5].toString();
  return r;
}

// Money columns take their value from `amounts`, not from the record's text, and text columns are
// trimmed. The keys equal the column names, matching the ":column" placeholders built below.
QVariantMap recordParameters(const CustomerRecord& record, const RecordAmounts& amounts, bool current) {
  QVariantMap p;
  for (const RecordColumn& c : recordColumns()) {
    if (!current && c.currentOnly) continue;
    if (c.money)
      p.insert(c.column, QVariant::fromValue(amountOf(amounts, c.column).raw()));
    else
      p.insert(c.column, (record.*c.field).trimmed());
  }
  return p;
}

// With current false this yields 22 "col=:col" pairs, none for the two property-fee columns.
QString recordAssignments(bool current) {
  QStringList sets;
  for (const QString& c : editedColumns(current)) sets.append(c + u"=:"_qs + c);
  return sets.join(u',');
}

QString recordColumnList(bool current) { return editedColumns(current).join(u','); }

QString recordParameterList(bool current) {
  QStringList ps;
  for (const QString& c : editedColumns(current)) ps.append(u':' + c);
  return ps.join(u',');
}

}  // namespace hc
