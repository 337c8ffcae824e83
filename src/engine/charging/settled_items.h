#pragma once

#include <QString>
#include <optional>

#include "platform/money/money.h"

namespace hc {

class Database;
struct DeskItem;

// An item that the recomputed late fee settled (its arrears reached 0 after a
// discount or reduction) goes without a payment row, so no payment carries its
// last reduction, discount and late fee. They are kept here (结清欠费记录),
// one row per customer, year and fee name, for an undo of an earlier payment
// that brings the item back. Inside the caller's transaction.

struct SettledFigures {
  Money reduction;      // 减免金额
  Money discount;       // 优惠金额
  Money discountRatio;  // 优惠比例
  Money lateFee;        // 滞纳金
};

// Keeps the item's figures with `lateFee` as its last late fee, marked with
// the item's last standing payment.
void keepSettledItem(Database& db, const DeskItem& item, Money lateFee);

// The kept figures of the item, when it was settled no earlier than the
// standing payment `serial` (流水号2): a payment after it settled the item
// again, and that payment's figures are the later ones.
std::optional<SettledFigures> settledFigures(Database& db, const QString& address, const QString& year,
                                             const QString& feeName, qint64 serial);

// The item is open again: its figures live on it.
void forgetSettledItem(Database& db, const QString& address, const QString& year, const QString& feeName);

}  // namespace hc
