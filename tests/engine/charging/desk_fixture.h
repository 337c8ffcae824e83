/*
 * Shared fixture for the charging-desk tests. SetUp builds on the schema fixture, acts as
 * administrator, sets the database year to 2025 and seeds one customer at kAddress with a current
 * row and an archived 2024 row. Tests add arrears items with addItem and read rows back through
 * row, item and customer as column-to-value maps. money reads stored columns, and everything
 * snapshots the written tables for before-and-after comparisons.
 */
#pragma once

#include <QVariantMap>

#include "engine/charging/charging_desk.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {

// Parses decimal text such as "0.05" into Money, so cases can state amounts as they read.
inline Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// One customer of the current year 2025 with an archived 2024 row, and items
// added per test.
class DeskTest : public SchemaTest {
 protected:
  static inline const QString kAddress = QStringLiteral("幸福小区1-1-101");
  static inline const QString kCurrent = QStringLiteral("2025");
  static inline const QString kArchived = QStringLiteral("2024");

  void SetUp() override {
    SchemaTest::SetUp();
    // When the schema setup failed fatally or skipped the test, the customer rows below are not
    // inserted.
    if (HasFatalFailure() || IsSkipped()) return;
    actAsAdministrator();
    setDatabaseYear(kCurrent);
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,客户类型,减免金额,物业费减免,开户减免) values (:a,'张三','居民',0,0,0)"_qs,
              {{u"a"_qs, kAddress}});
    db().exec(u"insert into 历史客户资料 (联系地址,年度,客户姓名,减免金额,物业费减免,开户减免) values (:a,:y,'张三',0,0,0)"_qs,
              {{u"a"_qs, kAddress}, {u"y"_qs, kArchived}});
  }

  // An item owing its fee; `arrears` differs when something was taken off already.
  qint64 addItem(const QString& year, const QString& name, const char* fee, const char* arrears = nullptr,
                 const QString& address = kAddress) {
    // A new item starts with no late fee, no last collected late fee, no reduction and no
    // discount. When arrears is null it owes exactly its fee.
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金,减免金额,优惠金额) "
              "values (:a,:y,:n,:f,:x,0,0,0,0)"_qs,
              {{u"a"_qs, address},
               {u"y"_qs, year},
               {u"n"_qs, name},
               {u"f"_qs, m(fee).toVariant()},
               {u"x"_qs, m(arrears ? arrears : fee).toVariant()}});
    // The new item's number is read back as the largest 编号 in the table.
    return db().scalar(u"select max(编号) from 欠费明细表"_qs).toLongLong();
  }

  // The session's operator at the counter, in the current year.
  DeskClerk clerk() const { return {session().yonghuming, kCurrent}; }

  QVariantMap row(const QString& sql, const QVariantMap& p = {}) {
    const ResultTable t = db().select(sql, p);
    QVariantMap out;
    // A query without rows gives an empty map, so a test can check isEmpty for a row that was
    // deleted.
    if (t.rows.isEmpty()) return out;
    for (int i = 0; i < t.columns.size(); ++i) out.insert(t.columns[i], t.rows[0][i]);
    return out;
  }
  QVariantMap item(qint64 number) { return row(u"select * from 欠费明细表 where 编号=:n"_qs, {{u"n"_qs, number}}); }
  QVariantMap customer(const QString& year) {
    if (year == kCurrent) return row(u"select * from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kAddress}});
    return row(u"select * from 历史客户资料 where 联系地址=:a and 年度=:y"_qs, {{u"a"_qs, kAddress}, {u"y"_qs, year}});
  }
  static Money money(const QVariantMap& r, const char16_t* column) {
    // The cell is taken as Money's raw integer, not parsed as decimal text.
    return Money::fromRaw(r.value(QString::fromUtf16(column)).toLongLong());
  }

  // Every row of the tables the desk writes, as text, to prove nothing changed.
  QStringList everything() {
    QStringList out;
    for (const QString& table : {u"欠费明细表"_qs, u"客户资料"_qs, u"历史客户资料"_qs, u"运行日志"_qs}) {
      const ResultTable t = db().select(u"select * from "_qs + table);
      for (const QVariantList& r : t.rows) {
        QStringList cells{table};
        for (const QVariant& v : r) cells.append(v.toString());
        out.append(cells.join(u'|'));
      }
    }
    // Sorting makes the snapshot independent of row order, so equal lists mean the same rows
    // exist.
    out.sort();
    return out;
  }
};

}  // namespace hc::test
