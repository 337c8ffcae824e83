#pragma once

#include <QString>
#include <QStringList>

namespace hc {

class Database;

// Customers in use whose charges do not add up for `year`: heating fee + opening
// fee + late fee + opening-fee late fee - the year's open items - the year's
// payments - discount - reduction - opening-fee reduction - the year's item
// adjustments (prepayment offsets, the card import's; item_adjustments.h),
// items, payments and adjustments counted for 供暖年费 and 开户费 only,
// differs from zero by more than one yuan. A customer without items, payments
// or adjustments of the year counts them as 0. Addresses in address order.

// The archived customers of `year` (历史客户资料) that are in use.
QStringList unbalancedArchivedCustomers(Database& db, const QString& year);

// The current customers (客户资料) in use among `addresses`, checked against the
// items and payments of `year`; empty lines are skipped.
QStringList unbalancedListedCustomers(Database& db, const QString& year, const QStringList& addresses);

}  // namespace hc
