/*
 * Verifies a generated company and summarises it. Checker holds the database, one parameter map
 * bound to every query (current year, heating fee name and the literal status values) and the list
 * of broken rules, so each rule is a single scalar query compared to an expected number.
 * checkCompany applies row-count, uniqueness, referential and money-balance rules.
 * companyFingerprint turns counts and raw money totals into one line, so two databases can be
 * compared as text.
 */
#include "company_check.h"

#include "company_generator.h"
#include "platform/db/database.h"
#include "platform/money/money.h"

namespace hc::bench {
namespace {

class Checker {
 public:
  // The same map is passed with every query, whichever of its names that query uses.
  Checker(Database& db, const CompanyShape& shape)
      : db_(db),
        params_{{QStringLiteral("年度"), shape.currentYear},
                {QStringLiteral("费用名称"), heatingFeeName()},
                {QStringLiteral("使用"), QStringLiteral("使用")},
                {QStringLiteral("是"), QStringLiteral("是")}} {}

  // Reads the first value as an integer; a null result converts to 0.
  qint64 number(const QString& sql) { return db_.scalar(sql, params_).toLongLong(); }

  void expectEqual(const QString& what, qint64 actual, qint64 expected) {
    // Mismatches produce a line such as "customers: 999, expected 1000".
    if (actual != expected) failures_.append(QStringLiteral("%1: %2, expected %3").arg(what).arg(actual).arg(expected));
  }

  QStringList failures() const { return failures_; }

 private:
  Database& db_;
  QVariantMap params_;
  QStringList failures_;
};

// Sums read as BIGINT: PostgreSQL sums BIGINT into NUMERIC.
QString total(const QString& expression) {
  // coalesce gives 0 instead of null for an empty selection, so the subtraction rules still work
  // on empty tables.
  return QStringLiteral("CAST(coalesce(sum(%1), 0) AS BIGINT)").arg(expression);
}

}  // namespace

QStringList checkCompany(Database& db, const CompanyShape& shape) {
  Checker c(db, shape);
  const qint64 customers = shape.customers;
  c.expectEqual(u"customers"_qs, c.number(u"SELECT count(*) FROM 客户资料"_qs), customers);
  // Addresses must be unique, since items and payments find their customer by 联系地址 alone.
  c.expectEqual(u"distinct addresses"_qs, c.number(u"SELECT count(DISTINCT 联系地址) FROM 客户资料"_qs), customers);
  // The archive holds a full copy of the customers for each archived year: 1,000 customers and 2
  // years give 2,000 rows.
  c.expectEqual(u"archived customers"_qs, c.number(u"SELECT count(*) FROM 历史客户资料"_qs),
                customers * shape.archivedYears.size());
  c.expectEqual(u"customers outside the area tree"_qs,
                c.number(u"SELECT count(*) FROM 客户资料 c WHERE NOT EXISTS (SELECT 1 FROM 单元信息 u "
                         "WHERE u.供热站 = c.客户地区 AND u.小区名称 = c.小区名称 AND u.大楼名称 = c.大楼名称 "
                         "AND u.单元名称 = c.单元)"_qs),
                0);

  const qint64 payments = c.number(u"SELECT count(*) FROM 交费明细表"_qs);
  // Together with the next rule, 流水号2 must run from 1 to the payment count without gaps or
  // repeats.
  c.expectEqual(u"distinct 流水号2"_qs, c.number(u"SELECT count(DISTINCT 流水号2) FROM 交费明细表"_qs), payments);
  c.expectEqual(u"largest 流水号2"_qs, c.number(u"SELECT coalesce(max(流水号2), 0) FROM 交费明细表"_qs), payments);
  c.expectEqual(u"distinct 7-digit 流水号"_qs,
                c.number(u"SELECT count(DISTINCT 流水号) FROM 交费明细表 WHERE length(流水号) = 7"_qs), payments);

  c.expectEqual(u"items without their customer"_qs,
                c.number(u"SELECT count(*) FROM 欠费明细表 a "
                         "WHERE NOT EXISTS (SELECT 1 FROM 客户资料 c WHERE c.联系地址 = a.联系地址)"_qs),
                0);
  c.expectEqual(u"payments without their customer"_qs,
                c.number(u"SELECT count(*) FROM 交费明细表 p "
                         "WHERE NOT EXISTS (SELECT 1 FROM 客户资料 c WHERE c.联系地址 = p.联系地址)"_qs),
                0);
  // What was charged this year is either still open or paid.
  c.expectEqual(u"current fees less open items and payments"_qs,
                c.number(u"SELECT %1 FROM 客户资料 WHERE 当前状态 = :使用"_qs.arg(total(u"热费金额"_qs))) -
                    c.number(u"SELECT %1 FROM 欠费明细表 WHERE 交费年度 = :年度"_qs.arg(total(u"欠费金额"_qs))) -
                    c.number(u"SELECT %1 FROM 交费明细表 WHERE 交费年度 = :年度"_qs.arg(total(u"交费金额"_qs))),
                0);
  // The customers flagged as owing must match the distinct addresses that have a current-year open
  // item.
  c.expectEqual(u"customers flagged 是否欠费"_qs, c.number(u"SELECT count(*) FROM 客户资料 WHERE 是否欠费 = :是"_qs),
                c.number(u"SELECT count(DISTINCT 联系地址) FROM 欠费明细表 WHERE 交费年度 = :年度"_qs));
  // 已缴费用 covers only this season, so its total must equal this year's payments.
  c.expectEqual(u"已缴费用 of all customers less this year's payments"_qs,
                c.number(u"SELECT %1 FROM 客户资料"_qs.arg(total(u"已缴费用"_qs))) -
                    c.number(u"SELECT %1 FROM 交费明细表 WHERE 交费年度 = :年度"_qs.arg(total(u"交费金额"_qs))),
                0);
  // An empty list means every rule held.
  return c.failures();
}

QString companyFingerprint(Database& db, const CompanyShape& shape) {
  Checker c(db, shape);
  // Totals are raw integers; Money formats them with two decimals.
  const auto money = [&](const QString& sql) { return Money::fromRaw(c.number(sql)).toFixed(2); };
  return QStringLiteral("customers %1, payments %2, open items %3, fees %4, paid %5, open %6")
      .arg(c.number(u"SELECT count(*) FROM 客户资料"_qs))
      .arg(c.number(u"SELECT count(*) FROM 交费明细表"_qs))
      .arg(c.number(u"SELECT count(*) FROM 欠费明细表"_qs))
      .arg(money(u"SELECT %1 FROM 客户资料"_qs.arg(total(u"热费金额"_qs))),
           money(u"SELECT %1 FROM 交费明细表"_qs.arg(total(u"交费金额"_qs))),
           money(u"SELECT %1 FROM 欠费明细表"_qs.arg(total(u"欠费金额"_qs))));
}

}  // namespace hc::bench
