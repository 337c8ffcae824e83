/*
 * Sets up a company whose current charge year is 2025 and gives the year-change tests helpers to
 * add customers, prepaid balances and payments by plain SQL, and to read items, owing flags and
 * balances back as text. Money columns hold Money's raw integer: raw() writes it and money() turns
 * it back into two-decimal text, so expectations read like "2000.00". everything() snapshots every
 * table a year change touches, so a test can compare the database before and after an operation.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>
#include <algorithm>

#include "engine/core/session.h"
#include "engine/years/charge_year_change.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "support/fixtures.h"

namespace hc::test {

inline Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
// The integer a money column stores for the given text.
inline QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

// A company whose current year is 2025, with the customers each test adds.
class YearChangeTest : public SchemaTest {
 public:
  using SchemaTest::db;

 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    db().exec(u"insert into 收费年度 (收费年度,收费截止日期) values ('2025','2025-12-31')"_qs);
    // Deleting first leaves 当前收费年度 with exactly one row, 2025, and the session below is set to
    // agree with it.
    db().exec(u"delete from 当前收费年度"_qs);
    db().exec(u"insert into 当前收费年度 (当前收费年度) values ('2025')"_qs);
    s.dangqian_niandu = u"2025"_qs;
    s.yonghuming = u"admin"_qs;
  }


 public:
  // A customer in use with an annual fee of 2000 unless `columns` says otherwise.
  void addCustomer(const QString& address, QVariantMap columns = {}) {
    // The nonzero money defaults and the last payment date let a test see the new year reset them
    // to 0 and null.
    const QVariantMap defaults{{u"客户姓名"_qs, u"张三"_qs}, {u"当前状态"_qs, u"使用"_qs}, {u"供热面积"_qs, raw("80")},
                               {u"供热标准"_qs, raw("25")},   {u"热费金额"_qs, raw("2000")}, {u"客户地区"_qs, u"一站"_qs},
                               {u"小区名称"_qs, u"幸福小区"_qs}, {u"客户类型"_qs, u"居民"_qs}, {u"是否欠费"_qs, u"否"_qs},
                               {u"已缴费用"_qs, raw("2000")}, {u"滞纳金"_qs, raw("12")},    {u"优惠金额"_qs, raw("50")},
                               {u"减免金额"_qs, raw("30")},   {u"最后缴纳日期"_qs, u"2025-11-02"_qs}};
    // The caller's columns win over the defaults; 联系地址 is always taken from address.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
      if (!columns.contains(it.key())) columns.insert(it.key(), it.value());
    columns.insert(u"联系地址"_qs, address);
    QStringList names, values;
    QVariantMap params;
    int n = 0;
    // Values bind as :p0, :p1, … in key order, so an address containing a quote needs no escaping.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
      names.append(it.key());
      values.append(u":p%1"_qs.arg(n));
      params.insert(u"p%1"_qs.arg(n++), it.value());
    }
    db().exec(u"insert into 客户资料 (%1) values (%2)"_qs.arg(names.join(u','), values.join(u',')), params);
  }

  void addPrepaid(const QString& address, const char* balance) {
    db().exec(u"insert into 预收剩余表 (联系地址,剩余金额) values (:a,:r)"_qs, {{u"a"_qs, address}, {u"r"_qs, raw(balance)}});
  }

  void addPayment(const QString& year, qint64 serial = 1) {
    db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,流水号2) values ('甲',:y,'供暖年费',100,:s)"_qs,
              {{u"y"_qs, year}, {u"s"_qs, serial}});
  }

  // "name owed/charged" of the customer's items of the year, in order.
  QStringList items(const QString& address, const QString& year = u"2026"_qs) {
    QStringList out;
    for (const QVariantList& r : db().select(u"select 费用名称,欠费金额,费用金额 from 欠费明细表 where 联系地址=:a and 交费年度=:y "
                                             "order by 编号"_qs,
                                             {{u"a"_qs, address}, {u"y"_qs, year}})
                                     .rows)
      out.append(u"%1 %2/%3"_qs.arg(r[0].toString(), money(r[1]), money(r[2])));
    return out;
  }

  QVariant value(const QString& sql, const QString& address) {
    return db().scalar(sql, {{u"a"_qs, address}});
  }
  QString owing(const QString& address) {
    return value(u"select 是否欠费 from 客户资料 where 联系地址=:a"_qs, address).toString();
  }
  QString balance(const QString& address) {
    return money(value(u"select 剩余金额 from 预收剩余表 where 联系地址=:a"_qs, address));
  }

  // A null, such as the value for a missing prepaid row, reads as 0, so balance() shows 0.00 both
  // for a zero balance and for an address with no row.
  static QString money(const QVariant& v) { return Money::fromRaw(v.toLongLong()).toFixed(2); }

  // Only the label varies: the deadline and heating dates are always 2026's, whatever label is
  // asked for.
  NewYearRequest request(const QString& year = u"2026"_qs, bool offset = false) {
    return {year, u"2026-12-31"_qs, u"2026-11-15"_qs, u"2027-03-15"_qs, offset};
  }

  // Archives 2025 and opens 2026.
  void changeYear(bool offset = false) {
    ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
    const YearChangeOutcome out = createChargeYear(db(), request(u"2026"_qs, offset), s);
    ASSERT_TRUE(out.done()) << out.message.toStdString();
  }

  // Archiving clears its dangqian_niandu, and creating a year sets it to the new label.
  Session s;
};

// Every row of the tables a year change touches, as sorted text, to compare before and after.
inline QStringList everything(Database& db) {
  QStringList out;
  for (const QString& table : {u"客户资料"_qs, u"历史客户资料"_qs, u"欠费明细表"_qs, u"交费明细表"_qs, u"收费年度"_qs,
                               u"当前收费年度"_qs, u"预收剩余表"_qs, u"预收冲减记录"_qs}) {
    QStringList rows;
    for (const QVariantList& r : db.select(u"select * from "_qs + table).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.isNull() ? u"∅"_qs : v.toString());
      rows.append(table + u": "_qs + cells.join(u'|'));
    }
    // Sorted per table, so the order in which select returns rows does not matter; a null shows as
    // ∅ so it differs from an empty string.
    std::sort(rows.begin(), rows.end());
    out += rows;
  }
  return out;
}

}  // namespace hc::test
