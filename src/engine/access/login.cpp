/*
 * Logs an operator in and prepares the session and the old data around it. logIn asks loginWait
 * whether the name must still wait, checks the credentials, and then either records a failure or
 * fills the session's user, scope and nine right texts and logs 登录. normaliseOldData mends legacy
 * rows inside one transaction, through fillNulls, which coalesces NULL columns, and
 * fillFromCustomer, which copies the standard and area from customer rows. loadChargingSettings
 * and loadLateFeeFormula copy the first row of their settings tables into the Session, with
 * defaults for missing values or a missing row.
 */
#include "engine/access/login.h"

#include "engine/access/operators.h"
#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace hc {

LoginResult logIn(Database& db, const QString& name, const QString& password, Session& s,
                  const LoginPlace& place) {
  // A name that must wait returns before any check, so no failure row is written and the count
  // does not grow while waiting.
  if (const std::chrono::seconds wait = loginWait(db, name, place.now); wait.count() > 0) return {false, wait};
  const std::optional<OperatorRow> row = checkCredentials(db, name, password);
  if (!row) {
    recordFailedLogin(db, name, place.workstation, place.now);
    // A rejected name or password returns a default result (not accepted, zero wait) and leaves
    // the session untouched.
    return {};
  }
  s.yonghuming = row->name;
  // An operator with an empty scope is treated as 总部.
  s.quanxian = row->scope.isEmpty() ? u"总部"_qs : row->scope;
  QString* rights[] = {&s.right1, &s.right2, &s.right3, &s.right4, &s.right5,
                       &s.right6, &s.right7, &s.right8, &s.right9};
  // QStringList::value gives empty text past the list's end, so missing right columns leave the
  // session field empty.
  for (int i = 0; i < 9; ++i) *rights[i] = row->rights.value(i);
  // The row carries place.now, so a test clock decides its time.
  writeRunLogAt(db, s.yonghuming, u"登录"_qs, {}, place.now);
  return {true};
}

QString readCurrentYear(Database& db) {
  return db.scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString();
}

namespace {

// Sets the NULLs of `columns` to `value`: one pass over the table for all of them.
void fillNulls(Database& db, const QString& table, const QStringList& columns, const QVariant& value) {
  // Builds, for columns A and B, "A=coalesce(A,:值),B=coalesce(B,:值)" and "A is null or B is null":
  // only rows with some NULL are touched, and their non-NULL columns keep their values. Table and
  // column names are spliced into the SQL text; only the value is bound.
  QStringList sets, anyNull;
  for (const QString& c : columns) {
    sets.append(u"%1=coalesce(%1,:值)"_qs.arg(c));
    anyNull.append(c + u" is null"_qs);
  }
  db.exec(u"update %1 set %2 where %3"_qs.arg(table, sets.join(u','), anyNull.join(u" or "_qs)), {{u"值"_qs, value}});
}

void zeroNulls(Database& db, const QString& table, const QStringList& columns) {
  fillNulls(db, table, columns, qint64(0));
}

void emptyNulls(Database& db, const QString& table, const QStringList& columns) {
  fillNulls(db, table, columns, u""_qs);
}

// Copies columns of the customer row into rows of `table` that lack them.
void fillFromCustomer(Database& db, const QString& table, const QString& year) {
  // Touches only rows of the given year whose 供热标准 is NULL and whose address has a customer row;
  // both columns come from that row.
  db.exec(u"update %1 set "
          "供热标准=(select c.供热标准 from 客户资料 c where c.联系地址=%1.联系地址), "
          "供热面积=(select c.供热面积 from 客户资料 c where c.联系地址=%1.联系地址) "
          "where 供热标准 is null and 交费年度=:交费年度 "
          "and exists (select 1 from 客户资料 c where c.联系地址=%1.联系地址)"_qs.arg(table),
          {{u"交费年度"_qs, year}});
}

}  // namespace

NormalisationCounts normaliseOldData(Database& db, const QString& year) {
  // All the steps below run inside tx, and commit comes last.
  Transaction tx(db);
  zeroNulls(db, u"欠费明细表"_qs, {u"优惠金额"_qs, u"减免金额"_qs, u"滞纳金"_qs});
  // A NULL customer status becomes 联网.
  db.exec(u"update 客户资料 set 当前状态=:当前状态1 where 当前状态 is null"_qs, {{u"当前状态1"_qs, u"联网"_qs}});
  zeroNulls(db, u"客户资料"_qs,
            {u"优惠金额"_qs, u"应收停供费"_qs, u"应收占网费"_qs, u"应收撤网费"_qs, u"开户减免"_qs, u"开户费"_qs,
             u"物业费减免"_qs, u"物业费已收"_qs, u"滞纳金"_qs, u"开户滞纳金"_qs, u"减免金额"_qs, u"已缴费用"_qs});
  zeroNulls(db, u"历史客户资料"_qs,
            {u"优惠金额"_qs, u"物业费减免"_qs, u"物业费已收"_qs, u"滞纳金"_qs, u"开户滞纳金"_qs, u"开户减免"_qs,
             u"减免金额"_qs, u"已缴费用"_qs});
  emptyNulls(db, u"客户资料"_qs, {u"小区名称"_qs, u"大楼名称"_qs, u"单元"_qs});
  emptyNulls(db, u"历史客户资料"_qs, {u"小区名称"_qs, u"大楼名称"_qs, u"单元"_qs});

  // Only this year's area-change records whose address has no customer row are deleted.
  db.exec(u"delete from 面积变更记录 where 变更年度=:年度 and 联系地址 not in (select 联系地址 from 客户资料)"_qs,
          {{u"年度"_qs, year}});

  NormalisationCounts counts;
  // A NULL or empty flag becomes 否 when the customer has no fee item of the year; the count is the
  // number of rows exec reports.
  counts.markedNotOwing = db.exec(
      u"update 客户资料 set 是否欠费=:是否欠费 where (是否欠费 is null or 是否欠费=:是否欠费2) and 联系地址 not in "
      "(select 联系地址 from 欠费明细表 where 交费年度=:年度)"_qs,
      {{u"是否欠费"_qs, u"否"_qs}, {u"是否欠费2"_qs, QString()}, {u"年度"_qs, year}});
  // Runs after the 否 pass, so only flags still empty are left to change. Those whose items of the
  // year are all 开户费 keep an empty flag.
  counts.markedOwing = db.exec(
      u"update 客户资料 set 是否欠费=:是否欠费 where (是否欠费 is null or 是否欠费=:空) and 联系地址 in "
      "(select 联系地址 from 欠费明细表 where 费用名称<>:开户费 and 交费年度=:年度)"_qs,
      {{u"是否欠费"_qs, u"是"_qs}, {u"空"_qs, QString()}, {u"开户费"_qs, u"开户费"_qs}, {u"年度"_qs, year}});

  fillFromCustomer(db, u"欠费明细表"_qs, year);
  fillFromCustomer(db, u"交费明细表"_qs, year);
  // The district comes first from the current customer row. The history row of the item's year
  // then fills only the rows still NULL.
  db.exec(u"update 欠费明细表 set 小区名称=(select c.小区名称 from 客户资料 c where c.联系地址=欠费明细表.联系地址) "
          "where 小区名称 is null and exists (select 1 from 客户资料 c where c.联系地址=欠费明细表.联系地址)"_qs);
  db.exec(u"update 欠费明细表 set 小区名称=(select h.小区名称 from 历史客户资料 h "
          "where h.联系地址=欠费明细表.联系地址 and h.年度=欠费明细表.交费年度) "
          "where 小区名称 is null and exists (select 1 from 历史客户资料 h "
          "where h.联系地址=欠费明细表.联系地址 and h.年度=欠费明细表.交费年度)"_qs);
  tx.commit();
  return counts;
}

namespace {

// Empty text, whether stored or from a missing row, takes the fallback.
QString orDefault(const QString& v, const QString& fallback) { return v.isEmpty() ? fallback : v; }

}  // namespace

void loadChargingSettings(Database& db, Session& s) {
  Query q(db, u"select * from 收费其他设置"_qs);
  q.exec();
  // With no settings row every text is empty and every amount a default Money, so the defaults
  // below apply.
  const bool has = q.next();
  auto text = [&](const QString& c) { return has ? q.text(c) : QString(); };
  auto money = [&](const QString& c) { return has ? q.money(c) : Money(); };
  s.kaihufei = orDefault(text(u"开户费"_qs), u"否"_qs);
  s.tinggongfei = orDefault(text(u"停供费"_qs), u"否"_qs);
  s.chewangfei = orDefault(text(u"撤网费"_qs), u"否"_qs);
  // 占用费 has no default and stays empty.
  s.zhanyongfei = text(u"占用费"_qs);
  s.jisuan_jingdu = orDefault(text(u"计算精度"_qs), u"取整"_qs);
  s.shouju_yangshi = orDefault(text(u"收据样式"_qs), u"样式一"_qs);
  s.huansuan_gongshi = orDefault(text(u"换算比例公式"_qs), u"除"_qs);
  s.huansuan_bili = money(u"建筑换算供热比例"_qs);
  s.kaihufei_leixing_danjia = orDefault(text(u"开户费不同客户类型单价"_qs), u"否"_qs);
  s.shoufeihou_baobiao = orDefault(text(u"收费后报表选择"_qs), u"否"_qs);
  s.kaihufei_jiage = money(u"开户费价格"_qs);
  s.kaihufei_guding = money(u"开户费固定金额"_qs);
  s.tinggongfei_bilv = money(u"停供费比率"_qs);
  s.tinggongfei_jine = money(u"停供费金额"_qs);
  s.chewangfei_bilv = money(u"撤网费比率"_qs);
  s.zhanyongfei_bilv = money(u"占用费比率"_qs);
  const QString remind = text(u"连续停供提醒"_qs);
  // Any stored value other than empty or 否 counts as 是; 收款方式 likewise collapses to 单一 or 多种.
  s.lianxu_tinggong_tixing = (remind.isEmpty() || remind == u"否"_qs) ? u"否"_qs : u"是"_qs;
  const QString payment = text(u"收款方式"_qs);
  s.shoukuan_fangshi = (payment.isEmpty() || payment == u"单一"_qs) ? u"单一"_qs : u"多种"_qs;
}

void loadLateFeeFormula(Database& db, Session& s) {
  Query q(db, u"select 公式类型, 百分比 from 滞纳金公式"_qs);
  q.exec();
  // Only the first row is read; with none, the formula is cleared so no earlier value lingers in
  // the session.
  if (q.next()) {
    s.zhinajin_gongshi = q.text(u"公式类型"_qs);
    s.zhinajin_baifenbi = q.money(u"百分比"_qs);
  } else {
    s.zhinajin_gongshi.clear();
    s.zhinajin_baifenbi = Money();
  }
}

}  // namespace hc
