/*
 * Holds the shared steps for adding, changing and importing customer types. These are the price
 * checks for typed or workbook text, the stored-right check, and the statements that insert or
 * overwrite a type row. One more statement reprices every customer row that copies a type's
 * prices. In the callers shown, the database steps run inside writeUnderLock after
 * customerTypeRightRefusal.
 */
#include "engine/masterdata/customer_type_writes.h"

#include <QStringList>
#include <QVariantMap>

#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "engine/customers/fee_rounding.h"
#include "platform/db/database.h"
#include "platform/money/rounded_parse.h"

namespace hc {
namespace {

// One price as typed or read; `required` prices may not be left empty. A price
// read from a workbook is rounded half away from zero to four decimals, and
// what was rounded is added to `rounded`.
QString readPrice(const QString& label, const QString& text, bool required, PriceSource source, Money* price,
                  QStringList* rounded) {
  const QString typed = text.trimmed();
  // An empty optional price is stored as the default Money and is not refused.
  if (typed.isEmpty()) {
    *price = Money();
    return required ? u"请输入"_qs + label : QString();
  }
  // Preset so that a failed parse that leaves the fault untouched still gets the "not a valid
  // amount" message.
  MoneyTextFault fault = MoneyTextFault::NotANumber;
  bool dropped = false;
  // Money::parse reports TooManyDecimals for typed text. parseRoundedHalfAway instead rounds to
  // four decimals and sets dropped when digits were cut.
  const std::optional<Money> parsed =
      source == PriceSource::Workbook ? parseRoundedHalfAway(typed, &dropped, &fault) : Money::parse(typed, &fault);
  if (!parsed && fault == MoneyTextFault::TooManyDecimals) return label + u"最多保留4位小数"_qs;
  if (!parsed) return u"%1“%2”不是有效的金额"_qs.arg(label, typed);
  // -0.00001 rounds to 0 but was read as negative all the same.
  if (*parsed < Money() || (dropped && typed.startsWith(u'-'))) return label + u"不能是负数"_qs;
  *price = *parsed;
  // A workbook cell "1.00005" rounds half away from zero to 1.0001 and adds a line naming the
  // label, the text and the rounded value.
  if (dropped) rounded->append(u"%1 %2 → %3"_qs.arg(label, typed, parsed->toString()));
  return {};
}

QVariantMap rowParameters(const CustomerType& type) {
  return {{u"客户类型"_qs, type.name},
          {u"热费标准"_qs, type.heatingStandard.toVariant()},
          {u"开户费单价"_qs, type.openingFeePrice.toVariant()},
          {u"物业费标准"_qs, type.propertyFeePrice.toVariant()}};
}

}  // namespace

CheckedCustomerType checkCustomerTypePrices(const CustomerTypeInput& input, PriceSource source) {
  CheckedCustomerType out;
  // The trimmed name is not checked here; callers refuse an empty name themselves.
  out.type.name = input.name.trimmed();
  // The initializer list calls all three readPrice before the loop starts. Every price is parsed
  // and every rounding is noted, even when an earlier one is refused.
  for (const QString& refusal : {
           readPrice(u"热费标准"_qs, input.heatingStandard, true, source, &out.type.heatingStandard, &out.rounded),
           readPrice(u"开户费单价"_qs, input.openingFeePrice, false, source, &out.type.openingFeePrice, &out.rounded),
           readPrice(u"物业费单价"_qs, input.propertyFeePrice, false, source, &out.type.propertyFeePrice,
                     &out.rounded),
       }) {
    // Only the first refusal in the order heating, opening, property is kept.
    if (!refusal.isEmpty()) {
      out.refusal = refusal;
      break;
    }
  }
  return out;
}

QString customerTypeRightRefusal(Database& db, const Session& session) {
  return storedRightRefusal(db, session.yonghuming, kCustomerTypeRightColumn, kCustomerTypeRightPosition)
      .value_or(QString());
}

bool customerTypeExists(Database& db, const QString& name) {
  // The name must match exactly; callers pass the trimmed name.
  return db.scalar(u"select count(*) from 客户类型 where 客户类型=:客户类型"_qs, {{u"客户类型"_qs, name}}).toLongLong() > 0;
}

QString duplicateCustomerTypeMessage(const QString& name) {
  return u"已有名为“%1”的客户类型，客户类型不能重复"_qs.arg(name);
}

void insertCustomerType(Database& db, const CustomerType& type) {
  db.exec(u"insert into 客户类型 (客户类型,热费标准,开户费单价,物业费标准) "
          "values (:客户类型,:热费标准,:开户费单价,:物业费标准)"_qs,
          rowParameters(type));
}

void updateCustomerTypeRow(Database& db, const QString& currentName, const CustomerType& type) {
  QVariantMap params = rowParameters(type);
  // The old name is its own parameter, so the where clause still finds the row when 客户类型 changes.
  params.insert(u"原客户类型"_qs, currentName);
  db.exec(u"update 客户类型 set 客户类型=:客户类型,热费标准=:热费标准,开户费单价=:开户费单价,物业费标准=:物业费标准 "
          "where 客户类型=:原客户类型"_qs,
          params);
}

void repriceCustomersOfType(Database& db, const QString& currentName, const CustomerType& type,
                            const Session& session) {
  // The session's precision mode decides how the SQL rounds each area × price product.
  const QString& mode = session.jisuan_jingdu;
  const Dialect& dialect = db.dialect();
  const QString area = u"供热面积"_qs;
  const QString standard = moneyParameter(u"供热标准"_qs);
  // The state text 使用 goes in as a parameter, like the other state texts below.
  QVariantMap params{{u"客户类型"_qs, currentName},
                     {u"供热标准"_qs, type.heatingStandard.toVariant()},
                     {u"物业费单价"_qs, type.propertyFeePrice.toVariant()},
                     {u"使用"_qs, u"使用"_qs}};
  // The new values are written as parameters, never read back from the row,
  // so the order of the assignments does not matter.
  QStringList sets{
      u"供热标准=:供热标准"_qs,
      u"热费金额=CASE WHEN 当前状态=:使用 THEN %1 ELSE 热费金额 END"_qs.arg(
          roundedProductSql(dialect, area, standard, mode)),
      u"物业费单价=:物业费单价"_qs,
      u"物业费总额=%1"_qs.arg(roundedProductSql(dialect, area, moneyParameter(u"物业费单价"_qs), mode)),
  };
  // A fixed stop-heating fee replaces the ratio and does not follow the standard.
  if (!session.tinggongfei_bilv.isZero() && session.tinggongfei_jine.isZero()) {
    sets.append(u"应收停供费=CASE WHEN 当前状态=:停供 THEN %1 ELSE 应收停供费 END"_qs.arg(
        roundedPercentOfProductSql(area, standard, moneyParameter(u"停供费比率"_qs), mode)));
    params.insert(u"停供"_qs, u"停供"_qs);
    params.insert(u"停供费比率"_qs, session.tinggongfei_bilv.toVariant());
  }
  // With a zero occupation ratio the existing 应收占网费 amounts are left untouched.
  if (!session.zhanyongfei_bilv.isZero()) {
    sets.append(u"应收占网费=CASE WHEN 当前状态=:占用 THEN %1 ELSE 应收占网费 END"_qs.arg(
        roundedPercentOfProductSql(area, standard, moneyParameter(u"占用费比率"_qs), mode)));
    params.insert(u"占用"_qs, u"占用"_qs);
    params.insert(u"占用费比率"_qs, session.zhanyongfei_bilv.toVariant());
  }
  // The opening fee follows area × opening price only when the session's flag is "是", and then
  // only for rows whose 新开户 is "是".
  if (session.kaihufei_leixing_danjia == u"是") {
    sets.append(u"开户费=CASE WHEN 新开户=:新开户 THEN %1 ELSE 开户费 END"_qs.arg(
        roundedProductSql(dialect, area, moneyParameter(u"开户费单价"_qs), mode)));
    params.insert(u"新开户"_qs, u"是"_qs);
    params.insert(u"开户费单价"_qs, type.openingFeePrice.toVariant());
  }
  // Renaming in the same statement keeps the where clause on the old name, so each customer is
  // repriced and renamed together.
  if (type.name != currentName) {
    sets.append(u"客户类型=:新客户类型"_qs);
    params.insert(u"新客户类型"_qs, type.name);
  }
  // A single statement covers every customer row of the type, whatever its state. Only the amounts
  // guarded above depend on 当前状态.
  db.exec(u"update 客户资料 set "_qs + sets.join(u',') + u" where 客户类型=:客户类型"_qs, params);
}

}  // namespace hc
