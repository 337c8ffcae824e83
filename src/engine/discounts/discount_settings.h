#pragma once

#include <QDate>
#include <QString>

#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// 优惠设置: the early-payment discount of a customer type, a ratio that the
// charging window applies to charge dates up to and including the cutoff.

// The rows: 客户类型, 优惠比率, 截止日期, by type and cutoff.
ResultTable discountSettingRows(Database& db);

// A row as the editor (优惠编辑) holds it, the ratio as typed.
struct DiscountSettingInput {
  QString customerType;
  QString ratioText;  // 0.03 means 3 %
  QDate cutoff;
};

// Adds a row; returns the refusal (nothing written) or an empty text: a type
// is chosen, the ratio is a number from 0 to 1, the cutoff a date.
QString addDiscountSetting(Database& db, const DiscountSettingInput& input);

// Deletes the row of these values (identical copies go with it: they mean the same).
void deleteDiscountSetting(Database& db, const QString& customerType, Money ratio, const QString& cutoff);

}  // namespace hc
