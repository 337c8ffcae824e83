/*
 * Tests the area master data: adding, renaming, moving, merging and deleting stations, districts,
 * buildings and units, plus the pick lists built from them. SetUp builds a small tree with
 * customers whose rows copy area names into every table in kNameTables; dump snapshots those
 * columns as sorted text per table. Each case first computes the expected snapshot, by editing a
 * dump directly or through rewritten. It then calls the engine and compares the whole snapshot, so
 * a stray change in any table shows up. Refusals must leave the snapshot unchanged.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <functional>

#include "engine/core/session.h"
#include "engine/masterdata/area_renames.h"
#include "engine/masterdata/areas.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// Every table that keeps area names, with the columns compared: the station
// first, then the district where the table has one.
const QList<std::pair<QString, QString>> kNameTables{
    {u"区域"_qs, u"区域"_qs},
    {u"小区信息"_qs, u"供热站,小区名称"_qs},
    {u"大楼信息"_qs, u"供热站,小区名称,大楼名称"_qs},
    {u"单元信息"_qs, u"供热站,小区名称,大楼名称,单元名称"_qs},
    {u"客户资料"_qs, u"客户地区,小区名称,大楼名称,单元,联系地址"_qs},
    {u"历史客户资料"_qs, u"客户地区,小区名称,联系地址"_qs},
    {u"交费明细表"_qs, u"客户地区,小区名称,联系地址"_qs},
    {u"欠费明细表"_qs, u"客户地区,小区名称,联系地址"_qs},
    {u"预收剩余表"_qs, u"换热站,小区名称,联系地址"_qs},
    {u"登陆"_qs, u"权限,用户"_qs},
};
// Indexed by int(AreaLevel), so this order must match the enum's: station, district, building,
// unit.
const QStringList kHierarchy{u"区域"_qs, u"小区信息"_qs, u"大楼信息"_qs, u"单元信息"_qs};

// Table -> its rows as "a|b|c", sorted.
using Dump = QMap<QString, QStringList>;

// Rewrites the rows of every table with a district (or of the station tables
// when `stationTables`), field by field.
Dump rewritten(Dump dump, const std::function<void(QStringList&)>& change, bool stationTables) {
  for (auto it = dump.begin(); it != dump.end(); ++it) {
    // 区域 and 登陆 hold no district, so a district change skips them; rows are sorted again because
    // dump compares sorted lists.
    const bool hasDistrict = it.key() != u"区域"_qs && it.key() != u"登陆"_qs;
    if (!hasDistrict && !stationTables) continue;
    for (QString& row : it.value()) {
      QStringList fields = row.split(u'|');
      // change receives the fields in kNameTables order, so f[0] is the station and f[1] the
      // district.
      change(fields);
      row = fields.join(u'|');
    }
    it.value().sort();
  }
  return dump;
}

// Two stations each with a district 花园, a station 空站 nobody lives in, and
// three customers with a row in every table that copies area names.
class AreasTest : public SchemaTest {
 protected:
  // Both 一站 and 二站 have a 花园 with a 1号楼, which exercises merges and same-named places under
  // different stations. The 登陆 row keeps a station name in 权限, so renames must reach user rights.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    for (const QString& s : {u"一站"_qs, u"二站"_qs, u"空站"_qs}) add(AreaLevel::Station, {s});
    for (const AreaPath& p : {AreaPath{u"一站"_qs, u"花园"_qs}, AreaPath{u"一站"_qs, u"东区"_qs},
                              AreaPath{u"二站"_qs, u"花园"_qs}, AreaPath{u"空站"_qs, u"花园"_qs}})
      add(AreaLevel::District, p);
    for (const AreaPath& p : {AreaPath{u"一站"_qs, u"花园"_qs, u"1号楼"_qs}, AreaPath{u"一站"_qs, u"花园"_qs, u"2号楼"_qs},
                              AreaPath{u"一站"_qs, u"东区"_qs, u"3号楼"_qs}, AreaPath{u"二站"_qs, u"花园"_qs, u"1号楼"_qs},
                              AreaPath{u"空站"_qs, u"花园"_qs, u"1号楼"_qs}})
      add(AreaLevel::Building, p);
    for (const AreaPath& p : {AreaPath{u"一站"_qs, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs},
                              AreaPath{u"一站"_qs, u"花园"_qs, u"1号楼"_qs, u"2单元"_qs},
                              AreaPath{u"一站"_qs, u"花园"_qs, u"2号楼"_qs, u"1单元"_qs},
                              AreaPath{u"一站"_qs, u"东区"_qs, u"3号楼"_qs, u"1单元"_qs},
                              AreaPath{u"二站"_qs, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs},
                              AreaPath{u"空站"_qs, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs}})
      add(AreaLevel::Unit, p);
    customer(u"一站花园1-1-101"_qs, {u"一站"_qs, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs}, 1);
    customer(u"一站东区3-1-201"_qs, {u"一站"_qs, u"东区"_qs, u"3号楼"_qs, u"1单元"_qs}, 2);
    customer(u"二站花园1-1-101"_qs, {u"二站"_qs, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs}, 3);
    db().exec(u"insert into 登陆 (用户, 权限) values ('一站收费员', :权限)"_qs, {{u"权限"_qs, u"一站"_qs}});
  }

  // An ASSERT inside a void helper only leaves the helper, so SetUp carries on after a failed add;
  // the failure is still reported.
  void add(AreaLevel level, const AreaPath& path) { ASSERT_EQ(addArea(db(), level, path, session()), QString()); }

  // Writes one address into five tables with its station and district; serial fills 流水号2 so the
  // payment rows differ.
  void customer(const QString& address, const AreaPath& at, int serial) {
    const QVariantMap p{{u"地址"_qs, address}, {u"站"_qs, at.station}, {u"区"_qs, at.district},
                        {u"楼"_qs, at.building}, {u"单元"_qs, at.unit}, {u"号"_qs, serial}};
    db().exec(u"insert into 客户资料 (联系地址,客户地区,小区名称,大楼名称,单元) values (:地址,:站,:区,:楼,:单元)"_qs, p);
    db().exec(u"insert into 历史客户资料 (联系地址,客户地区,小区名称,年度) values (:地址,:站,:区,'2023')"_qs, p);
    db().exec(u"insert into 交费明细表 (联系地址,客户地区,小区名称,流水号2) values (:地址,:站,:区,:号)"_qs, p);
    db().exec(u"insert into 欠费明细表 (联系地址,客户地区,小区名称) values (:地址,:站,:区)"_qs, p);
    db().exec(u"insert into 预收剩余表 (联系地址,换热站,小区名称) values (:地址,:站,:区)"_qs, p);
  }

  // Skips missing tables, so a snapshot still works after a table is dropped; sorting makes the
  // snapshot independent of row order.
  Dump dump() {
    Dump out;
    for (const auto& [table, columns] : kNameTables) {
      if (!db().tableExists(table)) continue;
      QStringList rows;
      for (const QVariantList& r : db().select(u"select %1 from %2"_qs.arg(columns, table)).rows) {
        QStringList fields;
        for (const QVariant& v : r) fields.append(v.toString());
        rows.append(fields.join(u'|'));
      }
      rows.sort();
      out.insert(table, rows);
    }
    return out;
  }
};

TEST_P(AreasTest, AddRefusesBlanksAndDuplicatesAndStoresTheRest) {
  struct Case {
    AreaLevel level;
    AreaPath path;
    QString refusal;  // empty: added
  };
  // The cases run in order on one database, and each takes its expected snapshot from the state
  // earlier cases left, so 新站 stays once added.
  for (const Case& c : {
           Case{AreaLevel::Station, {u""_qs}, u"请输入供热站名称！！"_qs},
           Case{AreaLevel::Station, {u"  "_qs}, u"请输入供热站名称！！"_qs},
           Case{AreaLevel::Station, {u"一站"_qs}, u"已有重复的区域设置！！"_qs},
           Case{AreaLevel::Station, {u"新站"_qs}, {}},
           Case{AreaLevel::District, {u""_qs, u"西区"_qs}, u"请选择供热站！！"_qs},
           Case{AreaLevel::District, {u"一站"_qs, u""_qs}, u"请输入小区名称！！"_qs},
           Case{AreaLevel::District, {u"一站"_qs, u"花园"_qs}, u"已有重复的小区设置！！"_qs},
           Case{AreaLevel::District, {u"二站"_qs, u"东区"_qs}, {}},  // 东区 of 一站 is another district
           Case{AreaLevel::Building, {u"一站"_qs, u""_qs, u"9号楼"_qs}, u"请选择小区！！"_qs},
           Case{AreaLevel::Building, {u"一站"_qs, u"花园"_qs, u""_qs}, u"请输入楼号！！"_qs},
           Case{AreaLevel::Building, {u"一站"_qs, u"花园"_qs, u"1号楼"_qs}, u"已有重复的大楼设置！！"_qs},
           Case{AreaLevel::Building, {u"一站"_qs, u"东区"_qs, u"1号楼"_qs}, {}},
           Case{AreaLevel::Unit, {u"一站"_qs, u"花园"_qs, u""_qs, u"1单元"_qs}, u"请选择楼号！！"_qs},
           Case{AreaLevel::Unit, {u"一站"_qs, u"花园"_qs, u"1号楼"_qs, u" "_qs}, u"请输入单元名称！！"_qs},
           Case{AreaLevel::Unit, {u"一站"_qs, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs}, u"已有重复的单元设置！！"_qs},
           Case{AreaLevel::Unit, {u"一站"_qs, u"花园"_qs, u"1号楼"_qs, u"3单元"_qs}, {}},
       }) {
    // The path is cut to the level: a unit path gives four names and a station path gives one,
    // matching the column count of that level's table.
    const QStringList names = areaNames(c.path, c.level);
    SCOPED_TRACE(names.join(u'/').toStdString());
    Dump expected = dump();
    if (c.refusal.isEmpty()) {
      // An accepted add inserts exactly one row into its level's table and nothing elsewhere.
      expected[kHierarchy[int(c.level)]].append(names.join(u'|'));
      expected[kHierarchy[int(c.level)]].sort();
    }
    EXPECT_EQ(addArea(db(), c.level, c.path, session()), c.refusal);
    EXPECT_EQ(dump(), expected);
  }
}

TEST_P(AreasTest, RenamingAStationRewritesEveryCopyButNoAddress) {
  // The session's right names the renamed station, so the rename must carry it along; the second
  // rename, under 总部, must leave it alone.
  session().quanxian = u"一站"_qs;
  // Only whole first fields change, so addresses such as 一站花园1-1-101 keep their text; 区域 and 登陆
  // are included.
  const Dump expected = rewritten(dump(), [](QStringList& f) { if (f[0] == u"一站"_qs) f[0] = u"三站"_qs; }, true);
  EXPECT_EQ(renameStation(db(), u"一站"_qs, u"三站"_qs, session()), QString());
  EXPECT_EQ(dump(), expected);
  EXPECT_EQ(session().quanxian, u"三站"_qs);

  session().quanxian = u"总部"_qs;
  EXPECT_EQ(renameStation(db(), u"三站"_qs, u"四站"_qs, session()), QString());
  EXPECT_EQ(session().quanxian, u"总部"_qs);
}

TEST_P(AreasTest, StationRenameRefusalsChangeNothing) {
  const Dump before = dump();
  for (const auto& [from, to, refusal] : {
           // Renaming to an existing name, the station's own included, counts as a duplicate.
           std::tuple{u"一站"_qs, u"二站"_qs, u"已有重复的区域设置！！"_qs},
           std::tuple{u"一站"_qs, u"一站"_qs, u"已有重复的区域设置！！"_qs},
           std::tuple{u"一站"_qs, u" "_qs, u"请输入供热站名称！！"_qs},
           std::tuple{u"无此站"_qs, u"新站"_qs, u"原供热站已不存在！！"_qs},
       }) {
    SCOPED_TRACE(to.toStdString());
    EXPECT_EQ(renameStation(db(), from, to, session()), refusal);
    EXPECT_EQ(dump(), before);
  }
}

TEST_P(AreasTest, MovingADistrictTakesItsBuildingsUnitsAndCustomersAlong) {
  // Both fields of a matching row change together; station-only tables are left out because a
  // district move touches no station row.
  const auto move = [](QStringList& f) {
    if (f[0] == u"一站"_qs && f[1] == u"花园"_qs) f[0] = u"二站"_qs, f[1] = u"西区"_qs;
  };
  const Dump expected = rewritten(dump(), move, false);
  EXPECT_EQ(changeDistrict(db(), u"一站"_qs, u"花园"_qs, u"二站"_qs, u"西区"_qs, session()), QString());
  EXPECT_EQ(dump(), expected);
  // The building and unit columns stay, so the customer keeps its place below the moved district.
  EXPECT_EQ(db().scalar(u"select count(*) from 客户资料 where 联系地址='一站花园1-1-101' and 客户地区='二站' "
                        "and 小区名称='西区' and 大楼名称='1号楼' and 单元='1单元'"_qs).toInt(), 1);
}

TEST_P(AreasTest, MovingADistrictOntoAnExistingOneMergesThemKeepingEachPlaceOnce) {
  const auto merge = [](QStringList& f) {
    // Only the station changes, so 一站/花园 lands on the existing 二站/花园.
    if (f[0] == u"一站"_qs && f[1] == u"花园"_qs) f[0] = u"二站"_qs;
  };
  Dump expected = rewritten(dump(), merge, false);
  // The hierarchy tables keep each place once, so the 1号楼 and 1号楼/1单元 that now exist twice appear
  // a single time; the other tables keep every row.
  for (const QString& table : kHierarchy) expected[table].removeDuplicates();
  EXPECT_EQ(changeDistrict(db(), u"一站"_qs, u"花园"_qs, u"二站"_qs, u"花园"_qs, session()), QString());
  EXPECT_EQ(dump(), expected);
  // The merged district lists the buildings of both sources.
  EXPECT_EQ(buildingNames(db(), u"二站"_qs, u"花园"_qs), (QStringList{u"1号楼"_qs, u"2号楼"_qs}));
}

TEST_P(AreasTest, DistrictChangeRefusalsChangeNothing) {
  const Dump before = dump();
  struct Case {
    QString fromStation, fromDistrict, toStation, toDistrict, refusal;
  };
  for (const Case& c : {
           Case{u"一站"_qs, u"花园"_qs, u"二站"_qs, u""_qs, u"请输入小区名称！！"_qs},
           Case{u"一站"_qs, u"花园"_qs, u""_qs, u"西区"_qs, u"请选择供热站！！"_qs},
           Case{u"一站"_qs, u"无此区"_qs, u"二站"_qs, u"西区"_qs, u"原小区已不存在！！"_qs},
           Case{u"二站"_qs, u"东区"_qs, u"二站"_qs, u"西区"_qs, u"原小区已不存在！！"_qs},
           Case{u"一站"_qs, u"花园"_qs, u"一站"_qs, u"花园"_qs, {}},
       }) {
    SCOPED_TRACE((c.toStation + u'/' + c.toDistrict).toStdString());
    EXPECT_EQ(changeDistrict(db(), c.fromStation, c.fromDistrict, c.toStation, c.toDistrict, session()), c.refusal);
    EXPECT_EQ(dump(), before);
  }
}

TEST_P(AreasTest, AFailingStatementRollsTheWholeRenameBack) {
  // The prepaid balances are rewritten near the end: without the table the rename fails late.
  db().exec(u"drop table 预收剩余表"_qs);
  const Dump before = dump();
  // Both calls throw DbError, and the snapshot taken after the drop must survive both.
  EXPECT_THROW(renameStation(db(), u"一站"_qs, u"三站"_qs, session()), DbError);
  EXPECT_THROW(changeDistrict(db(), u"一站"_qs, u"花园"_qs, u"二站"_qs, u"西区"_qs, session()), DbError);
  EXPECT_EQ(dump(), before);
  // A depth of 0 shows the transaction was closed after the throw rather than left open.
  EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(AreasTest, DeleteRemovesOnlyThePlaceItself) {
  struct Case {
    AreaLevel level;
    AreaPath path;
  };
  // The station goes first: its districts, buildings, units and customers stay.
  for (const Case& c : {
           Case{AreaLevel::Station, {u"一站"_qs}},
           Case{AreaLevel::District, {u"一站"_qs, u"花园"_qs}},
           Case{AreaLevel::Building, {u"一站"_qs, u"花园"_qs, u"2号楼"_qs}},
           Case{AreaLevel::Unit, {u"一站"_qs, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs}},
       }) {
    const QStringList names = areaNames(c.path, c.level);
    SCOPED_TRACE(names.join(u'/').toStdString());
    Dump expected = dump();
    const QString& table = kHierarchy[int(c.level)];
    // Removes only rows whose leading fields equal the path, so deleting 2号楼 still leaves
    // 一站|花园|2号楼|1单元 in 单元信息.
    expected[table].removeIf([&](const QString& row) { return row.split(u'|').mid(0, names.size()) == names; });
    EXPECT_EQ(deleteArea(db(), c.level, c.path, session()), QString());
    EXPECT_EQ(dump(), expected);
  }
}

TEST_P(AreasTest, PickListsFollowTheChosenStationAndDistrict) {
  // Numbered stations come first, by number, and unnumbered ones after them.
  EXPECT_EQ(setStationSortNumber(db(), u"二站"_qs, 1, session()), QString());
  EXPECT_EQ(setStationSortNumber(db(), u"一站"_qs, 2, session()), QString());
  EXPECT_EQ(stationNames(db()), (QStringList{u"二站"_qs, u"一站"_qs, u"空站"_qs}));  // none numbered last
  // std::nullopt clears the number; with only 一站 numbered, it now leads.
  EXPECT_EQ(setStationSortNumber(db(), u"二站"_qs, std::nullopt, session()), QString());
  EXPECT_EQ(stationNames(db()), (QStringList{u"一站"_qs, u"二站"_qs, u"空站"_qs}));
  // The cleared number reads back as null, not zero.
  EXPECT_TRUE(areaRows(db(), AreaLevel::Station).rows.at(1).at(1).isNull());

  // Lists only the districts of the given station, in label order.
  EXPECT_EQ(districtNames(db(), u"一站"_qs), (QStringList{u"东区"_qs, u"花园"_qs}));
  EXPECT_EQ(districtNames(db(), u"无此站"_qs), QStringList());
  // Districts of one name under two stations keep their buildings apart.
  EXPECT_EQ(buildingNames(db(), u"一站"_qs, u"花园"_qs), (QStringList{u"1号楼"_qs, u"2号楼"_qs}));
  EXPECT_EQ(buildingNames(db(), u"二站"_qs, u"花园"_qs), QStringList{u"1号楼"_qs});

  const ResultTable units = areaRows(db(), AreaLevel::Unit);
  EXPECT_EQ(units.columns, (QStringList{u"供热站"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"单元名称"_qs}));
  // The first unit row begins with 一站/东区, the same label order the pick lists use.
  EXPECT_EQ(units.rows.first(), (QVariantList{u"一站"_qs, u"东区"_qs, u"3号楼"_qs, u"1单元"_qs}));
}

// Instantiates the parameterized suite on both engines, so the TEST_P cases above run.
HC_ON_BOTH_ENGINES(AreasTest);

}  // namespace
}  // namespace hc::test
