#include "engine/charging/receipt_variables.h"

#include "engine/charging/amount_in_capitals.h"
#include "engine/charging/receipt_facts.h"

namespace hc {
namespace {

const QString kCapitals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// Amounts print as money does on a receipt: 980.50.
QString amountText(Money m) { return m.toFixed(2); }

// Areas and standards keep every decimal they have, but at least two: 86.50, 5.1234.
QString measureText(Money m) {
  const QString shortest = m.toString();
  const qsizetype point = shortest.indexOf(u'.');
  return point < 0 || shortest.size() - point - 1 < 2 ? m.toFixed(2) : shortest;
}

void putMoney(QVariantMap& out, const QString& name, const std::optional<Money>& m, QString (*format)(Money)) {
  if (m) out.insert(name, format(*m));
}

// One capital digit per position, 分 at the right, of the amount's magnitude:
// the capital digits with their units removed (亿 stays, as the receipts have
// always had it). The sign is printed by 小写 and 大写, never in a box.
QString digitString(Money amount) {
  const std::optional<QString> digits = capitalDigits(amount.abs());
  if (!digits) throw ReceiptAmountError(kCapitalDigitsLimitMessage);
  QString out = *digits;
  for (QChar unit : QStringLiteral("分角元拾佰仟万")) out.remove(unit);
  return out;
}

QString arabicOf(const QString& capital) {
  if (capital.isEmpty()) return {};
  const qsizetype d = kCapitals.indexOf(capital);
  return d < 0 ? capital : QString::number(d);
}

// The boxes 分 … 十万 of the amount. A position beyond the amount's digits
// stays empty; an amount with more digits than boxes is refused, since the
// boxes would print a different amount.
void putDigitBoxes(QVariantMap& out, const QString& digits) {
  const QStringList& names = receiptBoxNames();
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString capital = i < digits.size() ? QString(digits.at(digits.size() - 1 - i)) : QString();
    out.insert(names.at(i), capital);
    out.insert(names.at(i) + QStringLiteral("小写"), arabicOf(capital));
  }
}

}  // namespace

const QStringList& receiptBoxNames() {
  static const QStringList names{QStringLiteral("分"), QStringLiteral("角"), QStringLiteral("元"),
                                 QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟"),
                                 QStringLiteral("万"), QStringLiteral("十万")};
  return names;
}

QVariantMap receiptVariables(const ReceiptFacts& f) {
  // Refused before anything is written: figures, capitals and boxes print together or not at all.
  if (!capitalDigits(f.amount)) throw ReceiptAmountError(kCapitalDigitsLimitMessage);
  const QString boxDigits = digitString(f.amount);
  if (boxDigits.size() > receiptBoxNames().size()) throw ReceiptAmountError(kDigitBoxesLimitMessage);
  QVariantMap out{
      {QStringLiteral("单位名称"), f.unitName},
      {QStringLiteral("客户姓名"), f.customerName},
      {QStringLiteral("居住地址"), f.address},
      {QStringLiteral("客户类型"), f.customerType},
      {QStringLiteral("换热站"), f.station},
      {QStringLiteral("小区名称"), f.district},
      {QStringLiteral("楼号"), f.building},
      {QStringLiteral("房间号"), f.room},
      {QStringLiteral("联系电话"), f.telephone},
      {QStringLiteral("手机号码"), f.mobile},
      {QStringLiteral("其他信息"), f.otherInfo},
      {QStringLiteral("手工编码"), f.manualCode},
      {QStringLiteral("查询码"), f.lookupCode},
      {QStringLiteral("备注"), f.remark},
      {QStringLiteral("费用名称"), f.feeName == u"供暖年费" ? QStringLiteral("供暖费") : f.feeName},
      {QStringLiteral("收费年度"), f.chargeYear},
      {QStringLiteral("开始供暖时间"), f.periodFrom},
      {QStringLiteral("结束供暖时间"), f.periodTo},
      {QStringLiteral("收费截止日期"), f.cutoffDate},
      {QStringLiteral("流水号"), f.serialText},
      {QStringLiteral("操作员"), f.operatorName},
      {QStringLiteral("小写"), amountText(f.amount)},
      {QStringLiteral("大写"), kaiMoney(f.amount)},
  };
  putMoney(out, QStringLiteral("取暖面积"), f.area, measureText);
  putMoney(out, QStringLiteral("供热标准"), f.standard, measureText);
  putMoney(out, QStringLiteral("收费标准"), f.chargeStandard, measureText);
  putMoney(out, QStringLiteral("暖费金额"), f.heatingFee, amountText);
  putMoney(out, QStringLiteral("开户费"), f.openingFee, amountText);
  putMoney(out, QStringLiteral("停供费"), f.stopFee, amountText);
  putMoney(out, QStringLiteral("应交金额"), f.arrearsBefore, amountText);
  putMoney(out, QStringLiteral("滞纳金"), f.lateFee, amountText);
  putMoney(out, QStringLiteral("优惠金额"), f.discount, amountText);
  putMoney(out, QStringLiteral("减免金额"), f.reduction, amountText);
  putMoney(out, QStringLiteral("付费后欠费额"), f.arrearsAfter, amountText);
  if (f.chargeDate.isValid()) {
    out.insert(QStringLiteral("年"), f.chargeDate.year());
    out.insert(QStringLiteral("月"), f.chargeDate.month());
    out.insert(QStringLiteral("日"), f.chargeDate.day());
  }
  putDigitBoxes(out, boxDigits);
  return out;
}

}  // namespace hc
