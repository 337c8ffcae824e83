// The payment import on a company the program grew itself, never analysed:
// every lookup of an item by its address finds it through the address index,
// never by walking the year's items of a fee name (which makes the import grow
// with the square of the company).
#include <gtest/gtest.h>

#include <algorithm>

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

// The statement with its values written in: PostgreSQL cannot prepare an
// EXPLAIN, and plans the literals as it plans the bound values.
QString withLiterals(QString sql, const QVariantMap& values) {
  QStringList names = values.keys();
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& name : names) {
    const QVariant v = values.value(name);
    const QString literal = v.isNull() ? u"NULL"_qs
                            : v.typeId() == QMetaType::QString
                                ? u"'"_qs + v.toString().replace(u"'"_qs, u"''"_qs) + u"'"_qs
                                : v.toString();
    sql.replace(u":"_qs + name, literal);
  }
  return sql;
}

// PostgreSQL: the lines of the SubPlans, which run once per row of their
// parent. A scan there through the year's index walks the year for every
// row; a hash join over the year's items once is as it should be.
QStringList subPlanLines(const QStringList& plan) {
  QStringList out;
  qsizetype subPlanIndent = -1;
  for (const QString& line : plan) {
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == u' ') ++indent;
    if (subPlanIndent >= 0 && indent <= subPlanIndent) subPlanIndent = -1;
    if (subPlanIndent >= 0)
      out.append(line);
    else if (line.mid(indent).startsWith(u"SubPlan"))
      subPlanIndent = indent;
  }
  return out;
}

struct PlannedStatement {
  QString sql;
  QStringList plan;  // the lines that read 欠费明细表 for each row of another
};

class PaymentImportPlanTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kYear);
    addOperatorWithEveryRight(u"张"_qs);
    // Nothing analyses the items behind the test's back.
    if (engine() == DbEngine::PostgreSQL) db().exec(u"alter table 欠费明细表 set (autovacuum_enabled = false)"_qs);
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
    if (engine() == DbEngine::PostgreSQL)
      return db().scalar(u"select count(*) from pg_stats where tablename='欠费明细表'"_qs).toInt() > 0;
    return db().scalar(u"select count(*) from sqlite_master where name='sqlite_stat1'"_qs).toInt() > 0;
  }

  // The plan lines that run for each row of another (on SQLite, without
  // hash joins, every line).
  QStringList perRowLines(Database& d, const QString& sql, const QVariantMap& values) {
    const bool postgres = engine() == DbEngine::PostgreSQL;
    const ResultTable plan = postgres ? d.select(u"explain "_qs + withLiterals(sql, values))
                                      : d.select(u"explain query plan "_qs + sql, values);
    QStringList out;
    for (const QVariantList& line : plan.rows) out.append(line.last().toString());
    return postgres ? subPlanLines(out) : out;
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
    const QString verb = sql.trimmed().section(u' ', 0, 0).toLower();
    if (!sql.contains(u"欠费明细表"_qs) || !QStringList{u"select"_qs, u"update"_qs, u"delete"_qs, u"insert"_qs}.contains(verb))
      return;
    analysedMeanwhile = analysedMeanwhile || hasStatistics();
    planned.append({sql, perRowLines(d, sql, values).filter(u"欠费明细表"_qs)});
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
  // The item of each row, and on SQLite the flags of its customer.
  EXPECT_GE(byAddress, engine() == DbEngine::SQLite ? 3 : 1);
}

HC_ON_BOTH_ENGINES(PaymentImportPlanTest);

}  // namespace
}  // namespace hc
