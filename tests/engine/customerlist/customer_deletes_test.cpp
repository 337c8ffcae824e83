/*
 * Checks the two single-row customer deletions against a small seeded company. Each test seeds
 * owed items, sometimes adds payments or archive rows, then calls deleteCurrentCustomer or
 * deleteHistoryCustomer. It then counts what is left in the customer, item, payment and log
 * tables. SetUp gives both addresses a heating item and a property item for 2025 and for 2026, so
 * every count shows which of the eight rows a deletion touched. An empty returned string means
 * success; any text is a refusal.
 */
#include "engine/customerlist/customer_deletes.h"

#include <gtest/gtest.h>

#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;  // owes, has not paid
const QString kLi = u"幸福小区 1号楼-1单元-102"_qs;     // paid 22500 in 2026

class CustomerDeletesTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    actAsAdministrator();
    // Eight rows in all, each owing 10000: two addresses × two years × two fee names.
    for (const QString& address : {kZhang, kLi})
      for (const char16_t* year : {u"2025", u"2026"})
        for (const char16_t* fee : {u"供暖年费", u"物业费"})
          db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 欠费金额) values (:a, :y, :f, 10000)"_qs,
                    {{u"a"_qs, address}, {u"y"_qs, QString::fromUtf16(year)}, {u"f"_qs, QString::fromUtf16(fee)}});
  }
  qint64 count(const QString& sql, const QString& address) {
    return db().scalar(sql, {{u"a"_qs, address}}).toLongLong();
  }
  qint64 items(const QString& address, const QString& year) {
    return db().scalar(u"select count(*) from 欠费明细表 where 联系地址=:a and 交费年度=:y"_qs,
                       {{u"a"_qs, address}, {u"y"_qs, year}})
        .toLongLong();
  }
  qint64 customers(const QString& address) { return count(u"select count(*) from 客户资料 where 联系地址=:a"_qs, address); }
  // Records a 2026 heating-fee payment. The amount text is parsed by Money and stored as its raw
  // value, and the serial fills 流水号2.
  void pay(const QString& address, const char16_t* amount, int serial) {
    db().exec(u"insert into 交费明细表 (联系地址, 交费年度, 费用名称, 交费金额, 流水号2) values (:a, '2026', '供暖年费', :m, :s)"_qs,
              {{u"a"_qs, address}, {u"m"_qs, Money::fromText(amount).raw()}, {u"s"_qs, serial}});
  }
  // Only deletion entries are read, matched by the 单一删除 prefix of 行为, so log rows of any other
  // action do not affect the counts.
  ResultTable log() { return db().select(u"select 用户名, 行为, 备注 from 运行日志 where 行为 like '单一删除%'"_qs); }
};

TEST_P(CustomerDeletesTest, UnpaidCustomerGoesWithHisItemsButThePropertyFeeAndIsLogged) {
  pay(kZhang, u"50", 7);
  pay(kZhang, u"-50", 8);  // paid and reversed: nothing collected
  // The two payments net to 50 + (−50) = 0, so deletion goes ahead although payment rows exist.
  // Both payment rows are then removed with the customer.
  EXPECT_EQ(deleteCurrentCustomer(db(), kZhang, u"2026"_qs, session()), QString());
  EXPECT_EQ(customers(kZhang), 0);
  EXPECT_EQ(items(kZhang, u"2026"_qs), 1);  // the property fee stays
  EXPECT_EQ(items(kZhang, u"2025"_qs), 2);  // other years stay
  EXPECT_EQ(count(u"select count(*) from 交费明细表 where 联系地址=:a"_qs, kZhang), 0);
  const ResultTable t = log();
  ASSERT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.rows[0][0].toString(), u"admin"_qs);
  EXPECT_EQ(t.rows[0][1].toString(), u"单一删除客户资料"_qs);
  // The remark joins address and year as 地址:<address>,年度:<year>.
  EXPECT_EQ(t.rows[0][2].toString(), u"地址:"_qs + kZhang + u",年度:2026"_qs);
}

TEST_P(CustomerDeletesTest, PaidCustomerIsRefusedAndNothingChanges) {
  EXPECT_EQ(deleteCurrentCustomer(db(), kLi, u"2026"_qs, session()), u"该客户2026年度已经收费，不能删除"_qs);
  EXPECT_EQ(customers(kLi), 1);
  EXPECT_EQ(items(kLi, u"2026"_qs), 2);
  EXPECT_EQ(log().rowCount(), 0);
  // An address with no customer row gets its own refusal text, not an empty success.
  EXPECT_EQ(deleteCurrentCustomer(db(), u"没有这个地址"_qs, u"2026"_qs, session()),
            u"没有找到该客户，可能已被其他工作站删除"_qs);
}

TEST_P(CustomerDeletesTest, OnceTheYearIsArchivedItemsAndPaymentsStay) {
  // The archive row belongs to another address; any 2026 archive row is enough here for the year
  // to count as archived.
  db().exec(u"insert into 历史客户资料 (联系地址, 年度) values ('别人', '2026')"_qs);
  EXPECT_EQ(deleteCurrentCustomer(db(), kLi, u"2026"_qs, session()), QString());  // paid, but archived
  EXPECT_EQ(customers(kLi), 0);
  EXPECT_EQ(items(kLi, u"2026"_qs), 2);
  EXPECT_EQ(count(u"select count(*) from 交费明细表 where 联系地址=:a"_qs, kLi), 1);
  EXPECT_EQ(log().rowCount(), 1);
}

TEST_P(CustomerDeletesTest, HistoryRowGoesWithThatYearsItemsAndPayments) {
  db().exec(u"insert into 交费明细表 (联系地址, 交费年度, 费用名称, 交费金额, 流水号2) values (:a, '2025', '供暖年费', 1, 9)"_qs,
            {{u"a"_qs, kLi}});
  EXPECT_EQ(deleteHistoryCustomer(db(), kLi, u"2025"_qs, session()), QString());
  EXPECT_EQ(count(u"select count(*) from 历史客户资料 where 联系地址=:a"_qs, kLi), 0);
  EXPECT_EQ(items(kLi, u"2025"_qs), 1);  // the property fee stays
  EXPECT_EQ(items(kLi, u"2026"_qs), 2);
  EXPECT_EQ(count(u"select count(*) from 交费明细表 where 联系地址=:a"_qs, kLi), 1);  // 2026's payment stays
  EXPECT_EQ(customers(kLi), 1);
  const ResultTable t = log();
  ASSERT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.rows[0][1].toString(), u"单一删除历史客户资料"_qs);
  // Unlike the current-year deletion, this log entry carries no remark.
  EXPECT_TRUE(t.rows[0][2].toString().isEmpty());
  EXPECT_FALSE(deleteHistoryCustomer(db(), kLi, u"2025"_qs, session()).isEmpty());  // already gone
}

HC_ON_BOTH_ENGINES(CustomerDeletesTest);

}  // namespace
}  // namespace hc
