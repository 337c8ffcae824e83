/*
 * Sums payments per operator, with one column per recorded payment method plus the unassigned
 * remainder. The inner select names blank or NULL operators kNoOperator and applies the shared
 * filter; the outer select groups and sums.
 */
#include "engine/summaries/takings_split.h"

#include <QStringList>
#include <QVariantMap>

#include "engine/summaries/takings_filter.h"
#include "platform/db/database.h"

namespace hc {
namespace {

const QStringList kMethods{QStringLiteral("现金"), QStringLiteral("银行卡"), QStringLiteral("转账"),
                           QStringLiteral("汇款"), QStringLiteral("支票")};

// An empty sum gives 0 rather than NULL, cast to BIGINT.
QString summed(const QString& expression, const QString& as) {
  return u"CAST(coalesce(sum(%1),0) AS BIGINT) as %2"_qs.arg(expression, as);
}

}  // namespace

ResultTable takingsByOperator(Database& db, const std::optional<DayRange>& days,
                              const std::optional<QString>& district) {
  QStringList sums{u"count(*) as 笔数"_qs, summed(u"交费金额"_qs, u"交费金额"_qs)};
  QString unsplit = u"coalesce(交费金额,0)"_qs;
  for (const QString& method : kMethods) {
    sums << summed(method, method);
    // 未分方式 is 交费金额 less every method, NULLs as 0: 100 paid with 现金 60 and 转账 30 leaves 10.
    unsplit += u"-coalesce(%1,0)"_qs.arg(method);
  }
  sums << summed(unsplit, u"未分方式"_qs);

  QVariantMap params{{u"未记录"_qs, kNoOperator}};
  const QString rows = u"select coalesce(nullif(操作员,''), :未记录) as 操作员, 交费金额, "_qs + kMethods.join(u", "_qs) +
                       u" from 交费明细表"_qs + takingsCondition(days, district, params);
  return db.select(u"select 操作员, "_qs + sums.join(u", "_qs) + u" from ("_qs + rows +
                       u") p group by 操作员 order by 操作员"_qs,
                   params);
}

}  // namespace hc
