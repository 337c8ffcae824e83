#include "engine/charging/receipt_variables.h"

#include <gtest/gtest.h>

#include "engine/charging/amount_in_capitals.h"
#include "engine/charging/receipt_facts.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QString s(const char* text) { return QString::fromUtf8(text); }

ReceiptFacts paymentOf(const char* amount) {
  ReceiptFacts f;
  f.customerName = s("王秀兰");
  f.feeName = s("供暖年费");
  f.amount = m(amount);
  return f;
}

// 小写, 大写 and the boxes 十万 … 分, capital and Arabic, left to right.
struct AmountCase {
  const char *amount, *figures, *capitals, *boxes, *arabic;
};

TEST(ReceiptVariables, AmountInFiguresCapitalsAndDigitBoxes) {
  const QStringList order{s("十万"), s("万"), s("仟"), s("佰"), s("拾"), s("元"), s("角"), s("分")};
  for (const AmountCase& c : {
           // The recorded amount prints as it is, 角 and 分 in their boxes too.
           AmountCase{"980.5", "980.50", "玖佰捌拾圆伍角", "___玖捌零伍零", "___98050"},
           AmountCase{"234.5", "234.50", "贰佰叁拾肆圆伍角", "___贰叁肆伍零", "___23450"},
           AmountCase{"10.05", "10.05", "壹拾圆零伍分", "____壹零零伍", "____1005"},
           AmountCase{"0.05", "0.05", "伍分", "_____零零伍", "_____005"},
           AmountCase{"1005", "1005.00", "壹仟零伍圆整", "__壹零零伍零零", "__100500"},
           AmountCase{"123456.78", "123456.78", "壹拾贰万叁仟肆佰伍拾陆圆柒角捌分", "壹贰叁肆伍陆柒捌", "12345678"},
           AmountCase{"999999.99", "999999.99", "玖拾玖万玖仟玖佰玖拾玖圆玖角玖分", "玖玖玖玖玖玖玖玖", "99999999"},
           // A reversal: the sign stays in the figures and the capitals, the boxes hold the digits.
           AmountCase{"-980.5", "-980.50", "负玖佰捌拾圆伍角", "___玖捌零伍零", "___98050"},
           AmountCase{"-0.5", "-0.50", "负伍角", "_____零伍零", "_____050"},
           AmountCase{"-999999.99", "-999999.99", "负玖拾玖万玖仟玖佰玖拾玖圆玖角玖分", "玖玖玖玖玖玖玖玖", "99999999"},
       }) {
    SCOPED_TRACE(c.amount);
    const QVariantMap v = receiptVariables(paymentOf(c.amount));
    EXPECT_EQ(v.value(s("小写")).toString(), s(c.figures));
    EXPECT_EQ(v.value(s("大写")).toString(), s(c.capitals));
    QString boxes, arabic;
    for (const QString& name : order) {
      const QString capital = v.value(name).toString(), digit = v.value(name + s("小写")).toString();
      boxes += capital.isEmpty() ? s("_") : capital;
      arabic += digit.isEmpty() ? s("_") : digit;
    }
    EXPECT_EQ(boxes, s(c.boxes));
    EXPECT_EQ(arabic, s(c.arabic));
  }
}

TEST(ReceiptVariables, TextsAmountsAndDateOfThePayment) {
  ReceiptFacts f = paymentOf("500");
  f.address = s("幸福小区3-2-501");
  f.serialText = s("0000042");
  f.area = m("86.5");
  f.standard = m("5.1234");
  f.chargeStandard = m("22");
  f.lateFee = m("12.345");
  f.reduction = Money();
  f.chargeDate = QDate(2026, 1, 5);
  const QVariantMap v = receiptVariables(f);
  EXPECT_EQ(v.value(s("费用名称")).toString(), s("供暖费"));
  EXPECT_EQ(v.value(s("居住地址")).toString(), s("幸福小区3-2-501"));
  EXPECT_EQ(v.value(s("流水号")).toString(), s("0000042"));
  // Amounts with two decimals; areas and standards keep the decimals they have.
  EXPECT_EQ(v.value(s("滞纳金")).toString(), s("12.35"));
  EXPECT_EQ(v.value(s("减免金额")).toString(), s("0.00"));
  EXPECT_EQ(v.value(s("取暖面积")).toString(), s("86.50"));
  EXPECT_EQ(v.value(s("供热标准")).toString(), s("5.1234"));
  EXPECT_EQ(v.value(s("收费标准")).toString(), s("22.00"));
  EXPECT_EQ(v.value(s("年")), QVariant(2026));
  EXPECT_EQ(v.value(s("月")), QVariant(1));
  EXPECT_EQ(v.value(s("日")), QVariant(5));
  // What the window does not fill prints as nothing.
  for (const char* unset : {"优惠金额", "应交金额", "停供费", "开户费"}) EXPECT_FALSE(v.contains(s(unset))) << unset;

  // Only the annual fee is renamed; other fee names print as stored.
  for (const char* fee : {"停供费", "开户费", "物业费", "预收供暖费"}) {
    f.feeName = s(fee);
    EXPECT_EQ(receiptVariables(f).value(s("费用名称")).toString(), s(fee));
  }
  f.feeName = s("停供费");
  f.stopFee = m("120.5");
  EXPECT_EQ(receiptVariables(f).value(s("停供费")).toString(), s("120.50"));
}

TEST(ReceiptVariables, AnAmountTheReceiptCannotHoldIsRefused) {
  struct Case { const char *amount, *message; };
  const std::string boxes = kDigitBoxesLimitMessage.toStdString();
  const std::string capitals = kCapitalDigitsLimitMessage.toStdString();
  for (const Case& c : {
           // Seven digits before the point have no box left: the boxes would print another amount.
           Case{"1000000", boxes.c_str()}, Case{"999999.995", boxes.c_str()}, Case{"-1000000", boxes.c_str()},
           Case{"98765432.1", boxes.c_str()}, Case{"2147483646.99", boxes.c_str()},
           Case{"2147483646.999", capitals.c_str()}, Case{"2147483647", capitals.c_str()},
           Case{"99999999999", capitals.c_str()},
       }) {
    SCOPED_TRACE(c.amount);
    try {
      receiptVariables(paymentOf(c.amount));
      ADD_FAILURE() << "no refusal";
    } catch (const ReceiptAmountError& e) {
      EXPECT_EQ(e.message().toStdString(), c.message);
    }
  }
}

class ReceiptChargeStandardTest : public test::SchemaTest {};

TEST_P(ReceiptChargeStandardTest, OpeningFeeTakesThePriceOfTheTypeOrTheOnePrice) {
  db().exec(u"insert into 客户类型 (客户类型,热费标准,开户费单价,物业费标准) values (:t,0,:p,0)"_qs,
            {{u"t"_qs, s("商业")}, {u"p"_qs, m("35.5").toVariant()}});
  Session session;
  session.kaihufei_jiage = m("20");
  const Money heating = m("22.8");
  EXPECT_EQ(receiptChargeStandard(db(), session, s("供暖年费"), s("商业"), heating), heating);
  EXPECT_EQ(receiptChargeStandard(db(), session, s("停供费"), s("商业"), heating), heating);
  EXPECT_EQ(receiptChargeStandard(db(), session, s("开户费"), s("商业"), heating), m("20"));
  session.kaihufei_leixing_danjia = s("是");
  EXPECT_EQ(receiptChargeStandard(db(), session, s("开户费"), s("商业"), heating), m("35.5"));
  // A type with a quote in its name is a value, not SQL; an unknown type has no price.
  EXPECT_EQ(receiptChargeStandard(db(), session, s("开户费"), s("商业' or '1'='1"), heating), Money());
}

HC_ON_BOTH_ENGINES(ReceiptChargeStandardTest);

}  // namespace
}  // namespace hc
