#pragma once

#include <QDate>
#include <QString>

#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;
struct Session;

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

// 优惠设置 (right1 position 15) guards both writes, as 登陆 holds it.
constexpr int kDiscountSettingsRightColumn = 1;
constexpr int kDiscountSettingsRightPosition = 15;

// Adds a row; returns the refusal (nothing written) or an empty text: a type
// is chosen, the ratio is a number from 0 to 1, the cutoff a date.
QString addDiscountSetting(Database& db, const DiscountSettingInput& input, const Session& session);

// Deletes the row of these values (identical copies go with it: they mean the
// same); returns the refusal or an empty text.
QString deleteDiscountSetting(Database& db, const QString& customerType, Money ratio, const QString& cutoff,
                              const Session& session);

}  // namespace hc
