/*
 * Works out how far a new company has got with its first steps by testing, in SQL, whether each
 * step's data exists. A dismissal is recorded in 系统设置, which every workstation shares.
 * readStartChecklist asks everything in one select, with one 0/1 column per entry of conditions(),
 * in that order, and a last column for the dismissal.
 */
#include "engine/admin/start_checklist.h"

#include <QVariantMap>

#include "platform/db/database.h"

namespace hc {
namespace {

// In 系统设置, shared by every workstation.
const QString kDismissedSetting = u"开始使用清单"_qs;
const QString kDismissedValue = u"已关闭"_qs;

struct StepCondition {
  StartStep step;
  // A complete SQL condition without parameters; it is pasted into a case expression.
  const char16_t* test;  // true once the step's data is there
};

const QList<StepCondition>& conditions() {
  static const QList<StepCondition> list{
      {StartStep::Areas, u"exists (select 1 from 区域) and exists (select 1 from 小区信息)"},
      {StartStep::CustomerTypes, u"exists (select 1 from 客户类型)"},
      {StartStep::Customers, u"exists (select 1 from 客户资料)"},
      {StartStep::ChargeYear, u"exists (select 1 from 当前收费年度 where coalesce(当前收费年度,'')<>'')"},
      // Items of a year other than the current one, or an archived customer
      // row: the arrears import and the historic entry each leave one.
      {StartStep::EarlierArrears,
       u"exists (select 1 from 欠费明细表 where 交费年度<>coalesce((select max(当前收费年度) from 当前收费年度),'')) "
       u"or exists (select 1 from 历史客户资料)"},
      {StartStep::Operators, u"exists (select 1 from 登陆 where 用户<>'admin')"},
  };
  return list;
}

}  // namespace

bool StartChecklist::allDone() const {
  for (const StartStepState& s : steps)
    if (!s.done) return false;
  return true;
}

StartChecklist readStartChecklist(Database& db) {
  QStringList columns;
  // Each test becomes "case when … then 1 else 0 end", so the single result row holds one 0 or 1
  // per step.
  for (const StepCondition& c : conditions())
    columns.append(u"case when %1 then 1 else 0 end"_qs.arg(QString::fromUtf16(c.test)));
  columns.append(u"case when exists (select 1 from 系统设置 where 设置名称=:名称 and 设置值=:值) then 1 else 0 end"_qs);
  const ResultTable row = db.select(u"select "_qs + columns.join(u", "_qs),
                                    {{u"名称"_qs, kDismissedSetting}, {u"值"_qs, kDismissedValue}});
  // With six conditions, values 0 to 5 are the steps and value 6 is the dismissal. With no row the
  // list is empty, so every step reads as not done and the checklist as not dismissed.
  const QVariantList values = row.rows.value(0);
  StartChecklist out;
  for (int i = 0; i < conditions().size(); ++i)
    out.steps.append({conditions()[i].step, values.value(i).toInt() == 1});
  out.dismissed = values.value(conditions().size()).toInt() == 1;
  return out;
}

void dismissStartChecklist(Database& db) {
  // Upsert on 设置名称, so dismissing twice still leaves one row holding the dismissed value.
  db.exec(u"insert into 系统设置 (设置名称, 设置值) values (:名称, :值) "
          "on conflict (设置名称) do update set 设置值=excluded.设置值"_qs,
          {{u"名称"_qs, kDismissedSetting}, {u"值"_qs, kDismissedValue}});
}

}  // namespace hc
