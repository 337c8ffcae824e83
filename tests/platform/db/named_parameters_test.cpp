#include "platform/db/named_parameters.h"

#include <gtest/gtest.h>

namespace hc {
namespace {

struct RewriteCase {
  const char16_t* sql;
  const char16_t* expected;
  QStringList names;
};

class RewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTest, RewritesNamesAndLeavesTheRestAlone) {
  const RewriteCase& c = GetParam();
  const PositionalStatement out = rewriteNamedParameters(QString::fromUtf16(c.sql));
  EXPECT_EQ(out.sql, QString::fromUtf16(c.expected));
  EXPECT_EQ(out.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteTest,
    ::testing::Values(
        RewriteCase{u"select * from 客户资料 where 联系地址=:联系地址", u"select * from 客户资料 where 联系地址=?",
                    {u"联系地址"_qs}},
        // a repeated name is bound at every place
        RewriteCase{u"update t set a=:是否欠费 where b=:是否欠费 or c=:是否欠费2",
                    u"update t set a=? where b=? or c=?", {u"是否欠费"_qs, u"是否欠费"_qs, u"是否欠费2"_qs}},
        // quoted text, a doubled quote inside it, and identifiers in double quotes
        RewriteCase{u"select ':不是', 'it''s :x', \":列\" from t where a=:a", u"select ':不是', 'it''s :x', \":列\" from t where a=?",
                    {u"a"_qs}},
        // the cast operator and a time literal
        RewriteCase{u"select a::text, '12:30:00' from t where b=:b::bigint", u"select a::text, '12:30:00' from t where b=?::bigint",
                    {u"b"_qs}},
        // comments
        RewriteCase{u"select 1 -- :注释\nfrom t /* :块 */ where x=:x", u"select 1 -- :注释\nfrom t /* :块 */ where x=?",
                    {u"x"_qs}},
        // a lone colon and no parameters at all
        RewriteCase{u"select 'a' || ':' || b from t", u"select 'a' || ':' || b from t", {}},
        // a name right after an opening parenthesis and before a comma
        RewriteCase{u"values (:用户名,:行为)", u"values (?,?)", {u"用户名"_qs, u"行为"_qs}}));

}  // namespace
}  // namespace hc
