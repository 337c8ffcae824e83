/*
 * Tests the household browser queries against fillSmallCompany's company on both engines. The
 * queries covered are the area tree and year lists, households per tree level and StatusFilter,
 * archived-year reads, the summary line, field searches and the paged view. Every query takes the
 * operator's scope as its second argument. kAll sees every station; a station name limits rows,
 * tree and totals to that station, and a scope naming a removed station sees nothing.
 * HouseholdPages are checked against the one-shot loads they must reproduce page by page, and
 * their totals against sums over the whole view.
 */
#include "engine/customers/household_view.h"

#include <gtest/gtest.h>

#include "engine/access/session_operator.h"
#include "engine/core/session.h"
#include "engine/customerlist/customer_search.h"
#include "engine/customers/area_tree.h"
#include "engine/masterdata/areas.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

const QString kAll = u"总部"_qs;  // the scope of an operator of every station

class HouseholdViewTest : public test::SchemaTest {
 protected:
  // Returns early when the base setup skipped or failed, so the fixture is not filled on an
  // unavailable engine.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
  }
  // Looks the column up by name, so the query's column order does not matter.
  static QStringList names(const ResultTable& t) {
    QStringList out;
    for (const QVariantList& r : t.rows) out.append(r.value(t.columnIndex(u"客户姓名"_qs)).toString());
    return out;
  }
  const ViewYear current{u"2026"_qs, false};
  const ViewYear archived{u"2025"_qs, true};
  // A level-3 path stops at the building; the empty last part is the unit.
  const TreeNodePath building1{3, u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs, {}};
};

TEST(HouseholdIcon, EveryStatusAndArrearsCombination) {
  struct Case { const char16_t* status; const char16_t* owing; int icon; };
  // Owing changes the icon for 使用, 停供, 撤网户 and 占用. Owing 未联网 shares 使用's icon 0, and 联网 gets 2
  // like a paid 使用.
  for (const Case& c : {Case{u"使用", u"是", 0}, Case{u"使用", u"否", 2}, Case{u"未联网", u"否", 1},
                        Case{u"未联网", u"是", 0}, Case{u"停供", u"否", 3}, Case{u"停供", u"是", 7},
                        Case{u"未签协议", u"否", 4}, Case{u"撤网户", u"否", 5}, Case{u"撤网户", u"是", 9},
                        Case{u"占用", u"否", 6}, Case{u"占用", u"是", 8}, Case{u"联网", u"否", 2}})
    EXPECT_EQ(householdIcon(QString::fromUtf16(c.status), QString::fromUtf16(c.owing)), c.icon)
        << QString::fromUtf16(c.status).toStdString();
}

TEST_P(HouseholdViewTest, TreeFollowsTheOperatorsScopeAndTheUnitSetting) {
  // The third argument asks for unit nodes; without it the buildings have no children.
  const QList<AreaNode> all = loadAreaTree(db(), u"总部"_qs, false);
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0].name, u"一区"_qs);  // by sort number
  ASSERT_EQ(all[0].children.size(), 2);
  EXPECT_EQ(all[0].children[1].name, u"幸福小区"_qs);
  EXPECT_EQ(all[0].children[1].children.size(), 2);
  EXPECT_TRUE(all[0].children[1].children[0].children.isEmpty());  // no units unless asked

  const QList<AreaNode> withUnits = loadAreaTree(db(), u"总部"_qs, true);
  EXPECT_EQ(withUnits[0].children[1].children[0].children.size(), 2);

  const QList<AreaNode> region = loadAreaTree(db(), u"二区"_qs, true);
  ASSERT_EQ(region.size(), 1);
  EXPECT_EQ(region[0].children[0].name, u"光明小区"_qs);
  EXPECT_EQ(districtChoices(db(), u"二区"_qs), QStringList{u"光明小区"_qs});
  EXPECT_EQ(districtChoices(db(), u"总部"_qs).size(), 3);
  EXPECT_EQ(chargeYears(db()), (QStringList{u"2025"_qs, u"2026"_qs}));
}

TEST_P(HouseholdViewTest, EachLevelAndStatusFilterLoadsItsHouseholds) {
  struct Case { TreeNodePath node; StatusFilter filter; int count; };
  // Counts shrink level by level: 13 over all, 12 in 一区, 11 in 幸福小区, 10 in 1号楼, 6 in 2单元.
  const Case cases[] = {
      {{0}, StatusFilter::All, 13},
      {{1, u"一区"_qs}, StatusFilter::All, 12},
      {{2, u"一区"_qs, u"幸福小区"_qs}, StatusFilter::All, 11},
      {building1, StatusFilter::All, 10},
      {{4, u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs, u"2单元"_qs}, StatusFilter::All, 6},
      {building1, StatusFilter::Owing, 4},
      {building1, StatusFilter::Paid, 1},  // not owing and paid this year: 李四 only
      {building1, StatusFilter::Stopped, 2},
      {building1, StatusFilter::Occupied, 2},
      {building1, StatusFilter::Withdrawn, 2},
      {building1, StatusFilter::NotConnected, 1},
      {building1, StatusFilter::NoAgreement, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(loadHouseholds(db(), kAll, c.node, current, c.filter).rowCount(), c.count)
        << "level " << c.node.level << " filter " << int(c.filter);
  const ResultTable ordered = loadHouseholds(db(), kAll, building1, current, StatusFilter::All);
  EXPECT_EQ(names(ordered).first(), u"张三"_qs);  // 1单元 101 first
  EXPECT_EQ(names(ordered).last(), u"冯二"_qs);
}

TEST_P(HouseholdViewTest, ArchivedYearReadsTheArchive) {
  const ResultTable t = loadHouseholds(db(), kAll, building1, archived, StatusFilter::Owing);
  // The archive holds every one of the 10 as owing, with names suffixed (旧).
  EXPECT_EQ(t.rowCount(), 10);  // everybody owed last year
  EXPECT_EQ(names(t).first(), u"张三(旧)"_qs);
  const std::optional<QVariantMap> detail = householdDetail(db(), u"幸福小区 1号楼-1单元-101"_qs, archived);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->value(u"客户姓名"_qs).toString(), u"张三(旧)"_qs);
  EXPECT_EQ(householdDetail(db(), u"幸福小区 1号楼-1单元-101"_qs, current)->value(u"客户姓名"_qs).toString(),
            u"张三"_qs);
}

TEST_P(HouseholdViewTest, SummaryLineCountsTheWholeNode) {
  const AreaSummary s = summariseArea(db(), kAll, building1, current);
  EXPECT_EQ(s.households, 10);
  EXPECT_EQ(s.totalArea, Money::fromText(u"610"_qs));
  EXPECT_EQ(s.totalFee, Money::fromText(u"15250"_qs));
  // With the owing filter 4 are shown; connected is counted over the whole node.
  EXPECT_EQ(s.line(4), u"总供热面积：610 总户数：4 其中已联网：4 未联网：1 停供：2 撤网：2 未签协议：1 总费用：15250"_qs);
  ASSERT_EQ(s.typeSummary.rowCount(), 2);
  EXPECT_EQ(s.typeSummary.rows[0][0].toString(), u"商户"_qs);
  EXPECT_EQ(s.typeSummary.rows[0][1].toInt(), 8);
}

TEST_P(HouseholdViewTest, SearchByEachFieldExactOrPartWithQuotesAndPercent) {
  struct Case { SearchCriteria k; QStringList expected; };
  SearchCriteria quote;
  quote.name = u"O'Neil"_qs;
  quote.exactName = true;
  SearchCriteria percent;
  percent.name = u"%"_qs;  // matches only the name that has a %
  SearchCriteria part;
  part.name = u"三"_qs;
  SearchCriteria card;
  card.cardNumber = u"%1"_qs;
  SearchCriteria room;
  room.room = u"301"_qs;
  room.exactRoom = true;
  SearchCriteria district;
  district.district = u"光明小区"_qs;
  SearchCriteria mobile;
  mobile.mobile = u"0011"_qs;
  SearchCriteria identity;
  identity.identity = u"23010002"_qs;
  identity.exactIdentity = true;
  SearchCriteria unit;
  unit.building = u"1号"_qs;
  unit.unit = u"2单元"_qs;
  unit.exactUnit = true;
  // Names with a quote or a % are matched literally. A partial name matches inside the name, and
  // exact flags need the whole field.
  const Case cases[] = {{quote, {u"O'Neil"_qs}},  {percent, {u"百分%之"_qs}}, {part, {u"张三"_qs}},
                        {card, {u"O'Neil"_qs}},   {room, {u"钱一"_qs}},     {district, {u"陈一"_qs}},
                        {mobile, {u"O'Neil"_qs}}, {identity, {u"李四"_qs}},
                        {unit, {u"孙七"_qs, u"周八"_qs, u"吴九"_qs, u"郑十"_qs, u"钱一"_qs, u"冯二"_qs}}};
  for (const Case& c : cases) {
    QStringList got = names(searchHouseholds(db(), kAll, c.k, current, StatusFilter::All));
    QStringList want = c.expected;
    // Both lists are sorted because this test checks membership, not order.
    got.sort();
    want.sort();
    EXPECT_EQ(got, want) << want.join(u',').toStdString();
  }
  EXPECT_EQ(searchHouseholds(db(), kAll, SearchCriteria{}, current, StatusFilter::All).rowCount(), 13);
  EXPECT_EQ(searchHouseholds(db(), kAll, SearchCriteria{}, archived, StatusFilter::All).rowCount(), 13);
  // The archived name is O'Neil(旧), so the exact match finds nothing.
  EXPECT_EQ(searchHouseholds(db(), kAll, quote, archived, StatusFilter::All).rowCount(), 0);  // "(旧)" last year
}

TEST_P(HouseholdViewTest, AStationOperatorFindsOnlyTheHouseholdsOfItsStation) {
  for (const ViewYear& view : {current, archived}) {
    const ResultTable all = searchHouseholds(db(), kAll, SearchCriteria{}, view, StatusFilter::All);
    const ResultTable own = searchHouseholds(db(), u"二区"_qs, SearchCriteria{}, view, StatusFilter::All);
    int ofStation = 0;
    // Column 2 holds the station name, the value compared with 二区.
    for (const QVariantList& row : all.rows) ofStation += row[2].toString() == u"二区"_qs;
    ASSERT_GT(ofStation, 0);
    EXPECT_EQ(own.rowCount(), ofStation);
    for (const QVariantList& row : own.rows) EXPECT_EQ(row[2].toString(), u"二区"_qs);
  }
  // Naming another station's district does not reach past the scope.
  SearchCriteria elsewhere;
  elsewhere.district = u"光明小区"_qs;
  EXPECT_EQ(searchHouseholds(db(), u"一区"_qs, elsewhere, current, StatusFilter::All).rowCount(), 0);

  // The top node and its summary show only the station's households too.
  EXPECT_EQ(loadHouseholds(db(), u"一区"_qs, TreeNodePath{0}, current, StatusFilter::All).rowCount(), 12);
  EXPECT_EQ(summariseArea(db(), u"一区"_qs, TreeNodePath{0}, current).households, 12);
  // A station outside the scope yields no rows even when named in the path.
  EXPECT_EQ(loadHouseholds(db(), u"一区"_qs, TreeNodePath{1, u"二区"_qs}, current, StatusFilter::All).rowCount(), 0);
}

// 区域设置 removing a station leaves the operators limited to it with that
// scope (re-read, not widened to every station) and the customers with its
// name: such an operator sees nothing until the station is set up again.
TEST_P(HouseholdViewTest, AScopeNamingARemovedStationShowsNothing) {
  const QString station = u"二区"_qs;
  // An operator whose 权限 is the station name, so every query below runs with that scope.
  db().exec(u"insert into 登陆 (用户, 权限) values ('二区收费员', :权限)"_qs, {{u"权限"_qs, station}});
  const TreeNodePath root{0};
  // Five counts from the tree, node load, search, summary and customer list, all under the same
  // scope.
  const auto shown = [&] {
    return QList<qsizetype>{loadAreaTree(db(), station, true).size(),
                            loadHouseholds(db(), station, root, current, StatusFilter::All).rowCount(),
                            searchHouseholds(db(), station, SearchCriteria{}, current, StatusFilter::All).rowCount(),
                            summariseArea(db(), station, root, current).households,
                            searchCurrentCustomers(db(), CustomerListFilter{}, station).rowCount()};
  };
  ASSERT_EQ(shown(), (QList<qsizetype>{1, 1, 1, 1, 1}));

  const Session administrator = test::administratorSession();
  // deleteArea and addArea return an empty string on success.
  ASSERT_EQ(deleteArea(db(), AreaLevel::Station, {station}, administrator), QString());
  Session clerk;
  clerk.yonghuming = u"二区收费员"_qs;
  ASSERT_TRUE(reloadSessionOperator(db(), clerk));
  // Re-reading keeps the removed station as scope rather than widening it.
  EXPECT_EQ(clerk.quanxian, station);
  EXPECT_EQ(shown(), (QList<qsizetype>{0, 0, 0, 0, 0}));
  // Everyone else still finds the household that carries the name.
  EXPECT_EQ(searchHouseholds(db(), kAll, SearchCriteria{}, current, StatusFilter::All).rowCount(), 13);

  // Set up again, the station finds its customers.
  ASSERT_EQ(addArea(db(), AreaLevel::Station, {station}, administrator), QString());
  EXPECT_EQ(shown()[1], 1);
}

// Pages of any size, put together, are the view's rows in its order, with a
// household of no floor or room (NULL) and two that share every address part
// but the address; the totals cover the whole view, not a page.
TEST_P(HouseholdViewTest, PagesPutTogetherAreTheWholeViewInOrder) {
  // Both rows share every address part and have no floor or room, so the view must still order
  // them consistently. Money columns are inserted as raw integers.
  for (const QString& address : {u"幸福小区 1号楼-1单元-无房号"_qs, u"幸福小区 1号楼-1单元-无房号2"_qs})
    db().exec(u"insert into 客户资料 (客户类型, 客户地区, 小区名称, 大楼名称, 单元, 客户姓名, 联系地址, 当前状态, 是否欠费, "
              "供热面积, 热费金额) values ('居民', '一区', '幸福小区', '1号楼', '1单元', '无房号', :a, '使用', '是', "
              "100000, 2500000)"_qs,
              {{u"a"_qs, address}});
  const auto addresses = [](const ResultTable& t) {
    QStringList out;
    for (const QVariantList& r : t.rows) out.append(r.value(t.columnIndex(u"联系地址"_qs)).toString());
    return out;
  };
  SearchCriteria named;
  named.name = u"无房号"_qs;
  struct Case {
    HouseholdPages pages;
    ResultTable whole;
  };
  const Case cases[] = {
      {HouseholdPages::ofNode(kAll, TreeNodePath{}, current, StatusFilter::All),
       loadHouseholds(db(), kAll, TreeNodePath{}, current, StatusFilter::All)},
      {HouseholdPages::ofNode(kAll, building1, current, StatusFilter::Owing),
       loadHouseholds(db(), kAll, building1, current, StatusFilter::Owing)},
      {HouseholdPages::ofNode(kAll, TreeNodePath{}, archived, StatusFilter::All),
       loadHouseholds(db(), kAll, TreeNodePath{}, archived, StatusFilter::All)},
      {HouseholdPages::found(kAll, named, current, StatusFilter::All),
       searchHouseholds(db(), kAll, named, current, StatusFilter::All)},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.whole.rowCount(), 1);
    for (int size : {1, 2, 5, 100}) {
      // Each page size works on a copy, since next() advances the cursor. c.pages stays unread for
      // totals() below.
      HouseholdPages pages = c.pages;
      ResultTable joined;
      while (!pages.atEnd()) {
        const ResultTable page = pages.next(db(), size);
        // A page may be shorter than asked; the loop ends only when atEnd() says so.
        ASSERT_LE(page.rowCount(), size);
        // Column names come from the first page, which joined starts without.
        if (joined.columns.isEmpty()) joined.columns = page.columns;
        joined.rows += page.rows;
      }
      EXPECT_EQ(joined.columns, c.whole.columns);
      EXPECT_EQ(addresses(joined), addresses(c.whole)) << "page size " << size;
      EXPECT_EQ(joined.rows, c.whole.rows);
    }
    Money area, fee;
    for (const QVariantList& r : c.whole.rows) {
      area += Money::fromRaw(r.value(c.whole.columnIndex(u"供热面积"_qs)).toLongLong());
      fee += Money::fromRaw(r.value(c.whole.columnIndex(u"热费金额"_qs)).toLongLong());
    }
    // Totals are computed for the whole view, independent of paging.
    const HouseholdPages::Totals totals = c.pages.totals(db());
    EXPECT_EQ(totals.households, c.whole.rowCount());
    EXPECT_EQ(totals.area, area);
    EXPECT_EQ(totals.fee, fee);
  }
}

HC_ON_BOTH_ENGINES(HouseholdViewTest);

}  // namespace
}  // namespace hc
