#pragma once

#include <QString>

namespace hc {

class Database;

// 冲减预收款: each customer's prepaid balance (预收剩余表) pays down one item of
// the new year, the heating fee when there is one, else the first item. A
// balance that covers the item removes it and clears the owing flag once no
// item of the year is left; a smaller one lowers the item and is used up.
// Each offset is kept in 预收冲减记录, so deleting the year can give it back.
// A prepaid customer without an item keeps the balance.
void offsetPrepayments(Database& db, const QString& year);

// Adds the year's offsets back to the prepaid balances and forgets them.
void restorePrepayments(Database& db, const QString& year);

}  // namespace hc
