// The shipped upgrade that records what the card import took off items beyond
// its payments, and keeps room for the customer rows a new year overwrites,
// run on a database from before it.
#include <gtest/gtest.h>

#include "engine/core/schema_upgrade.h"
#include "engine/customers/item_adjustments.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

class ItemAdjustmentUpgradeTest : public SchemaTest {
 protected:
  UpgradeResult upgrade() {
    ConnectionSettings shipped;
    shipped.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
    shipped.readOnly = true;
    return upgradeMainDatabase(db(), *Database::open(shipped));
  }
  void payment(qint64 serial, const QVariant& surcharge, const QVariant& refund, qint64 reduction) {
    db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,减免金额,协议增加,计量退减,流水号2,操作员,交费日期) "
              "values ('甲','2025','供暖年费',1000000,:i,:g,:h,:n,'张','2025-11-20')"_qs,
              {{u"i"_qs, reduction}, {u"g"_qs, surcharge}, {u"h"_qs, refund}, {u"n"_qs, serial}});
  }
};

TEST_P(ItemAdjustmentUpgradeTest, CardRowsAlreadyBookedAreRecordedOnceAndCounterRowsNot) {
  db().exec(u"drop table 欠费调整记录"_qs);
  db().exec(u"drop table 新年度前客户资料"_qs);
  payment(1, 1000000, 500000, 300000);  // a card row: 50 + 30 − 100 = −20
  payment(2, 0, 0, 0);                  // a card row that took off only its payment
  payment(3, 0, 0, 200000);             // a card row with a reduction of 20
  payment(4, QVariant(), QVariant(), 300000);  // the counter's: its reduction is the customer's own

  EXPECT_EQ(upgrade().failed, 0);
  EXPECT_EQ(itemAdjustments(db(), u"甲"_qs, u"2025"_qs, u"供暖年费"_qs), Money::fromText(u"0"_qs));
  QStringList rows;
  for (const QVariantList& r :
       db().select(u"select 流水号2,调整金额,调整类型,操作员,调整时间 from 欠费调整记录 order by 流水号2"_qs).rows) {
    QStringList cells;
    for (const QVariant& v : r) cells.append(v.toString());
    rows.append(cells.join(u'|'));
  }
  EXPECT_EQ(rows, (QStringList{u"1|-200000|卡号收费导入|张|2025-11-20"_qs, u"3|200000|卡号收费导入|张|2025-11-20"_qs}));
  EXPECT_EQ(db().scalar(u"select count(*) from 新年度前客户资料"_qs).toInt(), 0);
}

HC_ON_BOTH_ENGINES(ItemAdjustmentUpgradeTest);

}  // namespace
}  // namespace hc::test
