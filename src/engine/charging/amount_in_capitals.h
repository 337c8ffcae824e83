#pragma once

#include <QString>

#include <optional>

#include "platform/money/money.h"

namespace hc {

// Shown when an amount does not fit the receipt's capital-digit positions.
inline const QString kCapitalDigitsLimitMessage = QStringLiteral("最大数只可支持到2147483646.99元");

// One capital digit and its position unit for every digit of the amount, from
// the highest down to 分, nothing compressed: 0.5 -> 零元伍角零分. The amount
// is first rounded to 分 (halves away from zero); a negative amount gets "负"
// in front. Beyond 2147483646.99 (in magnitude) there is no value; the caller
// shows kCapitalDigitsLimitMessage.
std::optional<QString> capitalDigits(Money amount);

// The amount in capitals as written on a receipt, zeros compressed:
// 234.5 -> 贰佰叁拾肆圆伍角, 1005 -> 壹仟零伍圆整, 100000000 -> 壹亿圆整.
// Rounded to 分 first (halves away from zero); a negative amount reads with
// "负" in front. As cheques are written: a zero 角 before a 分 reads 零
// (10.05 -> 壹拾圆零伍分), an amount below one yuan starts at 角 or 分
// (0.5 -> 伍角, 0.01 -> 壹分), and nothing at all reads 零圆整.
QString kaiMoney(Money amount);

}  // namespace hc
