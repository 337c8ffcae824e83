/*
 * Reads the date columns of 收费年度 and saves edited dates for several years. Validation of every
 * date's form runs first, outside the lock. Under the master-data lock, each year must then exist,
 * and a changed deadline needs the right, before its row is updated. Any problem comes back as
 * text; an empty string means saved.
 */
#include "engine/arrears/charge_year_dates.h"

#include <QDate>

#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

bool isDateOrEmpty(const QString& text) {
  // Ten characters plus a valid yyyy-MM-dd parse are both required; empty passes and is later
  // stored as NULL.
  return text.isEmpty() || (text.size() == 10 && QDate::fromString(text, u"yyyy-MM-dd"_qs).isValid());
}

}  // namespace

const QStringList& chargeYearDateColumns() {
  static const QStringList columns{u"收费截止日期"_qs, u"开始供暖时间"_qs, u"结束供暖时间"_qs, u"物业收费开始日期"_qs,
                                   u"物业收费结束日期"_qs};
  return columns;
}

ResultTable chargeYearRows(Database& db) {
  return db.select(u"select 收费年度,"_qs + chargeYearDateColumns().join(u',') + u" from 收费年度 order by 收费年度"_qs);
}

QString saveChargeYearDates(Database& db, const QList<ChargeYearDates>& years, const Session& s) {
  const QStringList& columns = chargeYearDateColumns();
  for (const ChargeYearDates& y : years) {
    // A wrong count is refused before any date is read by index.
    if (y.dates.size() != columns.size()) return u"日期不完整"_qs;
    for (int i = 0; i < columns.size(); ++i)
      if (!isDateOrEmpty(y.dates.at(i)))
        return y.year + u"年度的"_qs + columns.at(i) + u"不是日期，请按 2025-11-15 的格式输入"_qs;
  }
  QString sets;
  // This builds "收费截止日期=:d0,开始供暖时间=:d1,…" once; the same set clause serves every year.
  for (int i = 0; i < columns.size(); ++i) sets += (i ? u","_qs : QString()) + columns.at(i) + u"=:d"_qs + QString::number(i);
  try {
    return writeUnderLock(db, LockKey::MasterData, [&]() -> QString {
      // The right is read once per save, inside the lock.
      const bool mayEditDeadline = storedRightGranted(db, s.yonghuming, kDeadlineEditColumn, kDeadlineEditPosition);
      for (const ChargeYearDates& y : years) {
        const ResultTable old = db.select(u"select 收费截止日期 from 收费年度 where 收费年度=:y"_qs, {{u"y"_qs, y.year}});
        if (old.rowCount() == 0) return y.year + u"年度不存在"_qs;
        // Only a real change of the deadline (index 0), compared as stored text, needs the right.
        // A NULL deadline reads as empty, so leaving it empty is no change.
        if (!mayEditDeadline && old.rows.at(0).at(0).toString() != y.dates.at(0))
          return u"您没有修改收费截止日期的权限"_qs;
        QVariantMap p{{u"y"_qs, y.year}};
        for (int i = 0; i < columns.size(); ++i)
          p.insert(u"d"_qs + QString::number(i), y.dates.at(i).isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                                          : QVariant(y.dates.at(i)));
        db.exec(u"update 收费年度 set "_qs + sets + u" where 收费年度=:y"_qs, p);
      }
      return {};
    });
  } catch (const DbError& e) {
    return u"保存失败："_qs + e.message();
  }
}

}  // namespace hc
