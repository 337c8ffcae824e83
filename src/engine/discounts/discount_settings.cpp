/*
 * Keeps the 优惠设置 rows: a listing sorted by customer type and then cutoff, plus an add and a
 * delete. Each write checks the stored right inside its transaction before it runs its statement.
 * A refusal comes back as text, and an empty text means the write was committed.
 */
#include "engine/discounts/discount_settings.h"

#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "engine/discounts/discount_ratio.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/db/transaction.h"

namespace hc {

ResultTable discountSettingRows(Database& db) {
  return db.select(u"select 客户类型,优惠比率,截止日期 from 优惠设置 order by 客户类型,截止日期"_qs);
}

namespace {

// Turns the stored right check into plain text: the refusal when there is one, otherwise an empty
// string, so callers only test isEmpty.
QString discountSettingsRightRefusal(Database& db, const Session& session) {
  return storedRightRefusal(db, session.yonghuming, kDiscountSettingsRightColumn, kDiscountSettingsRightPosition)
      .value_or(QString());
}

}  // namespace

QString addDiscountSetting(Database& db, const DiscountSettingInput& input, const Session& session) {
  // The input is checked in order (type, ratio, cutoff) before any transaction opens, and the
  // first failure is returned.
  if (input.customerType.trimmed().isEmpty()) return u"请选择客户类型"_qs;
  const std::optional<Money> ratio = Money::parse(input.ratioText);
  if (!ratio || !isDiscountRatio(*ratio)) return discountRatioRefusal(u"优惠比率"_qs);
  if (!input.cutoff.isValid()) return u"请选择截止日期"_qs;
  Transaction transaction(db);
  // Returning the refusal here skips the commit, so nothing is written.
  if (QString noRight = discountSettingsRightRefusal(db, session); !noRight.isEmpty()) return noRight;
  // The type is stored trimmed, so " A " and "A" become the same row; the cutoff is stored as ISO
  // date text.
  db.exec(u"insert into 优惠设置 (客户类型,优惠比率,截止日期) values (:客户类型,:优惠比率,:截止日期)"_qs,
          {{u"客户类型"_qs, input.customerType.trimmed()},
           {u"优惠比率"_qs, ratio->toVariant()},
           {u"截止日期"_qs, isoDate(input.cutoff)}});
  transaction.commit();
  return {};
}

QString deleteDiscountSetting(Database& db, const QString& customerType, Money ratio, const QString& cutoff,
                              const Session& session) {
  Transaction transaction(db);
  if (QString noRight = discountSettingsRightRefusal(db, session); !noRight.isEmpty()) return noRight;
  // Matches all three values exactly as given: the type is not trimmed here, so it must be passed
  // as stored.
  db.exec(u"delete from 优惠设置 where 客户类型=:客户类型 and 优惠比率=:优惠比率 and 截止日期=:截止日期"_qs,
          {{u"客户类型"_qs, customerType}, {u"优惠比率"_qs, ratio.toVariant()}, {u"截止日期"_qs, cutoff}});
  transaction.commit();
  return {};
}

}  // namespace hc
