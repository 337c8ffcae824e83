#include "engine/admin/owing_flags.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Current year 2026; 2025 and 2024 archived and listed in 收费年度; 2023 is in
// the archive but no longer listed. Every flag starts as '否'.
class OwingFlagsTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    db().exec(u"insert into 收费年度 (收费年度) values ('2026'), ('2025'), ('2024')"_qs);
    db().exec(u"insert into 客户资料 (联系地址, 是否欠费) values ('甲', '否'), ('乙', '否')"_qs);
    db().exec(u"insert into 历史客户资料 (联系地址, 年度, 是否欠费) values "
              "('甲', '2025', '否'), ('乙', '2025', '否'), ('甲', '2024', '否'), ('乙', '2024', '否'), "
              "('甲', '2023', '否'), ('甲', '2026', '否')"_qs);
    // 甲 owes for 2026, 2025 and 2023; 乙 owes only for 2025, and 2024 has no items at all.
    db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 费用金额) values "
              "('甲', '2026', '供暖年费', 10000), ('甲', '2025', '供暖年费', 10000), "
              "('乙', '2025', '供暖年费', 10000), ('甲', '2023', '供暖年费', 10000)"_qs);
  }

  QString current(const QString& address) {
    return db().scalar(u"select 是否欠费 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toString();
  }
  QString archived(const QString& address, const QString& year) {
    return db()
        .scalar(u"select 是否欠费 from 历史客户资料 where 联系地址=:a and 年度=:y"_qs,
                {{u"a"_qs, address}, {u"y"_qs, year}})
        .toString();
  }
};

TEST_P(OwingFlagsTest, MarksEachYearFromItsOwnItemsOnly) {
  remarkOwingCustomers(db(), u"2026"_qs);

  EXPECT_EQ(current(u"甲"_qs).toStdString(), "是");
  EXPECT_EQ(current(u"乙"_qs).toStdString(), "否");  // owes only for an archived year

  struct Case {
    const char16_t* address;
    const char16_t* year;
    const char16_t* flag;
  };
  for (const Case& c : {Case{u"甲", u"2025", u"是"}, Case{u"乙", u"2025", u"是"},
                        Case{u"甲", u"2024", u"否"}, Case{u"乙", u"2024", u"否"},
                        Case{u"甲", u"2023", u"否"},    // year not listed in 收费年度
                        Case{u"甲", u"2026", u"否"}}) {  // the current year is not an archive year
    const QString address = QString::fromUtf16(c.address), year = QString::fromUtf16(c.year);
    EXPECT_EQ(archived(address, year).toStdString(), QString::fromUtf16(c.flag).toStdString())
        << address.toStdString() << " " << year.toStdString();
  }
}

TEST_P(OwingFlagsTest, AFailureLeavesTheCurrentRegisterUntouched) {
  db().exec(u"drop table 历史客户资料"_qs);
  EXPECT_THROW(remarkOwingCustomers(db(), u"2026"_qs), DbError);
  EXPECT_EQ(current(u"甲"_qs).toStdString(), "否");
}

HC_ON_BOTH_ENGINES(OwingFlagsTest);

}  // namespace
}  // namespace hc
