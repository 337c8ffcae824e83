#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/result_table.h"

namespace hc {

class Database;

// The filter panel of the current year's customer list. Empty texts are not
// used; "part" fields match anywhere in the column, a quote, % or _ as typed.
struct CustomerListFilter {
  QString region;        // 客户地区, exact
  QString district;      // 小区名称, exact
  QString building;      // 大楼名称, exact
  QString name;          // 客户姓名, part
  QString telephone;     // 联系电话, part
  QString mobile;        // 手机号码, part
  QString customerType;  // 客户类型, exact
  QString address;       // 联系地址, part
  QString cardNumber;    // 手工编码 (缴费卡号), exact
  bool discounted = false;  // 优惠金额<>0
  bool reduced = false;     // 减免金额<>0
  bool newAccount = false;  // 新开户 = 是
  QString status;           // an item of currentStatusItems(); any other text adds nothing
};

// The filter panel of the archive tab: the same fields without card number and
// new accounts, and the charge year when `byYear`.
struct HistoryListFilter {
  bool byYear = false;
  QString year;
  QString region, district, building, name, telephone, mobile, customerType, address;
  bool discounted = false;
  bool reduced = false;
  QString status;  // an item of historyStatusItems()
};

// The 43 columns of the current-year list, in their order; also the columns of its export.
const QStringList& customerListColumns();

// The items of the two status boxes.
QStringList currentStatusItems();
QStringList historyStatusItems();
// Whether the grid shows its 是否欠费 column under a status item: not when the
// item filters on arrears or payments already.
bool statusShowsOwingColumn(const QString& item);

// Whether an operator's area scope (登陆.权限) limits him to one heating station.
bool scopedToOneRegion(const QString& scope);

// The current year's customers that pass the filter, in area order. An operator
// scoped to one station finds only that station's customers, whatever the filter says.
ResultTable searchCurrentCustomers(Database& db, const CustomerListFilter& filter, const QString& scope);

// Rows of the archive (every column of 历史客户资料) that pass the filter, in area order.
ResultTable searchHistoryCustomers(Database& db, const HistoryListFilter& filter);

// "查询结果：共有N条记录符合条件"
QString searchCountText(int rows);

// The addresses held by more than one current customer: one line for each row
// beyond the first of its address.
QStringList duplicateAddresses(Database& db);

}  // namespace hc
