#pragma once

#include <QString>

#include "platform/money/money.h"

namespace hc {

class Dialect;

// The calculation-precision mode (计算精度, session value jisuan_jingdu).
enum class PrecisionMode {
  Whole,        // "取整" (also the empty text)
  HalfUp,       // "四舍五入"
  Jiao,         // "角": one decimal
  JiaoFen,      // "角分": two decimals
  Unknown,      // any other text: the two-decimal value is kept
};

PrecisionMode precisionMode(const QString& jisuan_jingdu);

// A fee amount from its exact product by the mode: "取整" drops the fraction
// toward zero, "四舍五入" is sishe_wuru, "角" and "角分" keep one and two
// decimals with halves away from zero, an unknown mode keeps two decimals.
Money jingdu_chuli(const Exact& x, const QString& jisuan_jingdu);
// The same with the session's mode.
Money jingdu_chuli(const Exact& x);

// Decimals kept by amounts recomputed inside the database: 2 for "角分" (and
// an unknown mode), 1 for "角", 0 for "取整" and "四舍五入". There the
// rounding is always halves away from zero, so "取整" rounds rather than
// truncates.
int databaseDecimals(const QString& jisuan_jingdu);

// SQL giving round(a × b) by the mode, in ten-thousandths. a and b are money
// expressions; a bound parameter must be written CAST(:name AS BIGINT).
QString roundedProductSql(const Dialect& dialect, const QString& a, const QString& b, const QString& jisuan_jingdu);

// SQL giving round(a × b × percent / 100) by the mode, in ten-thousandths,
// halves away from zero. Exact, and within 64 bits while a × b stays below
// 9×10^9 units and the percentage below 1000 (a bare product of three
// ten-thousandths values overflows for one large building). Integer
// arithmetic only, so both engines agree.
QString roundedPercentOfProductSql(const QString& a, const QString& b, const QString& percent,
                                   const QString& jisuan_jingdu);

// SQL giving a × b × percent / 100 by the mode exactly as jingdu_chuli rounds
// it ("取整" cuts the fraction off, "四舍五入" is sishe_wuru), in
// ten-thousandths; the same limits as roundedPercentOfProductSql.
QString percentOfProductByModeSql(const QString& a, const QString& b, const QString& percent,
                                  const QString& jisuan_jingdu);

// SQL giving jingdu_chuli(a × b) in ten-thousandths, exactly as the C++ rule
// (heatingFee) rounds it; the limits of percentOfProductByModeSql.
QString productByModeSql(const QString& a, const QString& b, const QString& jisuan_jingdu);

// A money parameter in an expression of parameters only (PostgreSQL cannot
// infer its type there).
QString moneyParameter(const QString& name);

}  // namespace hc
