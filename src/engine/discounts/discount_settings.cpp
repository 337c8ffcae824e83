#include "engine/discounts/discount_settings.h"

#include "engine/discounts/discount_ratio.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"

namespace hc {

ResultTable discountSettingRows(Database& db) {
  return db.select(u"select 客户类型,优惠比率,截止日期 from 优惠设置 order by 客户类型,截止日期"_qs);
}

QString addDiscountSetting(Database& db, const DiscountSettingInput& input) {
  if (input.customerType.trimmed().isEmpty()) return u"请选择客户类型"_qs;
  const std::optional<Money> ratio = Money::parse(input.ratioText);
  if (!ratio || !isDiscountRatio(*ratio)) return discountRatioRefusal(u"优惠比率"_qs);
  if (!input.cutoff.isValid()) return u"请选择截止日期"_qs;
  db.exec(u"insert into 优惠设置 (客户类型,优惠比率,截止日期) values (:客户类型,:优惠比率,:截止日期)"_qs,
          {{u"客户类型"_qs, input.customerType.trimmed()},
           {u"优惠比率"_qs, ratio->toVariant()},
           {u"截止日期"_qs, isoDate(input.cutoff)}});
  return {};
}

void deleteDiscountSetting(Database& db, const QString& customerType, Money ratio, const QString& cutoff) {
  db.exec(u"delete from 优惠设置 where 客户类型=:客户类型 and 优惠比率=:优惠比率 and 截止日期=:截止日期"_qs,
          {{u"客户类型"_qs, customerType}, {u"优惠比率"_qs, ratio.toVariant()}, {u"截止日期"_qs, cutoff}});
}

}  // namespace hc
