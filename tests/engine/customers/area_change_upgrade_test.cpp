// The shipped upgrade that gives area-change records a key and a full time of day.
#include <gtest/gtest.h>

#include "engine/core/schema_upgrade.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

class AreaChangeUpgradeTest : public SchemaTest {};

// Rebuilds 面积变更记录 in its old shape, runs the upgrade against the shipped read-only database, and
// then reads the rows back ordered by the new Id. 乙 is inserted before 甲 even though its date is
// later, so a matching order shows that Ids follow insertion order rather than date.
TEST_P(AreaChangeUpgradeTest, RecordsKeepTheirDataGainKeysInWrittenOrderAndTakeATimeOfDay) {
  // As the table was: a ten-character date and no key.
  db().exec(u"drop table 面积变更记录"_qs);
  db().exec(u"create table 面积变更记录 (姓名 VARCHAR(50), 联系地址 VARCHAR(255), 变更前面积 BIGINT, "
            "变更后面积 BIGINT, 变更面积 BIGINT, 变更年度 VARCHAR(10), 变更日期 VARCHAR(10), 备注 VARCHAR(255))"_qs);
  // The index on 联系地址 is part of the old starting state, so the upgrade must carry it through.
  db().exec(u"create index 面积变更记录_地址 on 面积变更记录 (联系地址)"_qs);
  db().exec(u"insert into 面积变更记录 values ('乙', '户2', 1, 2, 1, '2025', '2025-11-02', 'b'), "
            "('甲', '户1', 3, 4, 1, '2025', '2025-11-01', 'a')"_qs);
  ConnectionSettings shipped;
  shipped.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
  shipped.readOnly = true;
  // The outcome's failed count must be zero for the upgrade to count as clean.
  EXPECT_EQ(upgradeMainDatabase(db(), *Database::open(shipped)).failed, 0);

  // The new row names its columns and leaves Id out, so the upgraded table must supply the key
  // itself and accept a date with seconds.
  db().exec(u"insert into 面积变更记录 (姓名, 联系地址, 变更前面积, 变更后面积, 变更面积, 变更年度, 变更日期, 备注) "
            "values ('丙', '户3', 5, 7, 2, '2026', '2026-11-02 09:30:15', 'c')"_qs);
  QStringList rows;
  for (const QVariantList& r :
       db().select(u"select 姓名, 联系地址, 变更前面积, 变更后面积, 变更面积, 变更年度, 变更日期, 备注 from 面积变更记录 "
                   "order by Id"_qs)
           .rows) {
    QStringList cells;
    for (const QVariant& v : r) cells.append(v.toString());
    rows.append(cells.join(u'|'));
  }
  EXPECT_EQ(rows, (QStringList{u"乙|户2|1|2|1|2025|2025-11-02|b"_qs, u"甲|户1|3|4|1|2025|2025-11-01|a"_qs,
                               u"丙|户3|5|7|2|2026|2026-11-02 09:30:15|c"_qs}));
  // count(distinct) skips nulls, so a count of 3 across 3 rows shows that every row has an Id and
  // that no two Ids are equal.
  EXPECT_EQ(db().scalar(u"select count(distinct Id) from 面积变更记录"_qs).toInt(), 3);
}

}  // namespace

HC_ON_BOTH_ENGINES(AreaChangeUpgradeTest);

}  // namespace hc::test
