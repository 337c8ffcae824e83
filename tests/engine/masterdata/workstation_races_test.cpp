// Two workstations changing master data at the same moment: each test runs the
// second one on its own thread and connection.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/session.h"
#include "engine/masterdata/area_levels.h"
#include "engine/masterdata/area_renames.h"
#include "engine/masterdata/areas.h"
#include "engine/masterdata/customer_types.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/fixtures.h"
#include "support/other_workstation.h"

namespace hc::test {
namespace {

// The refusal returned by a type change or delete once a charge year exists.
const QString kPricesSettled = u"新年度已经创建，供热标准不能改变，热费标准必须在创建新年度（生成欠费）之前确定"_qs;

// Stations 甲站 … 丁站, each with the district 花园 (building 1号楼, unit
// 1单元) and a few customers of type 居民 (standard 20).
class WorkstationRaceTest : public SchemaTest {
 protected:
  // Builds the type 居民 (standard 20), then every level of each station's place, then 5 customers
  // per station. The running n numbers the 20 addresses from 甲站-1 to 丁站-20, and each area is the
  // raw value 1000000.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    ASSERT_EQ(addCustomerType(db(), {u"居民"_qs, u"20"_qs, {}, {}}, session()), QString());
    int n = 0;
    for (const QString& station : kStations) {
      const AreaPath place{station, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs};
      for (AreaLevel level : {AreaLevel::Station, AreaLevel::District, AreaLevel::Building, AreaLevel::Unit})
        ASSERT_EQ(addArea(db(), level, place, session()), QString());
      for (int i = 0; i < 5; ++i)
        db().exec(u"insert into 客户资料 (联系地址, 客户类型, 客户地区, 小区名称, 大楼名称, 单元, 供热面积, 当前状态) "
                  "values (:地址, '居民', :站, '花园', '1号楼', '1单元', 1000000, '使用')"_qs,
                  {{u"地址"_qs, u"%1-%2"_qs.arg(station).arg(++n)}, {u"站"_qs, station}});
    }
  }

  // Both the table and the condition are pasted into the SQL text.
  int rows(const QString& table, const QString& where = u"1=1"_qs) {
    return db().scalar(u"select count(*) from %1 where %2"_qs.arg(table, where)).toInt();
  }

  // Every area name any table keeps, as one text.
  QString allNames() {
    QStringList out;
    for (const QString& sql : {u"select 区域 from 区域"_qs, u"select 供热站 || 小区名称 from 小区信息"_qs,
                               u"select 供热站 || 小区名称 from 大楼信息"_qs, u"select 供热站 || 小区名称 from 单元信息"_qs,
                               u"select 客户地区 || 小区名称 from 客户资料"_qs, u"select 权限 from 登陆"_qs})
      for (const QVariantList& r : db().select(sql).rows) out.append(r.value(0).toString());
    return out.join(u',');
  }

  inline static const QStringList kStations{u"甲站"_qs, u"乙站"_qs, u"丙站"_qs, u"丁站"_qs};
};

TEST_P(WorkstationRaceTest, TwoWorkstationsAddingOnePlaceKeepOneRow) {
  for (const auto& [level, place] : {
           std::pair{AreaLevel::Station, AreaPath{u"新站"_qs}},
           std::pair{AreaLevel::District, AreaPath{u"甲站"_qs, u"西区"_qs}},
           std::pair{AreaLevel::Building, AreaPath{u"甲站"_qs, u"花园"_qs, u"9号楼"_qs}},
           std::pair{AreaLevel::Unit, AreaPath{u"甲站"_qs, u"花园"_qs, u"1号楼"_qs, u"9单元"_qs}},
       }) {
    const QStringList names = areaNames(place, level);
    SCOPED_TRACE(names.join(u'/').toStdString());
    // The open transaction holds the first add uncommitted, so the second workstation's add has to
    // wait on it.
    Transaction first(db());
    ASSERT_EQ(addArea(db(), level, place, session()), QString());
    // The second types the name with a space after it.
    AreaPath typed = place;
    // Indexed by the level's integer value, so this array must follow AreaLevel's order: station,
    // district, building, unit.
    QString* last[] = {&typed.station, &typed.district, &typed.building, &typed.unit};
    *last[int(level)] += u' ';
    OtherWorkstation second(testDatabase(),
                            [&](Database& other) { return addArea(other, level, typed, administratorSession()); });
    // Committing only after the second connection is seen waiting makes its duplicate check run
    // after the commit, not before the first add.
    waitUntilAConnectionWaits(testDatabase());
    first.commit();
    // The level's duplicate refusal shows that the trailing space was trimmed before the names
    // were compared.
    EXPECT_EQ(second.result(), areaLevelInfo(level).duplicate);
    QVariantMap params;
    const AreaLevelInfo& info = areaLevelInfo(level);
    // matchNames builds the condition over the level's columns and fills params. Exactly one row
    // must match.
    EXPECT_EQ(db().scalar(u"select count(*) from %1 where %2"_qs.arg(info.table, matchNames(info.columns, names, params)),
                          params).toInt(), 1);
  }
}

TEST_P(WorkstationRaceTest, ARenameThatLostTheRaceChangesNothing) {
  // Not const, because renameStation is given a modifiable Session. The second lambdas copy admin
  // into s for the same reason.
  Session session = administratorSession();
  struct Case {
    QString what;
    std::function<void(Database&)> first;   // commits while the second waits
    std::function<QString(Database&)> second;
    QString refusal;
  };
  const Session admin = administratorSession();
  // In each case the first workstation renames or deletes a place, and the second then tries to
  // change the same old place to a name containing 错.
  const Case cases[] = {
      {u"station renamed"_qs,
       [&](Database& db) { ASSERT_EQ(renameStation(db, u"甲站"_qs, u"甲新"_qs, session), QString()); },
       [admin](Database& db) {
         Session s = admin;
         return renameStation(db, u"甲站"_qs, u"甲错"_qs, s);
       },
       u"原供热站已不存在！！"_qs},
      {u"station deleted"_qs,
       [&](Database& db) { ASSERT_EQ(deleteArea(db, AreaLevel::Station, {u"乙站"_qs}, admin), QString()); },
       [admin](Database& db) {
         Session s = admin;
         return renameStation(db, u"乙站"_qs, u"乙错"_qs, s);
       },
       u"原供热站已不存在！！"_qs},
      {u"district changed"_qs,
       [&](Database& db) {
         ASSERT_EQ(changeDistrict(db, u"丙站"_qs, u"花园"_qs, u"丙站"_qs, u"南区"_qs, admin), QString());
       },
       [admin](Database& db) { return changeDistrict(db, u"丙站"_qs, u"花园"_qs, u"丙站"_qs, u"丙错"_qs, admin); },
       u"原小区已不存在！！"_qs},
      {u"district deleted"_qs,
       [&](Database& db) {
         ASSERT_EQ(deleteArea(db, AreaLevel::District, {u"丁站"_qs, u"花园"_qs}, admin), QString());
       },
       [admin](Database& db) { return changeDistrict(db, u"丁站"_qs, u"花园"_qs, u"甲站"_qs, u"丁错"_qs, admin); },
       u"原小区已不存在！！"_qs},
  };
  // The cases run in turn on one database, each on its own station, so one case's changes do not
  // hide another's.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what.toStdString());
    Transaction first(db());
    c.first(db());
    OtherWorkstation second(testDatabase(), c.second);
    waitUntilAConnectionWaits(testDatabase());
    first.commit();
    EXPECT_EQ(second.result(), c.refusal);
    EXPECT_FALSE(allNames().contains(u'错')) << allNames().toStdString();
  }
  // The first workstation's changes stuck: 甲站's 5 customers are now at 甲新, and 丙站's 5 are now in
  // 南区.
  EXPECT_EQ(rows(u"客户资料"_qs, u"客户地区='甲新'"_qs), 5);
  EXPECT_EQ(rows(u"客户资料"_qs, u"小区名称='南区'"_qs), 5);
}

TEST_P(WorkstationRaceTest, AChargeYearOpenedElsewhereFreezesPricesOfAnEarlierSession) {
  Session loggedInEarlier = administratorSession();  // read no current year
  // The year is written through a separate connection, after this session was created.
  testDatabase().connect()->exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);
  const auto customers = [&] {
    return db().select(u"select 联系地址, 客户类型, 供热标准, 热费金额 from 客户资料 order by 联系地址"_qs).rows;
  };
  const auto before = customers();
  // Both a price change and a rename are refused, even though the session holds no year.
  EXPECT_EQ(changeCustomerType(db(), u"居民"_qs, {u"居民"_qs, u"30"_qs, {}, {}}, loggedInEarlier), kPricesSettled);
  EXPECT_EQ(changeCustomerType(db(), u"居民"_qs, {u"民用"_qs, u"20"_qs, {}, {}}, loggedInEarlier), kPricesSettled);
  EXPECT_EQ(customerTypeDeleteRefusal(db(), u"居民"_qs, loggedInEarlier), kPricesSettled);
  bool deleted = true;
  EXPECT_EQ(deleteCustomerType(db(), u"居民"_qs, loggedInEarlier, &deleted), kPricesSettled);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(customers(), before);
  // The raw value 200000 is 20 in ten-thousandths, the standard set in SetUp.
  EXPECT_EQ(findCustomerType(db(), u"居民"_qs).value().heatingStandard, Money::fromRaw(200000));
}

// Two workstations run these loops concurrently with no ordering between them, and neither may be
// refused.
TEST_P(WorkstationRaceTest, TypeChangesAndStationRenamesAtOnceBothFinish) {
  constexpr int kRounds = 12;
  OtherWorkstation prices(testDatabase(), [](Database& db) {
    const Session s = administratorSession();
    for (int i = 0; i < kRounds; ++i)
      if (QString r = changeCustomerType(db, u"居民"_qs, {u"居民"_qs, QString::number(21 + i % 2), {}, {}}, s);
          !r.isEmpty())
        return r;
    return QString();
  });
  OtherWorkstation renames(testDatabase(), [](Database& db) {
    Session s = administratorSession();
    for (int i = 0; i < kRounds; ++i)
      for (const QString& station : kStations) {
        // Odd rounds rename each station back, so after the last round, i = 11, every station has
        // its original name again.
        const QString from = i % 2 ? station + u'新' : station;
        const QString to = i % 2 ? station : station + u'新';
        if (QString r = renameStation(db, from, to, s); !r.isEmpty()) return r;
      }
    return QString();
  });
  EXPECT_EQ(prices.result(), QString());
  EXPECT_EQ(renames.result(), QString());
  // Each of the 20 customers has area 100, and 100 × 22 = 2200, stored as raw 22000000. Every
  // customer got the last price even while its station was being renamed.
  EXPECT_EQ(rows(u"客户资料"_qs, u"供热标准=220000 and 热费金额=22000000"_qs), 20);
  EXPECT_EQ(rows(u"客户资料"_qs, u"客户地区 in ('甲站','乙站','丙站','丁站')"_qs), 20);
}

HC_ON_BOTH_ENGINES(WorkstationRaceTest);

}  // namespace
}  // namespace hc::test
