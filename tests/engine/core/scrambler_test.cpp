#include "engine/core/scrambler.h"

#include <gtest/gtest.h>

namespace hc {
namespace {

TEST(Scrambler, LengthsAndAlphabet) {
  EXPECT_EQ(jiami(QString()), QString());
  EXPECT_EQ(jiami(u"a"_qs).size(), 2);    // 8 bits -> two 6-bit groups
  EXPECT_EQ(jiami(u"abc"_qs).size(), 4);  // 24 bits -> four groups
  // 'M' = 0x4D = 010011 01(0000) -> codes 60+19, 60+16
  EXPECT_EQ(jiami(u"M"_qs), QString(QChar(79)) + QChar(76));
  for (const QChar c : jiami(u"供暖密码Pa55word!"_qs)) {
    EXPECT_GE(c.unicode(), 60);
    EXPECT_LE(c.unicode(), 123);
  }
}

TEST(Scrambler, RoundTripsChineseAndLongTexts) {
  for (const QString& t : {u"sa"_qs, u"p@ss:word;,\"'"_qs, u"数据库密码123"_qs, QString(7500, u'x')})
    EXPECT_EQ(jiemi(jiami(t)), t);
}

TEST(Scrambler, StopsAtTenThousandCharacters) {
  EXPECT_EQ(jiami(QString(9000, u'y')).size(), 10000);
  EXPECT_EQ(jiemi(jiami(QString(9000, u'y'))), QString(7500, u'y'));
}

TEST(Scrambler, DecoderPassesLowCharactersThrough) {
  // Nothing of code 60 or more: unchanged.
  EXPECT_EQ(jiemi(u"12 3;:/.,"_qs), u"12 3;:/.,"_qs);
  // A low character in the middle resets the bit state: the half-built byte is dropped.
  const QString encoded = jiami(u"ab"_qs);
  EXPECT_EQ(jiemi(encoded.left(2) + u"1"_qs + encoded), u"a1ab"_qs);
}

}  // namespace
}  // namespace hc
