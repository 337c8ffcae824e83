// The payment import on a company the program grew itself, never analysed:
// every lookup of an item by its address finds it through the address index,
// never by walking the year's items (which makes the import grow with the
// square of the company).
#include <gtest/gtest.h>

#include "engine/core/session.h"
#include "engine/imports/payment_import.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/fixtures.h"
#include "support/payment_workbook.h"

namespace hc {
namespace {

const QString kYear = u"2025"_qs;
constexpr int kCustomers = 3000;
constexpr int kPaidRows = 300;

struct PlannedStatement {
  QString sql;
  QStringList plan;  // the lines that read 欠费明细表
};

class PaymentImportPlanTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kYear);
    addOperatorWithEveryRight(u"张"_qs);
    growCompany();
  }
  void TearDown() override {
    Query::observeStatements({});
    SchemaTest::TearDown();
  }

  // Every customer owes this year's heating fee and opening fee, and last
  // year's heating fee: the year has many items per fee name.
  void growCompany() {
    const QString numbers = u"with recursive n(i) as (select 1 union all select i+1 from n where i<:户数) "_qs;
    const QVariantMap p{{u"户数"_qs, kCustomers}, {u"年度"_qs, kYear}};
    db().exec(numbers + u"insert into 客户资料 (联系地址,客户姓名,是否欠费,是否欠开户费,已缴费用) "
                        "select '小区' || i || '号', '户主', '是', '是', 0 from n"_qs,
              p);
    for (const auto& [year, fee] : {std::pair{u"2025"_qs, u"供暖年费"_qs}, std::pair{u"2025"_qs, u"开户费"_qs},
                                    std::pair{u"2024"_qs, u"供暖年费"_qs}})
      db().exec(numbers + u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金) "
                          "select '小区' || i || '号', :y, :f, 20000000, 20000000, 0 from n"_qs,
                {{u"户数"_qs, kCustomers}, {u"y"_qs, year}, {u"f"_qs, fee}});
  }

  bool hasStatistics() {
    return db().scalar(u"select count(*) from sqlite_master where name='sqlite_stat1'"_qs).toInt() > 0;
  }
};

TEST_P(PaymentImportPlanTest, FindsEveryItemThroughTheAddressIndexWithoutStatistics) {
  ASSERT_FALSE(hasStatistics());
  QList<QVariantList> rows;
  for (int i = 1; i <= kPaidRows; ++i)
    rows.append({u"户主"_qs, 100, u"2025-11-02"_qs, u"城东"_qs, u"银行代收"_qs,
                 i % 2 ? u"供暖年费"_qs : u"开户费"_qs, u"银行"_qs, QString(), u"小区%1号"_qs.arg(i * 7),
                 u"小区"_qs, u"1号楼"_qs, u"居民"_qs});
  Session s;
  s.yonghuming = u"张"_qs;
  s.dangqian_niandu = kYear;
  ASSERT_TRUE(stagePaymentWorkbook(db(), test::writePaymentWorkbook(testDatabase().folder() + u"/收费.xlsx"_qs, rows), s)
                  .refusal.isEmpty());

  QList<PlannedStatement> planned;
  bool analysedMeanwhile = false;
  Query::observeStatements([&](Database& d, const QString& sql, const QVariantMap& values) {
    if (!sql.contains(u"欠费明细表"_qs)) return;
    analysedMeanwhile = analysedMeanwhile || hasStatistics();
    PlannedStatement p{sql, {}};
    for (const QVariantList& line : d.select(u"explain query plan "_qs + sql, values).rows)
      if (line.last().toString().contains(u"欠费明细表"_qs)) p.plan.append(line.last().toString());
    planned.append(p);
  });
  const PaymentImportOutcome out = applyStagedPayments(db(), s, {}, {}, QDate(2025, 11, 20));
  Query::observeStatements({});
  ASSERT_EQ(out.kind, PaymentImportOutcome::Kind::Applied) << out.message.toStdString();
  ASSERT_EQ(out.applied, kPaidRows);
  ASSERT_FALSE(analysedMeanwhile);

  int byAddress = 0;
  for (const PlannedStatement& p : planned) {
    for (const QString& line : p.plan) {
      EXPECT_FALSE(line.contains(u"欠费明细表_年度费用"_qs)) << line.toStdString() << "\n" << p.sql.toStdString();
      if (line.contains(u"欠费明细表_地址年度费用"_qs)) ++byAddress;
    }
  }
  // The item of each row and the flags of its customer.
  EXPECT_GE(byAddress, 3);
}

INSTANTIATE_TEST_SUITE_P(SQLite, PaymentImportPlanTest, ::testing::Values(DbEngine::SQLite), test::engineName);

}  // namespace
}  // namespace hc
