/*
 * Lists the current year's customers in use with no payment row of the year, and turns chosen ones
 * into stopped customers. stopNonPayers builds one shared condition from kStillToStop and the
 * chosen addresses. Under the customer-rows and payment locks, it first checks that the year is
 * unchanged, then runs three statements in order: insert stop-fee items, delete heating-fee items,
 * update the customer rows. Each statement re-tests the condition, so the status update has to
 * come last.
 */
#include "engine/charging/non_payer_stop.h"

#include "engine/core/current_year_guard.h"
#include "engine/core/session.h"
#include "engine/core/yes_no.h"
#include "engine/customers/fee_rounding.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

const QString kStopped = u"停供"_qs;

// The chosen customers still to stop: in use and without any payment of the year.
const QString kStillToStop =
    u"客户资料.联系地址 in (%1) and 客户资料.当前状态=:使用 "
    "and not exists (select 1 from 交费明细表 p where p.联系地址=客户资料.联系地址 and p.交费年度=:交费年度)"_qs;

QString stopFeeSql(const StopFeeSettings& s) {
  // A non-zero fixed amount wins. Otherwise the fee is an expression built from 供热标准, 供热面积 and the
  // 停供费比率 parameter, using the rounding mode.
  if (!s.fees.tinggongfei_jine.isZero()) return moneyParameter(u"停供费金额"_qs);
  return percentOfProductByModeSql(u"客户资料.供热标准"_qs, u"客户资料.供热面积"_qs, moneyParameter(u"停供费比率"_qs),
                                   s.fees.jisuan_jingdu);
}

}  // namespace

StopFeeSettings StopFeeSettings::fromSession(const Session& session) {
  return {session.tinggongfei == yesNo(true), FeeSettings::fromSession(session)};
}

ResultTable findNonPayers(Database& db, const QString& currentYear) {
  return db.select(u"select 客户姓名,联系地址,供热面积,供热标准,客户地区,客户类型,小区名称 from 客户资料 "
                   "where 当前状态=:使用 and not exists (select 1 from 交费明细表 p "
                   "where p.联系地址=客户资料.联系地址 and p.交费年度=:交费年度) order by Id"_qs,
                   {{u"使用"_qs, kStatusInUse}, {u"交费年度"_qs, currentYear}});
}

StopResult stopNonPayers(Database& db, const QStringList& addresses, const QString& currentYear,
                         const StopFeeSettings& settings) {
  // Duplicates are dropped so that skipped counts distinct addresses. For example, five addresses
  // with one repeated and three stopped leave one skipped.
  QStringList distinct = addresses;
  distinct.removeDuplicates();
  const QString chosen = kStillToStop.arg(db.dialect().textListSelect(u"地址"_qs));
  const QVariantMap params{{u"地址"_qs, Dialect::textListValue(distinct)},
                           {u"使用"_qs, kStatusInUse},
                           {u"停供"_qs, kStopped},
                           {u"交费年度"_qs, currentYear},
                           {u"供暖年费"_qs, fee_names::kHeating},
                           {u"停供费"_qs, fee_names::kStopHeating},
                           {u"停供费比率"_qs, settings.fees.tinggongfei_bilv.toVariant()},
                           {u"停供费金额"_qs, settings.fees.tinggongfei_jine.toVariant()},
                           {u"是"_qs, yesNo(true)},
                           {u"否"_qs, yesNo(false)}};
  StopResult result;
  writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    // A payment of a chosen customer either comes before the check or waits for the stop.
    AdvisoryLock paymentLock(db, LockKey::Payment);
    // Throwing instead of returning a refusal makes the caller get a DbError before anything is
    // written.
    if (auto stale = changedYearRefusal(db, currentYear)) throw DbError(*stale);
    const QString fee = stopFeeSql(settings);
    // Every statement picks the customers by the same condition, so all see the same set
    // until the last one changes their status.
    if (settings.charge)
      db.exec(u"insert into 欠费明细表 (联系地址,客户姓名,欠费金额,客户地区,交费年度,费用名称,费用金额,供热面积,"
              "供热标准,滞纳金,上次收取滞纳金,客户类型,小区名称,减免金额,优惠金额,优惠比例) "
              "select 联系地址,客户姓名,%1,客户地区,:交费年度,:停供费,%1,供热面积,供热标准,0,0,客户类型,小区名称,0,0,0 "
              "from 客户资料 where %2 and %1<>0"_qs.arg(fee, chosen),
              params);
    // This must run before the update below, because the condition requires 当前状态 to still be 使用.
    db.exec(u"delete from 欠费明细表 where 费用名称=:供暖年费 and 交费年度=:交费年度 "
            "and 联系地址 in (select 联系地址 from 客户资料 where %1)"_qs.arg(chosen),
            params);
    const QString stopFeeColumn = settings.charge ? u",应收停供费=%1"_qs.arg(fee) : QString();
    // The owing flag is computed after the insert and delete. A charged non-zero stop fee
    // therefore leaves it 是. The row count is the number stopped.
    result.stopped = db.exec(
        u"update 客户资料 set 当前状态=:停供,热费金额=0%1,是否欠费=case when exists (select 1 from 欠费明细表 i "
        "where i.联系地址=客户资料.联系地址 and i.交费年度=:交费年度) then :是 else :否 end where %2"_qs.arg(
            stopFeeColumn, chosen),
        params);
    return {};
  });
  // Customers that meanwhile paid, were stopped or vanished are counted here.
  result.skipped = int(distinct.size()) - result.stopped;
  return result;
}

}  // namespace hc
