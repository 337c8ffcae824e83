#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "engine/customers/fee_items.h"
#include "platform/money/money.h"

namespace hc {

class Database;
struct Session;

// One customer as the entry windows show it. Amount columns are kept as the
// typed texts; they are read strictly (Money::parse) only when saving, so a
// text that is not a number is refused by name instead of becoming 0.
struct CustomerRecord {
  qint64 id = 0;        // Id of 客户资料; 0 for a customer not yet saved
  QString year;         // 年度 of an archived row (历史客户资料); empty for the current year
  QString type;         // 客户类型
  QString region;       // 客户地区
  QString district;     // 小区名称
  QString building;     // 大楼名称
  QString unit;         // 单元
  QString floor;        // 楼层
  QString room;         // 房间号
  QString name;         // 客户姓名
  QString phone;        // 联系电话
  QString mobile;       // 手机号码
  QString address;      // 联系地址, the customer key
  QString buildingArea; // 建筑面积
  QString ratio;        // 建筑换算供热比例
  QString area;         // 供热面积
  QString standard;     // 供热标准
  QString heatingFee;   // 热费金额
  QString status;       // 当前状态
  QString idCard;       // 身份证号
  QString cardNumber;   // 手工编码 (缴费卡号)
  QString company;      // 客户单位
  QString review;       // 其他信息 (名称审核)
  QString remark;       // 备用1
  QString propertyPrice;  // 物业费单价 (current year only)
  QString propertyTotal;  // 物业费总额 (current year only)

  // Read from the row, not edited: what the option boxes open with.
  QString newAccount;   // 新开户
  Money openingFee;     // 开户费
  Money stopFee;        // 应收停供费
  Money withdrawalFee;  // 应收撤网费
  Money occupancyFee;   // 应收占网费
};

// The statuses the customer window offers; the historic window has no "仅开户".
QStringList customerStatuses();
QStringList historicCustomerStatuses();

// Operators with this name keep the privileges the system has always given
// the administrator (type and name changes); one place so it can become a right.
bool hasAdministratorPrivilege(const Session& session);

// A new current-year customer: the session's conversion ratio, the default
// heating standard (first row of 供热标准), 0 for the other amounts.
CustomerRecord newCustomerRecord(Database& db, const Session& session);
// The customer of 客户资料 with this Id; nullopt when it is gone.
std::optional<CustomerRecord> loadCustomerRecord(Database& db, qint64 id);
// The customer of 客户资料 with this address; nullopt when there is none.
std::optional<CustomerRecord> findCustomerByAddress(Database& db, const QString& address);
// The archived row of 历史客户资料 of this address and year.
std::optional<CustomerRecord> loadArchivedRecord(Database& db, const QString& address, const QString& year);

// The units (单元名称) of a building, for the pick list.
QStringList unitNames(Database& db, const QString& station, const QString& district, const QString& building);

// ---- derived values, as the clerk types ----

// 热费金额 for a status: jingdu_chuli(area × standard) for "使用", 0 otherwise.
Money heatingFeeForStatus(const QString& status, Money area, Money standard, const FeeSettings& settings);
// The same from the typed texts; nullopt while either text is empty or not a number.
std::optional<QString> heatingFeeText(const QString& area, const QString& standard, const FeeSettings& settings);

// 供热面积 from 建筑面积 and 建筑换算供热比例: divided when the formula
// (huansuan_gongshi) is "除", multiplied otherwise, to four decimals (nearest,
// halves away from zero). A ratio of 0 derives nothing.
std::optional<Money> heatingAreaFromBuilding(Money buildingArea, Money ratio, const QString& huansuan_gongshi);
std::optional<QString> heatingAreaText(const QString& buildingArea, const QString& ratio,
                                       const QString& huansuan_gongshi);

// 物业费总额 from the heating area and the unit price texts.
std::optional<QString> propertyTotalText(const QString& area, const QString& unitPrice, const FeeSettings& settings);

// 联系地址 = district + building + unit [+ floor] + room, without separators.
QString composeAddress(const QString& district, const QString& building, const QString& unit, const QString& floor,
                       const QString& room, bool includeFloor);

// ---- the option boxes ----

struct OptionBox {
  bool visible = false;
  bool checked = false;
  bool enabled = true;
};
// 新开户, 开户费, 停供费, 撤网费, 占用费.
struct OptionBoxes {
  OptionBox newAccount, openingFee, stopHeating, withdrawal, occupancy;
  FeeBoxes ticked() const;
};

enum class EntryMode { Add, Edit };

// The boxes when the window opens on `record`.
OptionBoxes boxesAtOpening(const CustomerRecord& record, EntryMode mode, const Session& session);
// The boxes after the clerk chose `status` (starting from `current`).
OptionBoxes boxesForStatus(OptionBoxes current, const QString& status, const Session& session);
// The paid lock disables type, status and the four fee boxes.
void lockFeeBoxes(OptionBoxes& boxes);

// ---- reading the amounts of a record ----

// The amounts as numbers. `refusal` names the first field whose text is not a
// number; area, standard and heating fee may not be empty, the others read
// an empty text as 0.
struct RecordAmounts {
  QString refusal;
  Money buildingArea, ratio, area, standard, heatingFee, propertyPrice, propertyTotal;
};
RecordAmounts readAmounts(const CustomerRecord& record, bool withPropertyFee);

}  // namespace hc
