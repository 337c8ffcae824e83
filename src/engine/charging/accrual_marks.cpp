/*
 * Keeps at most one accrual mark per fee item. rememberAccrual replaces any earlier mark with the
 * base and the arrears and late fee that were left. ownAccrualBase returns that base only while
 * the item's current arrears and late fee both match the mark exactly; any other change to the
 * item makes the mark stop counting.
 */
#include "engine/charging/accrual_marks.h"

#include "platform/db/database.h"

namespace hc {

std::optional<Money> ownAccrualBase(Database& db, qint64 itemNumber, Money arrears, Money lateFee) {
  const QVariant base = db.scalar(u"select 计提基数 from 滞纳金计提记录 where 欠费编号=:编号 "
                                  "and 计提后欠费=:欠费金额 and 计提后滞纳金=:滞纳金"_qs,
                                  {{u"编号"_qs, itemNumber},
                                   {u"欠费金额"_qs, arrears.toVariant()},
                                   {u"滞纳金"_qs, lateFee.toVariant()}});
  // There is no value when no row matches (invalid) or when the stored base is NULL.
  if (!base.isValid() || base.isNull()) return std::nullopt;
  return Money::fromRaw(base.toLongLong());
}

void rememberAccrual(Database& db, qint64 itemNumber, Money base, const LateFeeUpdate& left) {
  const QVariantMap item{{u"编号"_qs, itemNumber}};
  // Deleting first keeps one mark per item however often rule B runs.
  db.exec(u"delete from 滞纳金计提记录 where 欠费编号=:编号"_qs, item);
  QVariantMap p = item;
  p.insert(u"计提基数"_qs, base.toVariant());
  p.insert(u"计提后欠费"_qs, left.arrears.toVariant());
  p.insert(u"计提后滞纳金"_qs, left.lateFee.toVariant());
  db.exec(u"insert into 滞纳金计提记录 (欠费编号,计提基数,计提后欠费,计提后滞纳金) "
          "values (:编号,:计提基数,:计提后欠费,:计提后滞纳金)"_qs,
          p);
}

}  // namespace hc
