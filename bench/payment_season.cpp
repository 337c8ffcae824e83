#include "payment_season.h"

#include "bench_sql.h"
#include "company_generator.h"
#include "engine/core/schema.h"
#include "generated_values.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace hc::bench {
namespace {

// The ledger columns a part payment takes from the payment it splits; the
// others are worked out per part.
QString copiedOrComputed(const QString& column) {
  static const QHash<QString, QString> computed{
      {u"交费金额"_qs, u"金额"_qs}, {u"现金"_qs, u"金额"_qs},     {u"交费日期"_qs, u"日期"_qs},
      {u"欠费金额"_qs, u"此前欠费"_qs}, {u"流水号"_qs, u"''"_qs},
      {u"流水号2"_qs, u"-ROW_NUMBER() OVER (ORDER BY 日期, 原流水号, 笔序)"_qs},
  };
  return computed.value(column, column);
}

}  // namespace

void generatePaymentSeason(Database& db, int payments) {
  if (keepingGeneratedCompany()) return;
  const Dialect& d = db.dialect();
  Transaction transaction(db);
  const qint64 payers = db.scalar(u"SELECT count(*) FROM 交费明细表"_qs).toLongLong();
  if (payers == 0 || payments < payers)
    throw DbError(u"a season of %1 payments cannot hold the %2 paying customers"_qs.arg(payments).arg(payers));
  const QString firstDay = db.scalar(u"SELECT min(交费日期) FROM 交费明细表"_qs).toString();

  QStringList columns, values;
  for (const ColumnDef& c : findTable(u"交费明细表"_qs)->columns) {
    if (c.kind == ColumnKind::Key) continue;
    columns.append(c.name);
    values.append(copiedOrComputed(c.name));
  }
  // Every payer gets `base` parts and the first `extra` payers one more, so the
  // parts add up to exactly `payments`. The new rows take negative serials
  // until the payments they split are gone.
  const qint64 base = payments / payers, extra = payments % payers;
  const QString days = isoDaysBetween(d, u":首日"_qs, u"交费日期"_qs);
  db.exec(numberSequence(u"最多笔数"_qs) + QStringLiteral(R"(,
payers AS (SELECT p.*, 流水号2 AS 原流水号, ROW_NUMBER() OVER (ORDER BY 流水号2) - 1 AS 户序, %1 AS 天数
           FROM 交费明细表 p),
shares AS (SELECT payers.*, :基数 + CASE WHEN 户序 < :多一笔户数 THEN 1 ELSE 0 END AS 笔数 FROM payers),
parts AS (SELECT shares.*, n.i AS 笔序, 交费金额 / 笔数 / 10000 * 10000 AS 每笔
          FROM shares JOIN n ON n.i <= shares.笔数),
priced AS (SELECT parts.*,
             CASE WHEN 笔序 = 笔数 THEN 交费金额 - (笔数 - 1) * 每笔 ELSE 每笔 END AS 金额,
             费用金额 - (笔序 - 1) * 每笔 AS 此前欠费,
             %2 AS 日期
           FROM parts)
INSERT INTO 交费明细表 (%3) SELECT %4 FROM priced)")
              .arg(days, isoDatePlusDays(d, u":首日"_qs, u"天数 * 笔序 / 笔数"_qs), columns.join(u", "_qs),
                   values.join(u", "_qs)),
          {{u"最多笔数"_qs, base + (extra > 0 ? 1 : 0)},
           {u"基数"_qs, base},
           {u"多一笔户数"_qs, extra},
           {u"首日"_qs, firstDay}});
  db.exec(u"DELETE FROM 交费明细表 WHERE 流水号2 > 0"_qs);
  db.exec(u"UPDATE 交费明细表 SET 流水号2 = -流水号2, 流水号 = %1"_qs.arg(padded(u"-流水号2"_qs, 7)));
  transaction.commit();
}

}  // namespace hc::bench
