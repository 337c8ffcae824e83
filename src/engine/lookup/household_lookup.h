#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/money/money.h"

namespace hc {

class Database;

// What a household may see of its own account from outside the counter: no
// telephone, ID number, card number or operator. Reads only.

// One step of the address picker: the distinct values under the parts chosen
// so far, sorted. Parts left empty are not yet chosen.
struct LookupAddressParts {
  QString station;   // 客户地区
  QString district;  // 小区名称
  QString building;  // 大楼名称
  QString unit;      // 单元
};
// The values of the next part after the chosen ones (stations when none is
// chosen, then districts, buildings, units), sorted.
QStringList lookupAddressChoices(Database& db, const LookupAddressParts& chosen);

// The rooms under a complete station/district/building/unit choice: the room
// label (房间号) and the household's key (联系地址), in room order. A building
// without units (no unit choices) leaves the unit empty: its rooms without a
// unit are listed then.
struct LookupRoom {
  QString room;     // 房间号
  QString address;  // 联系地址
};
QList<LookupRoom> lookupRooms(Database& db, const LookupAddressParts& chosen);

struct AccountItem {
  QString year;     // 交费年度
  QString feeName;  // 费用名称
  Money arrears;    // what is still owed, late fee included (as the card shows it)
  Money lateFee;    // the late fee in it, estimated as the card does
};

struct AccountPayment {
  QString date;      // 交费日期, ISO
  Money amount;      // 交费金额
  QString serial;    // 流水号
  QString howPaid;   // 现金 / 银行卡 / 转账 / 汇款 / 支票, joined with "、" when split
  QString year;      // 交费年度
  QString feeName;   // 费用名称
};

struct HouseholdAccount {
  QString maskedName;   // 张* : first character kept, the rest masked
  Money heatingArea;    // 供热面积
  QString currentYear;  // the current 收费年度
  QString deadline;     // its 收费截止日期, ISO date
  QList<AccountItem> currentItems;  // open items of the current year
  QList<AccountItem> earlierItems;  // open items of earlier years
  QList<AccountPayment> payments;   // the last three years' payments, newest first
};

// The account of the household at `address` when `code` is its lookup code;
// nullopt for a wrong code, an address without a code and an unknown address
// alike, with the same work done in each case so the answer takes the same time.
// Payments count as the last three years' when their 交费日期 lies within three
// years before `now` (charge-year labels need not be calendar years).
std::optional<HouseholdAccount> lookupHouseholdAccount(Database& db, const QString& address, const QString& code,
                                                       const QDateTime& now);

// The name as a household sees it: the first character kept, each further one
// "*" (张三 → 张*); an empty name stays empty.
QString maskedCustomerName(const QString& name);

}  // namespace hc
