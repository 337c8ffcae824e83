#include "engine/charging/amount_in_capitals.h"

#include <gtest/gtest.h>

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

TEST(AmountInCapitals, CapitalsTextCompressesZeros) {
  struct Case { const char *amount, *text; };
  for (const Case& c : {
           Case{"234.5", "贰佰叁拾肆圆伍角"}, Case{"1005", "壹仟零伍圆整"}, Case{"100000", "壹拾万圆整"},
           Case{"10001", "壹万零壹圆整"}, Case{"10.05", "壹拾圆伍分"}, Case{"980", "玖佰捌拾圆整"},
           Case{"980.5", "玖佰捌拾圆伍角"}, Case{"12.34", "壹拾贰圆叁角肆分"},
           // A 万 group of zeros writes no 万.
           Case{"100000000", "壹亿圆整"}, Case{"100000001", "壹亿零壹圆整"}, Case{"100010000", "壹亿零壹万圆整"},
           Case{"1000000001", "壹拾亿零壹圆整"}, Case{"2147483646.99", "贰拾壹亿肆仟柒佰肆拾捌万叁仟陆佰肆拾陆圆玖角玖分"},
           Case{"1000000000000", "壹万亿圆整"},
           // A zero whole part reads 零; a negative amount reads 负 in front.
           Case{"0", "零圆整"}, Case{"0.5", "零圆伍角"}, Case{"-5", "负伍圆整"}, Case{"-1005.5", "负壹仟零伍圆伍角"},
           // More than two decimals round half away from zero.
           Case{"2.675", "贰圆陆角捌分"}, Case{"0.995", "壹圆整"}, Case{"9.9949", "玖圆玖角玖分"},
           Case{"-0.005", "负零圆壹分"}, Case{"0.004", "零圆整"},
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
