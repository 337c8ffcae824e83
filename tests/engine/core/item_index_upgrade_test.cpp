// The shipped upgrade that finds an address's items by address, year and fee
// name in one index, run on a database from before it, twice.
#include <gtest/gtest.h>

#include "engine/core/schema_upgrade.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

class ItemIndexUpgradeTest : public SchemaTest {
 protected:
  UpgradeResult upgrade() {
    ConnectionSettings shipped;
    shipped.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
    shipped.readOnly = true;
    return upgradeMainDatabase(db(), *Database::open(shipped));
  }
  QStringList itemIndexes() {
    const QString sql =
        engine() == DbEngine::SQLite
            ? u"select name from sqlite_master where type='index' and tbl_name='欠费明细表' order by name"_qs
            : u"select indexname from pg_indexes where tablename='欠费明细表' order by indexname"_qs;
    QStringList out;
    for (const QVariantList& r : db().select(sql).rows) out.append(r[0].toString());
    return out;
  }
};

TEST_P(ItemIndexUpgradeTest, TheTwoColumnAddressIndexGivesWayToTheThreeColumnOne) {
  db().exec(u"drop index 欠费明细表_地址年度费用"_qs);
  db().exec(u"create index 欠费明细表_地址年度 on 欠费明细表 (联系地址, 交费年度)"_qs);
  const QStringList expected{u"欠费明细表_地址年度费用"_qs, u"欠费明细表_年度费用"_qs};
  EXPECT_EQ(upgrade().failed, 0);
  EXPECT_EQ(itemIndexes().filter(u"年度"_qs), expected);
  // Run again, as after a version that was cut short: nothing fails, nothing changes.
  db().exec(u"update 版本号 set 版本号='22'"_qs);
  EXPECT_EQ(upgrade().failed, 0);
  EXPECT_EQ(itemIndexes().filter(u"年度"_qs), expected);
}

HC_ON_BOTH_ENGINES(ItemIndexUpgradeTest);

}  // namespace
}  // namespace hc::test
