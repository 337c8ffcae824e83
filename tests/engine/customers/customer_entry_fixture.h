/*
 * Shared fixture for the customer-entry tests. SetUp sets up the session and seeds the year,
 * region, district and type tables. record() builds a valid 居民 row whose fee matches its status,
 * addPayment and addItem seed 交费明细表 and 欠费明细表, and items() reads the latter back. RecordedDialogue
 * answers the save questions with one fixed answer and keeps every text it is shown.
 */
#pragma once

#include <QStringList>
#include <QVariantMap>

#include "engine/core/session.h"
#include "engine/customers/customer_entry.h"
#include "engine/customers/customer_entry_checks.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {

// Charge years 2023 … 2026 (2026 current), one region with a district, the
// type 居民 at 22.8, rounding "取整", every fee box offered.
class CustomerEntryTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops early when the base SetUp skipped or failed, so nothing is seeded into a database that
    // is not ready.
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    Session& s = session();
    s.dangqian_niandu = u"2026"_qs;
    s.kaihufei = s.tinggongfei = s.chewangfei = s.zhanyongfei = u"是"_qs;
    // 30 is the stop-heating rate in percent and 300 the fixed opening fee that the save tests
    // expect in their messages.
    s.tinggongfei_bilv = Money::fromInteger(30);
    s.kaihufei_guding = Money::fromInteger(300);
    db().exec(u"insert into 收费年度 (收费年度) values ('2023'),('2024'),('2025'),('2026')"_qs);
    db().exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);
    db().exec(u"insert into 区域 (区域) values ('一区')"_qs);
    db().exec(u"insert into 小区信息 (供热站,小区名称) values ('一区','幸福小区')"_qs);
    // Rates are stored scaled by 10000, so 228000 is 22.8 and 300000 is 30.
    db().exec(u"insert into 客户类型 (客户类型,热费标准,开户费单价,物业费标准) values ('居民',228000,0,0),('商户',300000,0,0)"_qs);
  }

  static CustomerRecord record(const QString& address, const QString& status = u"使用"_qs) {
    CustomerRecord r;
    r.type = u"居民"_qs;
    r.region = u"一区"_qs;
    r.district = u"幸福小区"_qs;
    r.building = u"1号楼"_qs;
    r.name = u"张三"_qs;
    r.address = address;
    r.area = u"40.5"_qs;
    r.standard = u"22.8"_qs;
    // 40.5 × 22.8 = 923.4, so a 使用 row carries "923" while every other status carries "0".
    r.heatingFee = status == u"使用" ? u"923"_qs : u"0"_qs;
    r.status = status;
    r.ratio = u"1"_qs;
    return r;
  }

  void addPayment(const QString& address, const QString& year, const QString& fee, qint64 amount) {
    // Amounts are stored ×10000, the same raw scale items() undoes with Money::fromRaw. ++serial_
    // gives each payment its own 流水号2, starting at 1.
    db().exec(u"insert into 交费明细表 (联系地址,客户姓名,交费年度,费用名称,交费金额,流水号2) values (:a,'张三',:y,:f,:x,:s)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"x"_qs, amount * 10000}, {u"s"_qs, ++serial_}});
  }
  void addItem(const QString& address, const QString& year, const QString& fee, qint64 amount) {
    // 费用金额 and 欠费金额 get the same value, so a seeded item is owed in full.
    db().exec(u"insert into 欠费明细表 (联系地址,客户姓名,交费年度,费用名称,费用金额,欠费金额) values (:a,'张三',:y,:f,:x,:x)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"x"_qs, amount * 10000}});
  }
  // The fee items of an address and year as "name amount", by name.
  QStringList items(const QString& address, const QString& year) {
    QStringList out;
    for (const QVariantList& r : db().select(u"select 费用名称,欠费金额 from 欠费明细表 where 联系地址=:a and 交费年度=:y "
                                             "order by 费用名称"_qs,
                                             {{u"a"_qs, address}, {u"y"_qs, year}})
                                     .rows)
      out.append(r[0].toString() + u' ' + Money::fromRaw(r[1].toLongLong()).toString());
    return out;
  }
  QVariant value(const QString& sql, const QVariantMap& p = {}) { return db().scalar(sql, p); }

  int serial_ = 0;
};

// Answers every question with `answer` and records the texts.
class RecordedDialogue : public SaveDialogue {
 public:
  explicit RecordedDialogue(bool answer = true) : answer_(answer) {}
  bool confirm(const QString& text) override {
    texts.append(text);
    return answer_;
  }
  // Messages are recorded alongside questions, so a test sees both in the order they were shown.
  void inform(const QString& text) override { texts.append(text); }
  QStringList texts;

 private:
  bool answer_;
};

}  // namespace hc::test
