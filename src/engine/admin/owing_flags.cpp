#include "engine/admin/owing_flags.h"

#include <QVariantMap>

#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace hc {

void remarkOwingCustomers(Database& db, const QString& currentYear) {
  const QVariantMap params{{u"欠费"_qs, u"是"_qs}, {u"当前"_qs, currentYear}};
  Transaction tx(db);
  db.exec(u"update 客户资料 set 是否欠费=:欠费 "
          "where 联系地址 in (select 联系地址 from 欠费明细表 where 交费年度=:当前)"_qs,
          params);
  // Every archived year at once; a year not listed in 收费年度 is left alone.
  db.exec(u"update 历史客户资料 set 是否欠费=:欠费 "
          "where 年度<>:当前 "
          "and 年度 in (select 收费年度 from 收费年度 where 收费年度<>:当前) "
          "and exists (select 1 from 欠费明细表 "
          "where 欠费明细表.联系地址=历史客户资料.联系地址 and 欠费明细表.交费年度=历史客户资料.年度)"_qs,
          params);
  tx.commit();
}

}  // namespace hc
