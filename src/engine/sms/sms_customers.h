#pragma once

#include <QString>

#include "platform/db/result_table.h"

namespace hc {

class Database;

// The customers the composing window lists: all of them, or those found by
// the search kind of its box ("手工编号" exact card number, "客户姓名" and
// "联系地址" containing the text, "区域" exact region); an empty or unknown
// kind lists all. Throws DbError.
ResultTable smsCustomers(Database& db, const QString& kind, const QString& text);

}  // namespace hc
