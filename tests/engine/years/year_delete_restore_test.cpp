// Deleting a charge year just created gives the company back as it was before
// the creation, customer rows included; the new year's opening-fee items flag
// their customers as owing the opening fee.
#include <gtest/gtest.h>

#include "engine/core/schema.h"
#include "year_change_fixture.h"

namespace hc {
namespace {

using test::m;
using test::raw;

class YearDeleteRestoreTest : public test::YearChangeTest {
 protected:
  // Every main table, every row and column, as sorted text.
  QStringList dump() {
    QStringList out;
    for (const TableDef& t : schemaTables()) {
      if (t.location != SchemaLocation::Main) continue;
      QStringList rows;
      for (const QVariantList& r : db().select(u"select * from "_qs + t.name).rows) {
        QStringList cells;
        for (const QVariant& v : r) cells.append(v.isNull() ? u"∅"_qs : v.toString());
        rows.append(t.name + u": "_qs + cells.join(u'|'));
      }
      rows.sort();
      out += rows;
    }
    return out;
  }

  // A company with every kind of customer the creation changes: paid up last
  // year, a new account with an opening fee and its late fee, stopped with a
  // stop fee by ratio, occupying, prepaid above and below its fee, and one
  // not in use.
  void company() {
    s.kaihufei = s.tinggongfei = s.zhanyongfei = u"是"_qs;
    s.kaihufei_jiage = m("10");
    s.tinggongfei_bilv = m("30");
    addCustomer(u"交清"_qs);
    addCustomer(u"新户"_qs, {{u"新开户"_qs, u"是"_qs}, {u"开户滞纳金"_qs, raw("7")}, {u"开户减免"_qs, raw("5")},
                             {u"是否欠开户费"_qs, u"否"_qs}});
    addCustomer(u"停供"_qs, {{u"当前状态"_qs, u"停供"_qs}, {u"应收停供费"_qs, raw("111")}, {u"是否欠费"_qs, u"是"_qs}});
    addCustomer(u"占用"_qs, {{u"当前状态"_qs, u"占用"_qs}, {u"应收占网费"_qs, raw("90")}});
    addCustomer(u"预收多"_qs, {{u"最后缴纳日期"_qs, QVariant()}});
    addCustomer(u"预收少"_qs, {{u"已缴费用"_qs, QVariant()}});
    addCustomer(u"撤网"_qs, {{u"当前状态"_qs, u"撤网户"_qs}, {u"是否欠开户费"_qs, u"是"_qs}});
    addPrepaid(u"预收多"_qs, "2500");
    addPrepaid(u"预收少"_qs, "300");
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values ('交清','2025','供暖年费',5,5)"_qs);
    addPayment(u"2025"_qs);
    ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
    // Tidied while no year is current, as the customer list's tools do.
    db().exec(u"update 客户资料 set 新开户='是' where 联系地址='新户'"_qs);
  }
};

TEST_P(YearDeleteRestoreTest, DeletingTheNewYearGivesBackEveryTableAsItWas) {
  company();
  const QStringList before = dump();
  const YearChangeOutcome created = createChargeYear(db(), request(u"2026"_qs, true), s);
  ASSERT_TRUE(created.done()) << created.message.toStdString();
  ASSERT_NE(dump(), before);
  const YearChangeOutcome deleted = deleteChargeYear(db(), u"2026"_qs, s);
  ASSERT_TRUE(deleted.done()) << deleted.message.toStdString();
  EXPECT_EQ(dump(), before);

  // And the same year can be created again, with the same result.
  ASSERT_TRUE(createChargeYear(db(), request(u"2026"_qs, true), s).done());
  EXPECT_EQ(items(u"预收少"_qs), QStringList{u"供暖年费 1700.00/2000.00"_qs});
  EXPECT_EQ(balance(u"预收多"_qs), u"500.00"_qs);
}

TEST_P(YearDeleteRestoreTest, ACustomerAddedBeforeTheDeleteStaysAsItWasAdded) {
  company();
  const QStringList customersBefore = dump().filter(u"客户资料: "_qs);
  ASSERT_TRUE(createChargeYear(db(), request(u"2026"_qs, true), s).done());
  // Another workstation adds a customer in the new year.
  addCustomer(u"后加"_qs, {{u"是否欠费"_qs, u"是"_qs}, {u"已缴费用"_qs, raw("0")}});
  const QStringList added = dump().filter(u"后加"_qs).filter(u"客户资料: "_qs);
  ASSERT_EQ(added.size(), 1);
  ASSERT_TRUE(deleteChargeYear(db(), u"2026"_qs, s).done());

  QStringList expected = customersBefore + added;
  expected.sort();
  QStringList customersAfter = dump().filter(u"客户资料: "_qs);
  customersAfter.sort();
  EXPECT_EQ(customersAfter, expected);
  EXPECT_EQ(db().scalar(u"select count(*) from 新年度前客户资料"_qs).toInt(), 0);
}

TEST_P(YearDeleteRestoreTest, OpeningFeeItemsFlagTheirCustomersAsOwingTheOpeningFee) {
  s.kaihufei = u"是"_qs;
  s.kaihufei_guding = m("200");
  addCustomer(u"新户"_qs, {{u"新开户"_qs, u"是"_qs}, {u"是否欠开户费"_qs, u"否"_qs}, {u"开户滞纳金"_qs, raw("7")}});
  addCustomer(u"老户"_qs, {{u"是否欠开户费"_qs, u"是"_qs}});  // no opening fee this year
  ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
  db().exec(u"update 客户资料 set 新开户='是' where 联系地址='新户'"_qs);
  ASSERT_TRUE(createChargeYear(db(), request(), s).done());

  EXPECT_EQ(items(u"新户"_qs), (QStringList{u"供暖年费 2000.00/2000.00"_qs, u"开户费 200.00/200.00"_qs}));
  const auto flag = [&](const QString& a) {
    return value(u"select 是否欠开户费 from 客户资料 where 联系地址=:a"_qs, a).toString();
  };
  EXPECT_EQ(flag(u"新户"_qs), u"是"_qs);
  EXPECT_EQ(flag(u"老户"_qs), u"否"_qs);
  // A stale opening-fee late fee does not follow into the new year.
  EXPECT_EQ(money(value(u"select 开户滞纳金 from 客户资料 where 联系地址=:a"_qs, u"新户"_qs)), u"0.00"_qs);
}

HC_ON_BOTH_ENGINES(YearDeleteRestoreTest);

}  // namespace
}  // namespace hc
