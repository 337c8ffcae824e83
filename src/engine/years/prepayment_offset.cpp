#include "engine/years/prepayment_offset.h"

#include <QVariantMap>

#include "engine/core/yes_no.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"

namespace hc {
void offsetPrepayments(Database& db, const QString& year) {
  const QVariantMap p{{u"交费年度"_qs, year}, {u"供暖年费"_qs, fee_names::kHeating}, {u"否"_qs, yesNo(false)}};
  // The offsets first: the balance against the chosen item, whichever is smaller.
  // The balances drive it, so only the items of prepaid customers are grouped:
  // the planner has no statistics yet on the items just written and takes the
  // year for nearly empty, which makes any pass over all of the year's items
  // a lookup per item.
  db.exec(u"insert into 预收冲减记录 (联系地址,交费年度,项目编号,费用名称,冲减金额) "
          "select i.联系地址,i.交费年度,i.编号,i.费用名称,"
          "case when t.剩余金额<i.欠费金额 then t.剩余金额 else i.欠费金额 end "
          "from (select p.联系地址,p.剩余金额,"
          "coalesce(min(case when x.费用名称=:供暖年费 then x.编号 end),min(x.编号)) as 项目 "
          "from 预收剩余表 p join 欠费明细表 x on x.联系地址=p.联系地址 "
          "where p.剩余金额>0 and x.交费年度=:交费年度 and x.欠费金额>0 group by p.联系地址,p.剩余金额) t "
          "join 欠费明细表 i on i.编号=t.项目"_qs,
          p);
  // A balance that covers its item removes it; the other items are lowered.
  // Every new item row sits on a full page, so each one rewritten also costs
  // an entry in every index: the covered ones are not rewritten first.
  db.exec(u"delete from 欠费明细表 where exists (select 1 from 预收冲减记录 o "
          "where o.交费年度=:交费年度 and o.项目编号=欠费明细表.编号 and o.冲减金额=欠费明细表.欠费金额)"_qs,
          p);
  db.exec(u"update 欠费明细表 set 欠费金额=欠费金额-o.冲减金额 from 预收冲减记录 o "
          "where o.交费年度=:交费年度 and o.项目编号=欠费明细表.编号"_qs,
          p);
  db.exec(u"update 预收剩余表 set 剩余金额=剩余金额-o.冲减金额 from 预收冲减记录 o "
          "where o.交费年度=:交费年度 and o.联系地址=预收剩余表.联系地址"_qs,
          p);
  // Only a customer whose item went can be left without one.
  db.exec(u"update 客户资料 set 是否欠费=:否 "
          "where 联系地址 in (select o.联系地址 from 预收冲减记录 o where o.交费年度=:交费年度 "
          "and not exists (select 1 from 欠费明细表 r where r.编号=o.项目编号)) "
          "and not exists (select 1 from 欠费明细表 i where i.联系地址=客户资料.联系地址 and i.交费年度=:交费年度)"_qs,
          p);
}

void restorePrepayments(Database& db, const QString& year) {
  const QVariantMap p{{u"交费年度"_qs, year}};
  // A balance row removed meanwhile comes back with the amount alone.
  db.exec(u"insert into 预收剩余表 (联系地址,剩余金额) "
          "select 联系地址,sum(冲减金额) from 预收冲减记录 where 交费年度=:交费年度 group by 联系地址 "
          "on conflict (联系地址) do update set 剩余金额=coalesce(预收剩余表.剩余金额,0)+excluded.剩余金额"_qs,
          p);
  db.exec(u"delete from 预收冲减记录 where 交费年度=:交费年度"_qs, p);
}

}  // namespace hc
