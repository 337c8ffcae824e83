#include "engine/charging/amount_in_capitals.h"

#include <gtest/gtest.h>

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

TEST(AmountInCapitals, CapitalsTextFollowsTheWrittenRulesForZeros) {
  struct Case { const char *amount, *text; };
  for (const Case& c : {
           Case{"234.5", "贰佰叁拾肆圆伍角"}, Case{"1005", "壹仟零伍圆整"}, Case{"100000", "壹拾万圆整"},
           Case{"10001", "壹万零壹圆整"}, Case{"980", "玖佰捌拾圆整"}, Case{"980.5", "玖佰捌拾圆伍角"},
           Case{"12.34", "壹拾贰圆叁角肆分"}, Case{"1409.5", "壹仟肆佰零玖圆伍角"}, Case{"6007.14", "陆仟零柒圆壹角肆分"},
           // 角 zero and 分 not: 零 follows 圆.
           Case{"10.05", "壹拾圆零伍分"}, Case{"100.07", "壹佰圆零柒分"}, Case{"325.04", "叁佰贰拾伍圆零肆分"},
           Case{"16409.02", "壹万陆仟肆佰零玖圆零贰分"}, Case{"20000000.05", "贰仟万圆零伍分"},
           // A zero units place before a 角 writes no 零 (either form is allowed; this one is ours).
           Case{"1000000.1", "壹佰万圆壹角"}, Case{"1000.5", "壹仟圆伍角"}, Case{"107000.53", "壹拾万柒仟圆伍角叁分"},
           // Below one yuan the amount starts at 角 or 分; nothing at all is 零圆整.
           Case{"0.5", "伍角"}, Case{"0.01", "壹分"}, Case{"0.05", "伍分"}, Case{"0.56", "伍角陆分"},
           Case{"0", "零圆整"},
           // A 万 group of zeros writes no 万.
           Case{"100000000", "壹亿圆整"}, Case{"100000001", "壹亿零壹圆整"}, Case{"100010000", "壹亿零壹万圆整"},
           Case{"1000000001", "壹拾亿零壹圆整"}, Case{"2147483646.99", "贰拾壹亿肆仟柒佰肆拾捌万叁仟陆佰肆拾陆圆玖角玖分"},
           Case{"1000000000000", "壹万亿圆整"},
           // A negative amount reads 负 in front.
           Case{"-5", "负伍圆整"}, Case{"-1005.5", "负壹仟零伍圆伍角"}, Case{"-10.05", "负壹拾圆零伍分"},
           Case{"-0.5", "负伍角"},
           // More than two decimals round half away from zero.
           Case{"2.675", "贰圆陆角捌分"}, Case{"0.995", "壹圆整"}, Case{"9.9949", "玖圆玖角玖分"},
           Case{"-0.005", "负壹分"}, Case{"0.004", "零圆整"},
       }) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(kaiMoney(m(c.amount)), QString::fromUtf8(c.text));
  }
}

TEST(AmountInCapitals, CapitalDigitsWriteEveryPosition) {
  struct Case { const char *amount, *digits; };
  for (const Case& c : {
           Case{"234.5", "贰佰叁拾肆元伍角零分"}, Case{"0.5", "零元伍角零分"}, Case{"0", "零元零角零分"},
           Case{"1005", "壹仟零佰零拾伍元零角零分"},
           Case{"2147483646.99", "贰拾壹亿肆仟柒佰肆拾捌万叁仟陆佰肆拾陆元玖角玖分"},
           Case{"0.995", "壹元零角零分"}, Case{"12.345", "壹拾贰元叁角伍分"}, Case{"-7.5", "负柒元伍角零分"},
       }) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(capitalDigits(m(c.amount)), QString::fromUtf8(c.digits));
  }
  // Beyond the positions of a receipt there is no value, in either direction.
  for (const char* over : {"2147483646.995", "2147483646.999", "2147483647", "-2147483647", "99999999999"}) {
    SCOPED_TRACE(over);
    EXPECT_EQ(capitalDigits(m(over)), std::nullopt);
  }
}

}  // namespace
}  // namespace hc
