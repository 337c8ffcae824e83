/*
 * Deletes one fee item, logs it, and clears the customer's owing flag for that year once none of
 * the year's items is left, all inside one writeUnderLock callback on the payment lock. The
 * callback returns refusal text or an empty string; that maps to Refused or Done, and a DbError
 * thrown anywhere maps to Failed.
 */
#include "engine/arrears/arrears_delete.h"

#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

namespace hc {

ArrearsDeleteOutcome deleteArrearsItem(Database& db, qint64 number, const Session& s) {
  using Kind = ArrearsDeleteOutcome::Kind;
  try {
    const QString refusal = writeUnderLock(db, LockKey::Payment, [&]() -> QString {
      // The right is read from the database inside the lock rather than taken from the session, so
      // a right withdrawn meanwhile already counts.
      if (!storedRightGranted(db, s.yonghuming, kArrearsDeleteColumn, kArrearsDeletePosition))
        return u"您没有删除欠费记录的权限"_qs;
      const QVariantMap key{{u"编号"_qs, number}};
      // The item is read before the delete because its year and address feed both the run-log text
      // and the flag update.
      const ResultTable item =
          db.select(u"select 交费年度,联系地址,费用名称 from 欠费明细表 where 编号=:编号"_qs, key);
      if (item.rowCount() == 0) return u"该欠费记录已经不存在（可能已被其他工作站删除），请重新查询"_qs;
      const QString year = item.rows.at(0).at(0).toString();
      const QString address = item.rows.at(0).at(1).toString();
      const QString fee = item.rows.at(0).at(2).toString();
      db.exec(u"delete from 欠费明细表 where 编号=:编号"_qs, key);
      writeRunLog(db, s.yonghuming, u"删除欠费记录"_qs, address + u':' + year + u"年度"_qs + fee);
      // The "否" parameter binds the literal value 否, and "left" only lets the update through when
      // no item of that address and year remains.
      const QVariantMap customer{{u"否"_qs, u"否"_qs}, {u"a"_qs, address}, {u"y"_qs, year}};
      const QString left = u"not exists (select 1 from 欠费明细表 where 交费年度=:y and 联系地址=:a)"_qs;
      // The current year lives in 客户资料, which has no year column; an earlier year goes to its
      // 历史客户资料 row. With dangqian_niandu "2024" and an item of "2023", that year's archived row is
      // updated.
      if (year == s.dangqian_niandu)
        db.exec(u"update 客户资料 set 是否欠费=:否 where 联系地址=:a and "_qs + left, customer);
      else
        db.exec(u"update 历史客户资料 set 是否欠费=:否 where 联系地址=:a and 年度=:y and "_qs + left, customer);
      return {};
    });
    if (!refusal.isEmpty()) return {Kind::Refused, refusal};
    return {Kind::Done, {}};
  } catch (const DbError& e) {
    return {Kind::Failed, u"删除失败："_qs + e.message()};
  }
}

}  // namespace hc
