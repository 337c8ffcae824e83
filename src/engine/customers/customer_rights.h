#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// Which year's customer rows a write touches, and whether it adds or changes them.
enum class CustomerRowsOf { CurrentYear, ArchivedYear };
enum class CustomerWrite { Entry, Edit };

// The right that guards the write: 当年客户资料修改 (right1 7), 历史客户资料修改
// (8), 当年客户资料录入 (9) or 历史客户资料录入 (10); a delete of a customer row
// is an edit of it.
int customerRightPosition(CustomerRowsOf rows, CustomerWrite write);
constexpr int kCustomerRightColumn = 1;

// The refusal ("操作员 … 没有“当年客户资料修改”的权限") when 登陆 no longer grants
// that right to the session's operator, empty when it does. Asked inside the
// write's transaction.
QString customerRightRefusal(Database& db, const Session& session, CustomerRowsOf rows, CustomerWrite write);

}  // namespace hc
