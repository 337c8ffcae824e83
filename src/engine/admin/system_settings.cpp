/*
 * Saves the pages of the settings window. Each save function reads all its typed fields through
 * SettingsFields first and returns the first refusal before anything is written. It then fills one
 * SettingsWrite, and commitSettings applies it in a fixed order. First come the 收费其他设置 columns and
 * other tables, under the settings lock after the stored-right check. Then come the sz.ini keys,
 * and last the session values. The session and database lambdas capture the save function's locals
 * by reference and run inside commitSettings, before those locals go out of scope.
 */
#include "engine/admin/system_settings.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <utility>

#include "engine/access/stored_rights.h"
#include "engine/admin/settings_fields.h"
#include "engine/charging/late_fees.h"
#include "engine/core/data_folder.h"
#include "engine/core/session.h"
#include "engine/core/yes_no.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"
#include "platform/ini/ini_file.h"

namespace hc {
namespace {

// Returned when opening fees are on, the mode is unified price, and the parsed price is zero.
const QString kUnifiedPriceZero =
    u"保存失败！！您的选择为收取开户费，并且为统一单价模式，但开户费单价设置为0，请重新设置开户费统一单价"_qs;

// What one save writes where; each part may be empty.
struct SettingsWrite {
  QVariantMap chargingColumns;                     // columns of 收费其他设置
  // Runs inside the same locked write as the charging row, after it.
  std::function<void(Database&)> moreDatabase;     // other tables, in the same transaction
  // Each pair is a section name and the value stored under that section's 类型 key.
  QList<std::pair<QString, QString>> ini;          // sz.ini sections (key 类型)
  // Runs only once every database and ini part has been written.
  std::function<void(Session&)> session;
};

// Writes the columns over the one row of 收费其他设置, adding the row when the
// table is empty. The column names are this file's own, never typed input.
void writeChargingRow(Database& db, const QVariantMap& columns) {
  // Builds the "col=:col" pairs for the update and the name and parameter lists for the insert
  // from the same keys, so both lists keep the map's order.
  QStringList sets, names, params;
  for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
    sets.append(it.key() + u"=:"_qs + it.key());
    names.append(it.key());
    params.append(u":"_qs + it.key());
  }
  // Any updated row means the row exists. Only an empty table falls through to the insert; for
  // example, the first save updates 0 rows and then inserts one.
  if (db.exec(u"update 收费其他设置 set "_qs + sets.join(u','), columns) > 0) return;
  db.exec(u"insert into 收费其他设置 ("_qs + names.join(u',') + u") values ("_qs + params.join(u',') + u")"_qs,
          columns);
}

// No formula: no row, so no late fees anywhere. Otherwise exactly one row.
void writeLateFeeFormula(Database& db, const QString& formula, Money percent) {
  // Cleared first every time, so after a save the table holds at most one row.
  db.exec(u"delete from 滞纳金公式"_qs);
  if (formula.isEmpty()) return;
  db.exec(u"insert into 滞纳金公式 (公式类型, 百分比) values (:公式类型, :百分比)"_qs,
          {{u"公式类型"_qs, formula}, {u"百分比"_qs, percent.toVariant()}});
}

bool writeSzIni(const QString& path, const QList<std::pair<QString, QString>>& values, QString* error) {
  IniFile ini(path);
  // A load failure returns before any key is set, so the file is left untouched.
  if (!ini.load(error)) return false;
  for (const auto& [section, value] : values) ini.setValue(section, u"类型"_qs, value);
  createPrivateFile(path);  // saving keeps the mode
  return ini.save(error);
}

// The database part commits first; sz.ini follows; the session changes only
// when both are written.
SettingsSaved commitSettings(Database* db, const QString& szIniPath, const SettingsWrite& w, Session& s) {
  // savePrintMode passes a null database and only ini values, so this stays false and the pointer
  // is never dereferenced.
  const bool toDatabase = !w.chargingColumns.isEmpty() || w.moreDatabase;
  if (toDatabase) {
    const QString refused = writeUnderLock(*db, LockKey::Settings, [&] {
      // The right is read inside the locked write, against the stored 登陆 at that moment. A
      // non-empty return comes back as `refused` and stops the save before sz.ini and the session.
      if (auto noRight = storedRightRefusal(*db, s.yonghuming, kSettingsRightColumn, kSettingsRightPosition))
        return *noRight;
      if (!w.chargingColumns.isEmpty()) writeChargingRow(*db, w.chargingColumns);
      if (w.moreDatabase) w.moreDatabase(*db);
      return QString();
    });
    if (!refused.isEmpty()) return {refused, {}};
  }
  if (!w.ini.isEmpty()) {
    QString error;
    if (!writeSzIni(szIniPath, w.ini, &error)) {
      // The prefix tells the clerk the database part is already stored. For example,
      // saveDisplaySettings can store the conversion formula yet fail on the icon mode, while
      // savePrintMode gets no prefix.
      const QString saved = toDatabase ? u"数据库中的设置已保存，但"_qs : QString();
      return {{}, saved + u"本机设置无法写入 sz.ini，本机设置未改变：%1"_qs.arg(error)};
    }
  }
  // Skipped after any refusal or ini error, so the session keeps its former values.
  if (w.session) w.session(s);
  return {};
}

}  // namespace

SettingsSaved saveGeneralSettings(Database& db, const QString& szIniPath, const GeneralSettingsInput& in, Session& s) {
  SettingsFields fields;
  const bool byPercent = in.stopFeeMode == StopFeeMode::Percent;
  // Only the amount for the chosen stop fee mode is read, and the other is saved as 0, so a bad
  // value in the unused field is never refused.
  const Money rate = byPercent ? fields.amount(in.stopFeeRate, u"停供费比率"_qs, EmptyText::IsZero) : Money();
  const Money fixed = byPercent ? Money() : fields.amount(in.stopFeeAmount, u"停供费金额"_qs, EmptyText::IsZero);
  // Unlike the stop fee fields, an empty ratio is refused rather than read as 0.
  const Money ratio = fields.amount(in.areaRatio, u"建筑和供热面积换算比例"_qs, EmptyText::Refused);
  QString formula;
  Money percent;
  // With LateFeeChoice::None the formula stays empty and the percent 0, so writeLateFeeFormula
  // leaves 滞纳金公式 empty.
  if (in.lateFee == LateFeeChoice::AnnualPercent) {
    formula = late_fee_formulas::kAnnualPercent;
    percent = fields.amount(in.annualPercent, u"滞纳金百分比"_qs, EmptyText::Refused);
  } else if (in.lateFee == LateFeeChoice::DaysTimesPercent) {
    formula = late_fee_formulas::kDaysTimesPercent;
    percent = fields.amount(in.daysPercent, u"滞纳金百分比"_qs, EmptyText::Refused);
  }
  // For example, with the ratio "abc" and the percent "-1", only the ratio's refusal comes back,
  // because it was read first.
  if (!fields.refusal().isEmpty()) return {fields.refusal(), {}};

  SettingsWrite w;
  w.chargingColumns = {{u"停供费"_qs, yesNo(in.stopFee)},
                       {u"停供费比率"_qs, rate.toVariant()},
                       {u"停供费金额"_qs, fixed.toVariant()},
                       {u"建筑换算供热比例"_qs, ratio.toVariant()},
                       {u"连续停供提醒"_qs, yesNo(in.warnTwoYearsStopped)}};
  // Captures formula and percent by reference, which works because commitSettings calls it before
  // this function returns.
  w.moreDatabase = [&](Database& d) { writeLateFeeFormula(d, formula, percent); };
  w.ini = {{u"程序全称"_qs, in.programName}};
  w.session = [&](Session& t) {
    t.tinggongfei = yesNo(in.stopFee);
    t.tinggongfei_bilv = rate;
    t.tinggongfei_jine = fixed;
    t.huansuan_bili = ratio;
    t.lianxu_tinggong_tixing = yesNo(in.warnTwoYearsStopped);
    t.chengxu_quancheng = in.programName;
    t.zhinajin_gongshi = formula;
    t.zhinajin_baifenbi = percent;
  };
  return commitSettings(&db, szIniPath, w, s);
}

SettingsSaved saveReceiptStyle(Database& db, const QString& style, Session& s) {
  SettingsWrite w;
  w.chargingColumns = {{u"收据样式"_qs, style}};
  w.session = [&](Session& t) { t.shouju_yangshi = style; };
  // The ini path stays empty, which is fine because w.ini is empty and sz.ini is never opened.
  return commitSettings(&db, {}, w, s);
}

SettingsSaved savePrintMode(const QString& szIniPath, const QString& mode, Session& s) {
  SettingsWrite w;
  w.ini = {{u"打印模式"_qs, mode}};
  w.session = [&](Session& t) { t.dayin_moshi = mode; };
  // No database is touched, so no stored right is checked; that check runs only inside the
  // database write.
  return commitSettings(nullptr, szIniPath, w, s);
}

SettingsSaved saveDisplaySettings(Database& db, const QString& szIniPath, const DisplaySettingsInput& in, Session& s) {
  const QString units = yesNo(in.treeShowsUnits);
  // The radio choices are stored as the words the session and 收费其他设置 hold, not as flags.
  const QString icons = in.newIcons ? u"图标模式一"_qs : u"默认模式"_qs;
  const QString formula = in.multiplyByRatio ? u"乘"_qs : u"除"_qs;
  SettingsWrite w;
  w.chargingColumns = {{u"换算比例公式"_qs, formula}};
  w.ini = {{u"显示单元"_qs, units}, {u"图标模式"_qs, icons}};
  w.session = [&](Session& t) {
    t.xianshi_danyuan = units;
    t.tubiao_moshi = icons;
    t.huansuan_gongshi = formula;
  };
  return commitSettings(&db, szIniPath, w, s);
}

SettingsSaved saveChargingSettings(Database& db, const ChargingSettingsInput& in, Session& s) {
  SettingsFields fields;
  Money price, fixed;
  // In the per-customer-type mode neither field is read, so both the price and the fixed amount
  // are saved as 0.
  if (in.openingFeeMode == OpeningFeeMode::UnifiedPrice) {
    price = fields.amount(in.openingFeePrice, u"开户费单价"_qs, EmptyText::IsZero);
  } else if (in.openingFeeMode == OpeningFeeMode::UnifiedFixedAmount) {
    fixed = fields.amount(in.openingFeeFixed, u"开户费固定金额"_qs, EmptyText::IsZero);
  }
  const Money withdrawal = fields.amount(in.withdrawalRate, u"撤网费比率"_qs, EmptyText::IsZero);
  const Money occupancy = fields.amount(in.occupancyRate, u"占网费比率"_qs, EmptyText::IsZero);
  // The zero-price check below runs only when every field parsed, so a price that is not a number
  // is refused as such first.
  if (!fields.refusal().isEmpty()) return {fields.refusal(), {}};
  // "0", "0.00" and an empty field are all a price of nothing.
  if (in.openingFee && in.openingFeeMode == OpeningFeeMode::UnifiedPrice && price.isZero())
    return {kUnifiedPriceZero, {}};

  const QString payment = in.multiplePaymentMethods ? u"多种"_qs : u"单一"_qs;
  // Per-type pricing is stored as its own yes/no column beside the price columns, not as a mode
  // value.
  const QString perType = yesNo(in.openingFeeMode == OpeningFeeMode::PricePerCustomerType);
  SettingsWrite w;
  w.chargingColumns = {{u"收款方式"_qs, payment},
                       {u"开户费"_qs, yesNo(in.openingFee)},
                       {u"开户费价格"_qs, price.toVariant()},
                       {u"开户费固定金额"_qs, fixed.toVariant()},
                       {u"开户费不同客户类型单价"_qs, perType},
                       {u"撤网费"_qs, yesNo(in.withdrawalFee)},
                       {u"撤网费比率"_qs, withdrawal.toVariant()},
                       {u"占用费"_qs, yesNo(in.occupancyFee)},
                       {u"占用费比率"_qs, occupancy.toVariant()},
                       {u"计算精度"_qs, in.rounding}};
  w.session = [&](Session& t) {
    t.shoukuan_fangshi = payment;
    t.kaihufei = yesNo(in.openingFee);
    t.kaihufei_jiage = price;
    t.kaihufei_guding = fixed;
    t.kaihufei_leixing_danjia = perType;
    t.chewangfei = yesNo(in.withdrawalFee);
    t.chewangfei_bilv = withdrawal;
    t.zhanyongfei = yesNo(in.occupancyFee);
    t.zhanyongfei_bilv = occupancy;
    t.jisuan_jingdu = in.rounding;
  };
  return commitSettings(&db, {}, w, s);
}

SettingsSaved saveAfterChargeReport(Database& db, bool offerChoice, Session& s) {
  SettingsWrite w;
  w.chargingColumns = {{u"收费后报表选择"_qs, yesNo(offerChoice)}};
  // Only one column and one session value change, so a failure leaves the former choice in both.
  w.session = [&](Session& t) { t.shoufeihou_baobiao = yesNo(offerChoice); };
  return commitSettings(&db, {}, w, s);
}

}  // namespace hc
