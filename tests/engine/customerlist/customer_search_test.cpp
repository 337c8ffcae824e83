/*
 * Checks searchCurrentCustomers and searchHistoryCustomers against the 13 customers of the small
 * company fixture. SetUp marks one customer each as paid, discounted, reduced and newly opened, so
 * those filters each have one match. Filter cases compare the sorted 客户姓名 values of the result, so
 * row order matters only in the area-order test. The third argument, the user's station, narrows
 * current-year results further.
 */
#include "engine/customerlist/customer_search.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

class CustomerSearchTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    // 李四 has paid, 张三 has a discount, 陈一 a reduction, 钱一 is a new account.
    db().exec(u"update 客户资料 set 已缴费用=225000000 where 客户姓名='李四'"_qs);
    db().exec(u"update 客户资料 set 优惠金额=10000 where 客户姓名='张三'"_qs);
    db().exec(u"update 客户资料 set 减免金额=10000 where 客户姓名='陈一'"_qs);
    db().exec(u"update 客户资料 set 新开户='是' where 客户姓名='钱一'"_qs);
  }
  // Sorting makes comparisons ignore the order in which rows come back.
  static QStringList names(const ResultTable& t) {
    QStringList out;
    for (const QVariantList& r : t.rows) out.append(r.value(t.columnIndex(u"客户姓名"_qs)).toString());
    out.sort();
    return out;
  }
  static QStringList sorted(QStringList l) {
    l.sort();
    return l;
  }
};

TEST_P(CustomerSearchTest, EachFilterOfTheCurrentYear) {
  struct Case {
    const char* what;
    CustomerListFilter f;
    QStringList expected;
  };
  auto with = [](auto set) {
    CustomerListFilter f;
    set(f);
    return f;
  };
  const QStringList owing{u"张三"_qs, u"赵六"_qs, u"周八"_qs, u"郑十"_qs, u"百分%之"_qs};
  // Name, telephone, mobile and address match any part; type and card must match whole. %, _ and
  // quotes in typed text are taken literally, so _ finds nothing and a quoted card matches no row.
  const Case cases[] = {
      {"region", with([](auto& f) { f.region = u"二区"_qs; }), {u"陈一"_qs}},
      {"district", with([](auto& f) { f.district = u"和平小区"_qs; }), {u"百分%之"_qs}},
      {"building", with([](auto& f) { f.building = u"2号楼"_qs; }), {u"O'Neil"_qs}},
      {"name part", with([](auto& f) { f.name = u"三"_qs; }), {u"张三"_qs}},
      {"name quote", with([](auto& f) { f.name = u"'N"_qs; }), {u"O'Neil"_qs}},
      {"name percent as typed", with([](auto& f) { f.name = u"%"_qs; }), {u"百分%之"_qs}},
      {"name underscore as typed", with([](auto& f) { f.name = u"_"_qs; }), {}},
      {"telephone part", with([](auto& f) { f.telephone = u"0451-1"_qs; }),
       {u"张三"_qs, u"冯二"_qs, u"O'Neil"_qs, u"百分%之"_qs, u"陈一"_qs}},
      {"mobile part", with([](auto& f) { f.mobile = u"0011"_qs; }), {u"O'Neil"_qs}},
      {"type exact", with([](auto& f) { f.customerType = u"居"_qs; }), {}},
      {"address part", with([](auto& f) { f.address = u"2号楼-1单元"_qs; }), {u"O'Neil"_qs}},
      {"card exact", with([](auto& f) { f.cardNumber = u"K0001"_qs; }), {u"张三"_qs}},
      {"card is not a part match", with([](auto& f) { f.cardNumber = u"K000"_qs; }), {}},
      {"card with % is exact", with([](auto& f) { f.cardNumber = u"K%11"_qs; }), {u"O'Neil"_qs}},
      {"card with a quote", with([](auto& f) { f.cardNumber = u"K'0001"_qs; }), {}},
      {"discount", with([](auto& f) { f.discounted = true; }), {u"张三"_qs}},
      {"reduction", with([](auto& f) { f.reduced = true; }), {u"陈一"_qs}},
      {"new account", with([](auto& f) { f.newAccount = true; }), {u"钱一"_qs}},
      {"已交费 is paid money", with([](auto& f) { f.status = u"已交费"_qs; }), {u"李四"_qs}},
      {"欠费", with([](auto& f) { f.status = u"欠费"_qs; }), owing},
      {"占网 finds 占用", with([](auto& f) { f.status = u"占网"_qs; }), {u"孙七"_qs, u"周八"_qs}},
      {"撤网户", with([](auto& f) { f.status = u"撤网户"_qs; }), {u"吴九"_qs, u"郑十"_qs}},
      {"未签协议", with([](auto& f) { f.status = u"未签协议"_qs; }), {u"冯二"_qs}},
      {"status and district", with([](auto& f) {
         f.status = u"使用"_qs;
         // Filters combine with and: only 使用 customers in 幸福小区.
         f.district = u"幸福小区"_qs;
       }),
       {u"张三"_qs, u"李四"_qs, u"O'Neil"_qs}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names(searchCurrentCustomers(db(), c.f, u"总部"_qs)), sorted(c.expected)) << c.what;

  CustomerListFilter notOwing;
  notOwing.status = u"不欠费"_qs;
  // 不欠费 is the complement of 欠费: 13 − 5 = 8 rows.
  EXPECT_EQ(searchCurrentCustomers(db(), notOwing, u"总部"_qs).rowCount(), 13 - int(owing.size()));
  CustomerListFilter unknown;
  unknown.status = u"其他"_qs;
  // An unrecognised status applies no filter, so all 13 come back.
  EXPECT_EQ(searchCurrentCustomers(db(), unknown, u"总部"_qs).rowCount(), 13);
}

TEST_P(CustomerSearchTest, ResultHasTheListColumnsInAreaOrder) {
  const ResultTable all = searchCurrentCustomers(db(), {}, u"总部"_qs);
  ASSERT_EQ(customerListColumns().size(), 43);
  EXPECT_EQ(all.columns, customerListColumns());
  ASSERT_EQ(all.rowCount(), 13);
  const int district = all.columnIndex(u"小区名称"_qs);
  const int room = all.columnIndex(u"房间号"_qs);
  EXPECT_EQ(all.rows[0][district].toString(), u"和平小区"_qs);  // 一区 before 二区, then by district
  EXPECT_EQ(all.rows.last()[district].toString(), u"光明小区"_qs);
  EXPECT_EQ(all.rows[1][room].toString(), u"101"_qs);
}

TEST_P(CustomerSearchTest, AStationOperatorFindsOnlyHisStation) {
  // A station operator sees only that station's customers, while 总部 sees every station.
  EXPECT_EQ(names(searchCurrentCustomers(db(), {}, u"二区"_qs)), QStringList{u"陈一"_qs});
  CustomerListFilter elsewhere;
  elsewhere.region = u"一区"_qs;
  // A region filter naming another station does not widen the operator's view; the two conditions
  // together match nothing.
  EXPECT_EQ(searchCurrentCustomers(db(), elsewhere, u"二区"_qs).rowCount(), 0);
  EXPECT_EQ(searchCurrentCustomers(db(), {}, u"总部"_qs).rowCount(), 13);
  EXPECT_FALSE(scopedToOneRegion(u"总部"_qs));
  EXPECT_TRUE(scopedToOneRegion(u"二区"_qs));
}

TEST_P(CustomerSearchTest, HistoryFiltersByYearAndItsOwnStatusItems) {
  // These two updates give the history 已交费 and 占网 cases one match each.
  db().exec(u"update 历史客户资料 set 是否欠费='否' where 客户姓名='陈一(旧)'"_qs);
  db().exec(u"update 历史客户资料 set 当前状态='占用' where 客户姓名='张三(旧)'"_qs);
  struct Case {
    const char* what;
    HistoryListFilter f;
    int count;
  };
  auto with = [](auto set) {
    HistoryListFilter f;
    set(f);
    return f;
  };
  // byYear gates the year: with it false, 2024 is ignored and all 13 archived rows match. In the
  // history list 已交费 means not owing, so only 陈一(旧), set to 否 above, counts, and 欠费 gives the
  // other 12.
  const Case cases[] = {
      {"year", with([](auto& f) { f.byYear = true, f.year = u"2025"_qs; }), 13},
      {"other year", with([](auto& f) { f.byYear = true, f.year = u"2024"_qs; }), 0},
      {"year box unticked", with([](auto& f) { f.year = u"2024"_qs; }), 13},
      {"已交费 means not owing", with([](auto& f) { f.status = u"已交费"_qs; }), 1},
      {"欠费", with([](auto& f) { f.status = u"欠费"_qs; }), 12},
      {"占网", with([](auto& f) { f.status = u"占网"_qs; }), 1},
      {"name part with bracket", with([](auto& f) { f.name = u"(旧"_qs; }), 13},
      {"name quote", with([](auto& f) { f.name = u"O'N"_qs; }), 1},
      {"region and type", with([](auto& f) { f.region = u"一区"_qs, f.customerType = u"居民"_qs; }), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(searchHistoryCustomers(db(), c.f).rowCount(), c.count) << c.what;
  EXPECT_TRUE(searchHistoryCustomers(db(), {}).columns.contains(u"年度"_qs));
  EXPECT_EQ(historyStatusItems().first(), u"已交费"_qs);
  // 不欠费 is not offered among the history statuses.
  EXPECT_FALSE(historyStatusItems().contains(u"不欠费"_qs));
}

TEST_P(CustomerSearchTest, NoDuplicateAddressesInAFreshRegister) {
  EXPECT_TRUE(duplicateAddresses(db()).isEmpty());
  // The count, here 7, is placed into the result line's text.
  EXPECT_EQ(searchCountText(7), u"查询结果：共有7条记录符合条件"_qs);
}

HC_ON_BOTH_ENGINES(CustomerSearchTest);

}  // namespace
}  // namespace hc
