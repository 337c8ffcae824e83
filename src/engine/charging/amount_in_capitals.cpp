#include "engine/charging/amount_in_capitals.h"

namespace hc {
namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kNegative = QStringLiteral("负");

QChar capital(QChar digit) { return kDigits.at(digit.digitValue()); }

// The amount rounded to 分, as a count of 分 (never negative) and its sign.
struct Cents {
  qint64 count;
  bool negative;
};

Cents toCents(Money amount) {
  const qint64 raw = amount.rounded(2, RoundMode::HalfAwayFromZero).raw();
  const qint64 perCent = Money::kUnit / 100;
  return {(raw < 0 ? -raw : raw) / perCent, raw < 0};
}

bool anyNonZero(const QString& digits) {
  for (QChar d : digits)
    if (d != u'0') return true;
  return false;
}

// The whole part in capitals, zeros compressed: a run of zeros reads as one
// 零 before the next non-zero digit, and a 万 group that is all zeros writes
// no 万 (100000000 is 壹亿, not 壹亿万).
QString wholeInCapitals(const QString& digits) {
  static const QString kSmallUnits[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
  QString out;
  QChar right = u'0';  // the digit to the right of the current one
  const int n = digits.size();
  for (int i = 1; i <= n; ++i) {
    const QChar d = digits.at(n - i);
    const bool groupStart = i > 1 && i % 4 == 1;  // 万, 亿, 万亿
    const bool yi = i % 8 == 1;
    const QString groupUnit = yi ? QStringLiteral("亿") : QStringLiteral("万");
    // The group's other digits, positions i+1 .. i+3.
    const QString restOfGroup = digits.mid(qMax(0, n - i - 3), qMin(3, n - i));
    if (d != u'0') {
      out.prepend(QString(capital(d)) + kSmallUnits[(i - 1) % 4] + (groupStart ? groupUnit : QString()));
    } else if (groupStart && (yi || anyNonZero(restOfGroup))) {
      // 亿 always stands when higher digits follow; 万 only for a group with a digit.
      out.prepend(groupUnit);
    } else if (right != u'0') {
      out.prepend(kDigits.at(0));
    }
    right = d;
  }
  return out.isEmpty() ? QString(kDigits.at(0)) : out;
}

}  // namespace

std::optional<QString> capitalDigits(Money amount) {
  static const QString kUnits = QStringLiteral("分角元拾佰仟万拾佰仟亿拾");
  const Cents c = toCents(amount);
  if (c.count > Q_INT64_C(214748364699)) return std::nullopt;
  // The whole part followed by two cent digits ("00" when there are none).
  const QString digits = QString::number(c.count / 100) + QStringLiteral("%1").arg(c.count % 100, 2, 10, QChar(u'0'));
  QString out;
  for (int k = 0; k < digits.size(); ++k) {
    out.prepend(kUnits.at(k));
    out.prepend(capital(digits.at(digits.size() - 1 - k)));
  }
  return c.negative ? kNegative + out : out;
}

QString kaiMoney(Money amount) {
  const Cents c = toCents(amount);
  const qint64 whole = c.count / 100;
  const int jiao = static_cast<int>(c.count / 10 % 10);
  const int fen = static_cast<int>(c.count % 10);
  const QString sign = c.negative ? kNegative : QString();
  if (jiao == 0 && fen == 0) return sign + wholeInCapitals(QString::number(whole)) + QStringLiteral("圆整");
  // Below one yuan the amount starts at its first non-zero place: 伍角, 壹分.
  QString out = whole == 0 ? QString() : wholeInCapitals(QString::number(whole)) + QStringLiteral("圆");
  if (jiao != 0) {
    out += QString(kDigits.at(jiao)) + QStringLiteral("角");
  } else if (whole != 0) {
    out += kDigits.at(0);  // 角 is zero but 分 is not: 壹拾圆零伍分
  }
  if (fen != 0) out += QString(kDigits.at(fen)) + QStringLiteral("分");
  return sign + out;
}

}  // namespace hc
