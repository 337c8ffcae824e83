#include "engine/admin/data_initialisation.h"

#include "engine/access/stored_rights.h"
#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"

namespace hc {

QStringList customerDataTables() {
  // The customer import's staged rows describe customers of the emptied register.
  // Lookup codes belong to the households that go.
  return {u"客户资料"_qs, u"客户导入临时表"_qs, u"查询码"_qs};
}

QStringList areaDataTables() { return {u"区域"_qs, u"小区信息"_qs, u"大楼信息"_qs, u"单元信息"_qs}; }

QStringList businessDataTables() {
  return {u"交费明细表"_qs, u"历史客户资料"_qs, u"当前收费年度"_qs, u"收费年度"_qs, u"欠费明细表"_qs,
          u"面积变更记录"_qs, u"预收剩余表"_qs, u"优惠设置"_qs,
          // What the prepayment offset took from each balance in a removed year.
          u"预收冲减记录"_qs,
          // The serial numbers drawn for the removed payments: the new books start at 1.
          u"流水号计数"_qs,
          // The items' other adjustments, and the customer columns a removed new year kept.
          u"欠费调整记录"_qs, u"新年度前客户资料"_qs,
          // What the late fees remembered of removed items.
          u"滞纳金计提记录"_qs, u"结清欠费记录"_qs,
          // Closed days of the removed payments; left, they would bar charging on those days.
          u"每日结账记录"_qs,
          // Staged imports of payments, arrears, discounts and archived customers: their
          // applied marks refer to removed rows and would make a workbook imported again
          // skip them.
          u"收费临时表"_qs, u"欠费临时表"_qs, u"优惠减免临时表"_qs, u"历史客户导入临时表"_qs};
}

namespace {

QString chosenGroups(const InitialisationChoice& c) {
  QStringList groups;
  if (c.customers) groups << u"客户数据"_qs;
  if (c.areas) groups << u"区域数据"_qs;
  if (c.business) groups << u"业务数据"_qs;
  return groups.join(u'、');
}

void emptyTables(Database& db, const QStringList& tables) {
  for (const QString& table : tables) db.exec(u"delete from "_qs + table);
}

}  // namespace

QString initialiseData(Database& db, const InitialisationChoice& choice, Session& session) {
  if (!choice.any()) return {};
  const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    AdvisoryLock paymentLock(db, LockKey::Payment);
    if (auto noRight = storedRightRefusal(db, session.yonghuming, kInitialisationRightColumn,
                                          kInitialisationRightPosition))
      return *noRight;
    writeRunLog(db, session.yonghuming, u"数据初始化"_qs, chosenGroups(choice));
    if (choice.customers) {
      emptyTables(db, customerDataTables());
      // New customers number from 1 again, as in a new database.
      if (db.engine() == DbEngine::SQLite) db.exec(u"delete from sqlite_sequence where name='客户资料'"_qs);
    }
    if (choice.areas) emptyTables(db, areaDataTables());
    if (choice.business) {
      db.exec(u"update 客户资料 set 是否欠费=:否"_qs, {{u"否"_qs, u"否"_qs}});
      emptyTables(db, businessDataTables());
    }
    return {};
  });
  if (refusal.isEmpty() && choice.business) session.dangqian_niandu.clear();
  return refusal;
}

}  // namespace hc
