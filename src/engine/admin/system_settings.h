#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// Saving the pages of the system settings window. Each page's values come as
// typed; a save reads and checks all of them before it writes anything, writes
// the database part (收费其他设置, 滞纳金公式) in one transaction, then the
// workstation's part in sz.ini, and only then sets the session values, so the
// new settings apply at once without a new log-in.

// 系统设置: the right every save of the company's settings needs.
constexpr int kSettingsRightColumn = 4;
constexpr int kSettingsRightPosition = 3;

// How a save ended. A refusal names the field to correct and nothing was
// written. An ini error means the database part is committed but sz.ini could
// not be written; the session is then left as it was. A database failure is
// thrown as DbError, with nothing written and the session untouched.
struct SettingsSaved {
  QString refusal;
  QString iniError;
  bool ok() const { return refusal.isEmpty() && iniError.isEmpty(); }
};

enum class StopFeeMode { Percent, FixedAmount };                  // rb8 按百分比, rb9 固定金额
enum class LateFeeChoice { None, AnnualPercent, DaysTimesPercent };  // rb1, rb2, rb3

// The first page: program name, stop fee, building-area ratio, late fees and
// the two-years-stopped check (Button5).
struct GeneralSettingsInput {
  QString programName;                       // Edit4 → sz.ini 程序全称
  bool stopFee = false;                      // CheckBox3 停供费
  StopFeeMode stopFeeMode = StopFeeMode::Percent;
  QString stopFeeRate = QStringLiteral("20");    // Edit3, per cent
  QString stopFeeAmount = QStringLiteral("20");  // Edit9, yuan
  QString areaRatio = QStringLiteral("1.33");    // Edit8 建筑换算供热比例
  LateFeeChoice lateFee = LateFeeChoice::None;
  QString annualPercent = QStringLiteral("3");     // Edit6
  QString daysPercent = QStringLiteral("0.05");    // Edit7
  bool warnTwoYearsStopped = false;                // CheckBox5 连续停供提醒
};
SettingsSaved saveGeneralSettings(Database& db, const QString& szIniPath, const GeneralSettingsInput& input,
                                  Session& s);

// The receipt style (Button2): "样式一", "样式二" or "样式三".
SettingsSaved saveReceiptStyle(Database& db, const QString& style, Session& s);

// The print mode of this workstation (Button7): "不打印", "打印预览" or "直接打印".
SettingsSaved savePrintMode(const QString& szIniPath, const QString& mode, Session& s);

// The third page (Button3): units in the area tree and the icon set (sz.ini),
// and the direction of the area conversion (收费其他设置).
struct DisplaySettingsInput {
  bool treeShowsUnits = false;       // rb10 (else rb11)
  bool newIcons = false;             // rbtbms2 图标模式一 (else rbtbms1 默认模式)
  bool multiplyByRatio = false;      // rb19 乘 (else rb18 除)
};
SettingsSaved saveDisplaySettings(Database& db, const QString& szIniPath, const DisplaySettingsInput& input,
                                  Session& s);

enum class OpeningFeeMode { UnifiedPrice, UnifiedFixedAmount, PricePerCustomerType };  // rb16, rb17, rb20

// The fourth page (Button11): which fees are charged and how, the rounding
// mode and the payment methods.
struct ChargingSettingsInput {
  bool multiplePaymentMethods = false;  // rbskfs2 (else rbskfs1)
  bool openingFee = false;              // CheckBox1 开户费
  OpeningFeeMode openingFeeMode = OpeningFeeMode::UnifiedPrice;
  QString openingFeePrice = QStringLiteral("30");   // Edit1, yuan per square metre
  QString openingFeeFixed = QStringLiteral("20");   // Edit10, yuan
  bool withdrawalFee = false;                       // CheckBox2 撤网费
  QString withdrawalRate = QStringLiteral("20");    // Edit2, per cent
  bool occupancyFee = false;                        // CheckBox4 占网费 (stored as 占用费)
  QString occupancyRate = QStringLiteral("20");     // Edit5, per cent
  QString rounding = QStringLiteral("取整");        // "取整", "角分", "角" or "四舍五入"
};
SettingsSaved saveChargingSettings(Database& db, const ChargingSettingsInput& input, Session& s);

// The fifth page (Button8): whether the printout choice follows a payment.
SettingsSaved saveAfterChargeReport(Database& db, bool offerChoice, Session& s);

}  // namespace hc
