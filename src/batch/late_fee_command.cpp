#include <QDateTime>

#include "batch/batch_run.h"
#include "engine/access/stored_rights.h"
#include "engine/charging/annual_late_fee_run.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/customers/area_tree.h"
#include "engine/imports/payment_import.h"

namespace hc::batch {

// 成批生成滞纳金: offered only while the late-fee formula is the annual
// percentage, for a year the company has.
CommandResult runLateFees(BatchContext& c) {
  const Session& s = session();
  // They raise what every customer owes: the charging right, as 登陆 holds it now.
  if (auto noRight = storedRightRefusal(c.data.main(), s.yonghuming, kPaymentRightColumn, kPaymentRightPosition))
    return errorOf(kRefused, *noRight);
  const LateFeeSettings settings = LateFeeSettings::fromSession(s);
  if (!settings.byAnnualFee())
    return errorOf(kRefused, u"滞纳金公式不是“年费百分比”，不能成批生成滞纳金"_qs);
  const QString year = c.args.operands[0];
  Database& db = c.data.main();
  if (!chargeYears(db).contains(year)) return errorOf(kRefused, u"没有%1收费年度"_qs.arg(year));
  if (beforePaymentDeadline(db, year, QDateTime::currentDateTime()))
    c.console.error(u"注意：当前时间未超过过期时间"_qs);
  c.console.note(u"正在生成滞纳金，请稍候……"_qs);
  const int changed = runAnnualLateFees(db, year, s.dangqian_niandu, settings);
  return summaryOf(kDone, u"滞纳金处理完毕：%1年度，更新%2条供暖年费欠费记录"_qs.arg(year, QString::number(changed)));
}

}  // namespace hc::batch
