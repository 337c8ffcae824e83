/*
 * Tests the batch tools: deleting chosen current customers, deleting chosen archived rows,
 * clearing all customers and reactivating stopped customers. Each of three addresses has a
 * customer row and one fee item, payment and area change both without a year and for an archived
 * year, so a test can count what went and what stayed. Each tool returns a BatchResult with a row
 * count and a refusal text and writes 运行日志 entries. All of them are refused with no change when
 * the delete right is missing, and all but the archive delete are refused when a current year is
 * set.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/session.h"
#include "engine/customerlist/batch_deletes.h"
#include "engine/customerlist/reactivation.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "support/fixtures.h"

namespace hc {
namespace {

const QString kQuote = u"幸福小区 O'Neil-101"_qs;   // a quote must neither break nor widen the delete
const QString kPlain = u"幸福小区 2号楼-102"_qs;
const QString kOther = u"和平小区 A座-101"_qs;      // never chosen

// Parses UTF-8 text so the cases can be written as plain C strings.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// Three customers between two years: records without a year (entered since
// the old year was saved) and of the archived year 2025 for each.
class BatchToolsTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // The tools are run as admin, so admin is the user that the log entries name.
    actAsAdministrator();
    int serial = 0;
    for (const QString& a : {kQuote, kPlain, kOther}) {
      // Every customer starts stopped, with raw area 405000 (40.5), standard 228000 (22.8) and a
      // stop fee of 1500000 (150).
      db().exec(u"insert into 客户资料 (联系地址, 客户姓名, 当前状态, 供热面积, 供热标准, 热费金额, 应收停供费) "
                "values (:a, 'x', '停供', 405000, 228000, 0, 1500000)"_qs,
                {{u"a"_qs, a}});
      // An empty year gives records stored without a year; the archived year also adds a 历史客户资料
      // row.
      for (const QString& year : {QString(), u"2025"_qs}) {
        // serial increases over all six passes, so 流水号2 stays unique.
        const QVariantMap p{{u"a"_qs, a}, {u"y"_qs, year}, {u"s"_qs, ++serial}};
        if (!year.isEmpty()) db().exec(u"insert into 历史客户资料 (联系地址, 年度) values (:a, :y)"_qs, p);
        db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 欠费金额) values (:a, :y, '物业费', 1)"_qs, p);
        db().exec(u"insert into 交费明细表 (联系地址, 交费年度, 交费金额, 流水号2) values (:a, :y, 1, :s)"_qs, p);
        db().exec(u"insert into 面积变更记录 (联系地址, 变更年度) values (:a, :y)"_qs, p);
      }
    }
  }

  // Rows of a table for an address: 0 = stored without a year, 2025 = archived year.
  qint64 rows(const QString& table, const QString& yearColumn, const QString& address, const QString& year) {
    // coalesce turns a null year into '', so an empty year argument finds the rows stored without
    // a year.
    return db().scalar(u"select count(*) from %1 where 联系地址=:a and coalesce(%2,'')=:y"_qs.arg(table, yearColumn),
                       {{u"a"_qs, address}, {u"y"_qs, year}})
        .toLongLong();
  }
  // Fee items, payments and area changes of an address and year, summed.
  qint64 records(const QString& address, const QString& year) {
    // Each address and year starts with one of each, so 3 means untouched and 0 means all removed.
    return rows(u"欠费明细表"_qs, u"交费年度"_qs, address, year) + rows(u"交费明细表"_qs, u"交费年度"_qs, address, year) +
           rows(u"面积变更记录"_qs, u"变更年度"_qs, address, year);
  }
  qint64 customers() { return db().scalar(u"select count(*) from 客户资料"_qs).toLongLong(); }
  QStringList logged() {
    QStringList out;
    for (const QVariantList& r : db().select(u"select 用户名, 行为 from 运行日志 order by 行为"_qs).rows)
      out.append(r[0].toString() + u':' + r[1].toString());
    return out;
  }
};

TEST_P(BatchToolsTest, ChosenCustomersGoWithTheirRecordsWithoutAYear) {
  // kQuote chosen twice counts once, so two rows are deleted.
  const BatchResult r = deleteChosenCustomers(db(), {kQuote, kPlain, kQuote}, session());
  ASSERT_TRUE(r.done()) << r.refusal.toStdString();
  EXPECT_EQ(r.rows, 2);
  EXPECT_EQ(customers(), 1);
  for (const QString& gone : {kQuote, kPlain}) {
    EXPECT_EQ(records(gone, QString()), 0);
    EXPECT_EQ(records(gone, u"2025"_qs), 3);  // the archived year keeps its records
  }
  EXPECT_EQ(records(kOther, QString()), 3);
  // One log entry for each deleted customer, under the administrator's name.
  EXPECT_EQ(logged(), (QStringList{u"admin:成批删除客户资料"_qs, u"admin:成批删除客户资料"_qs}));
}

TEST_P(BatchToolsTest, ChosenArchivedRowsGoWithThatYearsRecords) {
  // A second archived year for kQuote checks that each address and year pair removes only that
  // year.
  db().exec(u"insert into 历史客户资料 (联系地址, 年度) values (:a, '2024')"_qs, {{u"a"_qs, kQuote}});
  const BatchResult r =
      deleteChosenArchivedRows(db(), {{kQuote, u"2025"_qs}, {kPlain, u"2025"_qs}, {kQuote, u"2024"_qs}}, session());
  ASSERT_TRUE(r.done()) << r.refusal.toStdString();
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(db().scalar(u"select count(*) from 历史客户资料"_qs).toLongLong(), 1);  // kOther's 2025 row
  for (const QString& gone : {kQuote, kPlain}) {
    EXPECT_EQ(records(gone, u"2025"_qs), 0);
    // Records without a year stay, and so do the current customer rows.
    EXPECT_EQ(records(gone, QString()), 3);
  }
  EXPECT_EQ(records(kOther, u"2025"_qs), 3);
  EXPECT_EQ(customers(), 3);
  EXPECT_EQ(logged(), QStringList{u"admin:符合条件成批删除"_qs});
}

TEST_P(BatchToolsTest, ClearAllDeletesEveryCustomerAndNothingElse) {
  const BatchResult r = clearAllCustomers(db(), session());
  ASSERT_TRUE(r.done()) << r.refusal.toStdString();
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(customers(), 0);
  // Only customer rows go; fee items, payments and area changes stay.
  EXPECT_EQ(records(kQuote, QString()), 3);
  EXPECT_EQ(logged(), QStringList{u"admin:清空客户资料"_qs});
}

TEST_P(BatchToolsTest, ToolsAreRefusedWithAYearOrWithoutTheRightAndChangeNothing) {
  using Tool = std::function<BatchResult()>;
  const Tool deleteCurrent = [&] { return deleteChosenCustomers(db(), {kQuote}, session()); };
  const Tool deleteArchived = [&] { return deleteChosenArchivedRows(db(), {{kQuote, u"2025"_qs}}, session()); };
  const Tool clear = [&] { return clearAllCustomers(db(), session()); };
  const Tool reactivate = [&] { return reactivateStoppedCustomers(db(), session()); };
  // The expected refusal texts are compared word for word.
  const QString withYear = u"当前已有收费年度，此功能只能在没有当前年度时使用，请重新打开客户资料"_qs;
  const QString noRight = u"您没有成批删除客户资料的权限"_qs;
  const QString noneChosen = u"请先在列表中选择要删除的客户"_qs;
  struct Case {
    const char* what;
    bool yearCurrent;
    bool deleteRight;
    Tool tool;
    QString refusal;  // empty: this combination is allowed
  };
  const Case cases[] = {
      {"current delete with a year", true, true, deleteCurrent, withYear},
      {"clear with a year", true, true, clear, withYear},
      {"reactivation with a year", true, true, reactivate, withYear},
      {"current delete without right", false, false, deleteCurrent, noRight},
      {"archive delete without right", false, false, deleteArchived, noRight},
      {"clear without right", false, false, clear, noRight},
      {"nothing chosen", false, true, [&] { return deleteChosenCustomers(db(), {}, session()); }, noneChosen},
      {"nothing chosen in the archive", false, true, [&] { return deleteChosenArchivedRows(db(), {}, session()); },
       noneChosen},
  };
  // Each case sets the current year and the stored right, runs one tool and checks that nothing
  // moved: three customers, six kQuote records, three still stopped and no log entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec(u"update 当前收费年度 set 当前收费年度=:y"_qs, {{u"y"_qs, c.yearCurrent ? u"2026"_qs : QString()}});
    // Switches on or off the stored right that the tools check for admin.
    setStoredRight(u"admin"_qs, 1, 11, c.deleteRight);
    const BatchResult r = c.tool();
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(customers(), 3);
    EXPECT_EQ(records(kQuote, QString()) + records(kQuote, u"2025"_qs), 6);
    // This also shows that a refused reactivation left every customer stopped.
    EXPECT_EQ(db().scalar(u"select count(*) from 客户资料 where 当前状态='停供'"_qs).toLongLong(), 3);
    EXPECT_TRUE(logged().isEmpty());
  }
  // The archive delete belongs to every state, a current year included.
  db().exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);
  setStoredRight(u"admin"_qs, 1, 11, true);
  EXPECT_TRUE(deleteArchived().done());
}

TEST_P(BatchToolsTest, ReactivationRecomputesTheHeatingFeeOfStoppedCustomersByTheFeeRule) {
  // kOther is in use with small amounts; reactivation must leave it alone.
  db().exec(u"update 客户资料 set 当前状态='占用', 热费金额=7, 应收停供费=8 where 联系地址=:a"_qs, {{u"a"_qs, kOther}});
  struct Case { const char *area, *standard; };
  // The products have fractions, 40.5 × 22.8 = 923.4 and 10 × 22.85 = 228.5, so the precision
  // modes round them differently.
  const Case households[] = {{"40.5", "22.8"}, {"10", "22.85"}, {"1", "2.675"}};
  // The expected fee comes from heatingFee under the same mode, so each mode must give the fee
  // that the fee rule gives, and a mode outside the list is tried as well.
  for (const char* mode : {"取整", "四舍五入", "角", "角分", "其他"}) {
    SCOPED_TRACE(mode);
    session().jisuan_jingdu = QString::fromUtf8(mode);
    // Each round both chosen customers are set back to stopped with a stop fee.
    db().exec(u"update 客户资料 set 当前状态='停供', 应收停供费=1500000 where 联系地址<>:a"_qs, {{u"a"_qs, kOther}});
    int i = 0;
    for (const QString& a : {kQuote, kPlain}) {
      db().exec(u"update 客户资料 set 供热面积=:f, 供热标准=:s where 联系地址=:a"_qs,
                {{u"a"_qs, a}, {u"f"_qs, m(households[i].area).raw()}, {u"s"_qs, m(households[i].standard).raw()}});
      ++i;
    }
    const BatchResult r = reactivateStoppedCustomers(db(), session());
    ASSERT_TRUE(r.done()) << r.refusal.toStdString();
    EXPECT_EQ(r.rows, 2);
    i = 0;
    for (const QString& a : {kQuote, kPlain}) {
      const ResultTable row =
          db().select(u"select 当前状态, 热费金额, 应收停供费 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, a}});
      FeeSettings rule;
      rule.jisuan_jingdu = session().jisuan_jingdu;
      EXPECT_EQ(row.rows[0][0].toString(), u"使用"_qs);
      EXPECT_EQ(Money::fromRaw(row.rows[0][1].toLongLong()),
                heatingFee(m(households[i].area), m(households[i].standard), rule))
          << households[i].area << " x " << households[i].standard;
      // Reactivation clears 应收停供费 to 0.
      EXPECT_EQ(row.rows[0][2].toLongLong(), 0);
      ++i;
    }
  }
  // kOther keeps its state and both amounts after all five rounds.
  const ResultTable untouched =
      db().select(u"select 当前状态, 热费金额, 应收停供费 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kOther}});
  EXPECT_EQ(untouched.rows[0][0].toString(), u"占用"_qs);
  EXPECT_EQ(untouched.rows[0][1].toLongLong(), 7);
  EXPECT_EQ(untouched.rows[0][2].toLongLong(), 8);
}

HC_ON_BOTH_ENGINES(BatchToolsTest);

}  // namespace
}  // namespace hc
