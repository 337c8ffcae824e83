/*
 * Tests the customer-type rules: the rounding helper jingdu_chuli and the SQL rounding fragments,
 * adding, changing and deleting types along with the recomputation of their customers' amounts,
 * and the workbook export and import. The CustomerTypesTest fixture seeds customers whose amounts
 * all start at kOld, so an amount the engine did not rewrite stays visible. snapshot() captures
 * every row of the three tables a type operation may write, so each refusal can be shown to write
 * nothing. The tests set fields of settings (precision mode, rates, current year) before each
 * engine call. Each TEST_P runs on both database engines.
 */
#include "engine/masterdata/customer_types.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "engine/core/session.h"
#include "engine/masterdata/customer_type_workbook.h"
#include "engine/customers/fee_rounding.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Inputs and expected values both go through Money::fromText, so both sides of each comparison are
// parsed the same way.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// Listed in the same order as the rows of byMode in the change test, which indexes both by i.
const QStringList kModes{u"取整"_qs, u"四舍五入"_qs, u"角"_qs, u"角分"_qs};

// The product is exact; only jingdu_chuli rounds. 40.5 × 22.8 = 923.4 gives 923 in both
// whole-number modes. 10 × 22.85 = 228.5 shows the difference: 四舍五入 gives 229 and 取整 gives 228.
// The 其他 case rounds 2.675 like 角分, to 2.68. The empty mode drops the fraction of 2.99, giving 2.
// The negative 角分 case rounds -2.675 away from zero.
TEST(JingduChuli, RoundsTheExactProductByTheMode) {
  struct Case { const char *a, *b, *mode, *expected; };
  for (const Case& c : {
           Case{"40.5", "22.8", "取整", "923"}, Case{"40.5", "22.8", "四舍五入", "923"},
           Case{"40.5", "22.8", "角", "923.4"}, Case{"40.5", "22.8", "角分", "923.4"},
           Case{"10", "22.85", "四舍五入", "229"}, Case{"10", "22.85", "取整", "228"},
           Case{"1", "234.99", "取整", "234"}, Case{"1", "2.675", "角分", "2.68"},
           Case{"1", "2.675", "其他", "2.68"}, Case{"1", "2.99", "", "2"}, Case{"1", "-2.675", "角分", "-2.68"},
       }) {
    SCOPED_TRACE(std::string(c.a) + " x " + c.b + " " + c.mode);
    EXPECT_EQ(jingdu_chuli(m(c.a) * m(c.b), QString::fromUtf8(c.mode)), m(c.expected));
  }
  // 取整 also maps to 0 decimals here, so the database rounds a 取整 product half away from zero
  // instead of dropping the fraction as jingdu_chuli does.
  EXPECT_EQ(databaseDecimals(u"取整"_qs), 0);
  EXPECT_EQ(databaseDecimals(u"四舍五入"_qs), 0);
  EXPECT_EQ(databaseDecimals(u"角"_qs), 1);
  EXPECT_EQ(databaseDecimals(u"角分"_qs), 2);
}

// Adds helpers that seed customers, read single amounts and types, and snapshot tables. kOld marks
// untouched amounts, and settings is the session passed to every engine call.
class CustomerTypesTest : public test::SchemaTest {
 protected:
  // A customer whose amounts all start at kOld, so untouched ones show.
  void addCustomer(const QString& address, const QString& type, const QString& status, const char* area,
                   const QString& newAccount = u"否"_qs) {
    // The one :旧 parameter fills seven columns: 供热标准, 热费金额, 物业费单价, 物业费总额, 开户费, 应收停供费 and 应收占网费.
    // The area is stored as its raw integer, like the other money columns.
    db().exec(u"insert into 客户资料 (联系地址,客户类型,当前状态,新开户,供热面积,供热标准,热费金额,物业费单价,物业费总额,"
              "开户费,应收停供费,应收占网费) values (:联系地址,:客户类型,:当前状态,:新开户,:供热面积,:旧,:旧,:旧,:旧,:旧,:旧,:旧)"_qs,
              {{u"联系地址"_qs, address}, {u"客户类型"_qs, type}, {u"当前状态"_qs, status},
               {u"新开户"_qs, newAccount}, {u"供热面积"_qs, m(area).raw()}, {u"旧"_qs, kOld.raw()}});
  }

  // The column name is pasted into the SQL text with arg(), so callers pass only plain column
  // names. The value is read back as a raw integer.
  Money amount(const QString& address, const QString& column) {
    return Money::fromRaw(db().scalar(u"select %1 from 客户资料 where 联系地址=:a"_qs.arg(column), {{u"a"_qs, address}})
                              .toLongLong());
  }
  // Searches customerTypes(db()) for an exact name match. Returning nullopt lets a test prove that
  // a rename removed the old name.
  std::optional<CustomerType> typeNamed(const QString& name) {
    for (const CustomerType& t : customerTypes(db()))
      if (t.name == name) return t;
    return std::nullopt;
  }
  QString typeOf(const QString& address) {
    return db().scalar(u"select 客户类型 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toString();
  }

  // Every row of the tables a type change may write, to show that nothing was.
  QStringList snapshot() {
    QStringList rows;
    // Each query has an order by, so two snapshots are equal only when the rows and their values
    // match.
    for (const QString& sql : {u"select * from 客户类型 order by 客户类型"_qs, u"select * from 客户资料 order by 联系地址"_qs,
                               u"select * from 优惠设置 order by 客户类型"_qs})
      for (const QVariantList& r : db().select(sql).rows) {
        QStringList cells;
        // Values are compared as their toString() text, joined with '|'.
        for (const QVariant& v : r) cells.append(v.toString());
        rows.append(cells.join(u'|'));
      }
    return rows;
  }

  // Empty opening and property texts are passed on as they are. The add test shows that an empty
  // price is stored as zero.
  QString addType(const QString& name, const QString& standard, const QString& opening = {},
                  const QString& property = {}) {
    return addCustomerType(db(), {name, standard, opening, property}, settings);
  }

  // Four decimals that none of the tested products yield, so any amount still equal to kOld was
  // not recomputed.
  static inline const Money kOld = Money::fromText(u"7.7777");
  Session settings = test::administratorSession();
};

// The database's rounding of products is the exact product rounded to the
// mode's decimals with halves away from zero, on both engines, also where a
// bare product of three ten-thousandths values would overflow 64 bits.
TEST_P(CustomerTypesTest, DatabaseRoundingIsTheExactProductRoundedHalfAwayFromZero) {
  // A null percent means a plain product. Otherwise the product is multiplied by a percentage.
  struct Case { const char *a, *b, *percent; };
  // moneyParameter turns each parameter name into the SQL expression that reads it. The same three
  // fragments serve every case.
  const QString a = moneyParameter(u"a"_qs), b = moneyParameter(u"b"_qs), p = moneyParameter(u"p"_qs);
  for (const Case& c : {
           Case{"10", "22.85", nullptr}, Case{"40.5", "22.85", nullptr}, Case{"-10", "22.85", nullptr},
           Case{"1", "2.675", nullptr}, Case{"0.0001", "0.5", nullptr}, Case{"99999.9999", "99.9999", nullptr},
           Case{"33.3", "22.85", "30"}, Case{"100", "20", "30"}, Case{"50000", "45.6789", "33.3333"},
           Case{"12345.6789", "87.6543", "999.9999"}, Case{"-10", "22.85", "12.5"}, Case{"10", "22.85", "-12.5"},
           Case{"0.0001", "0.0001", "0.0001"}, Case{"1", "1", "50"}, Case{"0", "5", "-3"},
       }) {
    for (const QString& mode : kModes) {
      SCOPED_TRACE(std::string(c.a) + " x " + c.b + " x " + (c.percent ? c.percent : "-") + "% " + mode.toStdString());
      // Exact keeps the full product, so the expectation is rounded only once, at the end.
      Exact exact = m(c.a) * m(c.b);
      QString sql = roundedProductSql(db().dialect(), a, b, mode);
      QVariantMap params{{u"a"_qs, m(c.a).raw()}, {u"b"_qs, m(c.b).raw()}};
      if (c.percent) {
        // With a percent the expectation is product × percent ÷ 100. For example, 100 × 20 × 30 =
        // 60000, and shifting two places gives 600. The SQL switches to the percent fragment and
        // gains the p parameter.
        exact = (exact * m(c.percent)).dividedByPowerOfTen(2);
        sql = roundedPercentOfProductSql(a, b, p, mode);
        params.insert(u"p"_qs, m(c.percent).raw());
      }
      // For example, 10 × 22.85 = 228.5 gives 229 under 取整 and 四舍五入, and 228.5 under 角 and 角分.
      const Money expected = exact.rounded(databaseDecimals(mode), RoundMode::HalfAwayFromZero);
      EXPECT_EQ(Money::fromRaw(db().scalar(u"select "_qs + sql, params).toLongLong()), expected);
    }
  }
}

TEST_P(CustomerTypesTest, AddRefusesBadInputAndBringsCustomersOfTheNameInLine) {
  // 居民 exists first so the last two cases reach the duplicate check. The spaced " 居民 " shows that
  // names are trimmed before they are compared.
  ASSERT_EQ(addType(u"居民"_qs, u"20"_qs), QString());
  // Taken after the first add, so every refusal below must leave exactly these rows.
  const QStringList before = snapshot();
  struct Case { QString name, standard, opening, property, refusal; };
  for (const Case& c : {
           // The cases are, in order: a blank name, an empty standard, a standard with a letter O,
           // an opening price with five decimals, a negative property price, then two duplicates.
           Case{u"  "_qs, u"20"_qs, {}, {}, u"请输入添加的客户类型"_qs},
           Case{u"商业"_qs, u""_qs, {}, {}, u"请输入热费标准"_qs},
           Case{u"商业"_qs, u"2O"_qs, {}, {}, u"热费标准“2O”不是有效的金额"_qs},
           Case{u"商业"_qs, u"20"_qs, u"1.00001"_qs, {}, u"开户费单价最多保留4位小数"_qs},
           Case{u"商业"_qs, u"20"_qs, {}, u"-1"_qs, u"物业费单价不能是负数"_qs},
           Case{u"居民"_qs, u"25"_qs, {}, {}, u"已有重复的客户类型！！"_qs},
           Case{u" 居民 "_qs, u"25"_qs, {}, {}, u"已有重复的客户类型！！"_qs},
       }) {
    SCOPED_TRACE(c.name.toStdString() + " " + c.standard.toStdString());
    EXPECT_EQ(addType(c.name, c.standard, c.opening, c.property), c.refusal);
  }
  EXPECT_EQ(snapshot(), before);

  // Customers already carrying the name get the new type's prices, with or
  // without a current charge year.
  settings.jisuan_jingdu = u"角"_qs;
  addCustomer(u"1号"_qs, u"商业"_qs, u"使用"_qs, "40.5");
  addCustomer(u"2号"_qs, u"商业"_qs, u"停供"_qs, "10");
  ASSERT_EQ(addType(u" 商业 "_qs, u"22.85"_qs, u""_qs, u"1.5"_qs), QString());
  const std::optional<CustomerType> added = typeNamed(u"商业"_qs);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->heatingStandard, m("22.85"));
  EXPECT_EQ(added->openingFeePrice, Money());
  EXPECT_EQ(added->propertyFeePrice, m("1.5"));
  EXPECT_EQ(amount(u"1号"_qs, u"供热标准"_qs), m("22.85"));
  EXPECT_EQ(amount(u"1号"_qs, u"热费金额"_qs), m("925.4"));  // 925.425
  EXPECT_EQ(amount(u"1号"_qs, u"物业费总额"_qs), m("60.8"));  // 60.75
  EXPECT_EQ(amount(u"2号"_qs, u"供热标准"_qs), m("22.85"));
  // 2号 is 停供, so it gets the new standard, but its 热费金额 keeps kOld.
  EXPECT_EQ(amount(u"2号"_qs, u"热费金额"_qs), kOld);

  // A current year in the session does not stop an add: 3号 still gets 10 × 30 = 300.
  settings.dangqian_niandu = u"2026"_qs;
  addCustomer(u"3号"_qs, u"工业"_qs, u"使用"_qs, "10");
  ASSERT_EQ(addType(u"工业"_qs, u"30"_qs), QString());
  EXPECT_EQ(amount(u"3号"_qs, u"热费金额"_qs), m("300"));
  // The three types are 居民, 商业 and 工业.
  EXPECT_EQ(customerTypes(db()).size(), 3);
}

// A change recomputes every amount that follows the type's prices by the mode
// (取整 rounding like the others) and renames last, so the renamed type's
// customers all get their new amounts.
TEST_P(CustomerTypesTest, ChangeRecomputesTheCustomersByEachModeAndRenamesThem) {
  // Each row is in kModes order. For example, 在用40 is 40.5 × 22.85 = 925.425, giving 925, 925.4
  // and 925.43, and 物业费 is 40.5 × 0.85 = 34.425, giving 34, 34.4 and 34.43.
  struct Expected { const char *inUse10, *inUse40, *stopped, *occupied, *opening, *property10, *property40; };
  const QList<Expected> byMode{
      {"229", "925", "228", "143", "128", "9", "34"},
      {"229", "925", "228", "143", "128", "9", "34"},
      {"228.5", "925.4", "228.3", "142.8", "127.6", "8.5", "34.4"},
      {"228.5", "925.43", "228.27", "142.81", "127.58", "8.5", "34.43"},
  };
  // 停供 is 33.3 × 22.85 = 760.905, and 30 % of that is 228.2715, giving 228, 228.3 and 228.27. 占用
  // is 50 × 22.85 = 1142.5, and 12.5 % of that is 142.8125, giving 143, 142.8 and 142.81.
  settings.tinggongfei_bilv = m("30");
  settings.zhanyongfei_bilv = m("12.5");
  settings.kaihufei_leixing_danjia = u"是"_qs;
  for (int i = 0; i < kModes.size(); ++i) {
    SCOPED_TRACE(kModes[i].toStdString());
    settings.jisuan_jingdu = kModes[i];
    const Expected& e = byMode[i];
    // Names and addresses carry the mode index because rows from earlier rounds stay in the same
    // database.
    const QString a = u"甲%1"_qs.arg(i), b = u"乙%1"_qs.arg(i), k = QString::number(i);
    ASSERT_EQ(addType(a, u"20"_qs, u"2"_qs, u"1"_qs), QString());
    addCustomer(k + u"在用10"_qs, a, u"使用"_qs, "10");
    // Only this customer is 新开户, so only it gets an opening fee: 40.5 × 3.15 = 127.575, giving
    // 128, 127.6 and 127.58.
    addCustomer(k + u"在用40"_qs, a, u"使用"_qs, "40.5", u"是"_qs);
    addCustomer(k + u"停供"_qs, a, u"停供"_qs, "33.3");
    addCustomer(k + u"占用"_qs, a, u"占用"_qs, "50");
    addCustomer(k + u"撤网"_qs, a, u"撤网户"_qs, "10");
    // Belongs to another type, so none of its columns may change.
    addCustomer(k + u"别类"_qs, u"别的"_qs, u"使用"_qs, "10");
    db().exec(u"insert into 优惠设置 (客户类型,优惠比率,截止日期) values (:t, 300, '2026-12-01')"_qs, {{u"t"_qs, a}});

    ASSERT_EQ(changeCustomerType(db(), a, {b, u"22.85"_qs, u"3.15"_qs, u"0.85"_qs}, settings), QString());

    EXPECT_EQ(amount(k + u"在用10"_qs, u"热费金额"_qs), m(e.inUse10));
    EXPECT_EQ(amount(k + u"在用40"_qs, u"热费金额"_qs), m(e.inUse40));
    EXPECT_EQ(amount(k + u"在用40"_qs, u"开户费"_qs), m(e.opening));
    // 在用10 is not 新开户, so its opening fee keeps kOld.
    EXPECT_EQ(amount(k + u"在用10"_qs, u"开户费"_qs), kOld);
    EXPECT_EQ(amount(k + u"停供"_qs, u"应收停供费"_qs), m(e.stopped));
    // A stopped customer gets a stop fee instead, and its heat fee is not recomputed.
    EXPECT_EQ(amount(k + u"停供"_qs, u"热费金额"_qs), kOld);
    EXPECT_EQ(amount(k + u"占用"_qs, u"应收占网费"_qs), m(e.occupied));
    EXPECT_EQ(amount(k + u"在用10"_qs, u"物业费总额"_qs), m(e.property10));
    EXPECT_EQ(amount(k + u"在用40"_qs, u"物业费总额"_qs), m(e.property40));
    // All five customers of the type, the 撤网户 included, get the new name, standard and property
    // price.
    for (const QString& who : {u"在用10"_qs, u"在用40"_qs, u"停供"_qs, u"占用"_qs, u"撤网"_qs}) {
      EXPECT_EQ(typeOf(k + who), b) << who.toStdString();
      EXPECT_EQ(amount(k + who, u"供热标准"_qs), m("22.85"));
      EXPECT_EQ(amount(k + who, u"物业费单价"_qs), m("0.85"));
    }
    // The 撤网户 is not charged a stop fee.
    EXPECT_EQ(amount(k + u"撤网"_qs, u"应收停供费"_qs), kOld);
    EXPECT_EQ(typeOf(k + u"别类"_qs), u"别的"_qs);
    EXPECT_EQ(amount(k + u"别类"_qs, u"供热标准"_qs), kOld);
    EXPECT_FALSE(typeNamed(a));
    const std::optional<CustomerType> changed = typeNamed(b);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->heatingStandard, m("22.85"));
    EXPECT_EQ(changed->openingFeePrice, m("3.15"));
    EXPECT_EQ(changed->propertyFeePrice, m("0.85"));
    EXPECT_EQ(db().scalar(u"select count(*) from 优惠设置 where 客户类型=:t"_qs, {{u"t"_qs, b}}).toInt(), 1);
  }
}

TEST_P(CustomerTypesTest, AFixedStopHeatingFeeAndOffSettingsLeaveTheirAmountsAlone) {
  settings.jisuan_jingdu = u"角分"_qs;
  settings.tinggongfei_bilv = m("30");
  // A fixed stop amount is set alongside the rate, and the stop fee then stays at kOld. No
  // occupation rate is set and the per-type opening fee is not switched on, so those amounts also
  // stay.
  settings.tinggongfei_jine = m("150");
  ASSERT_EQ(addType(u"甲"_qs, u"20"_qs), QString());
  addCustomer(u"停供"_qs, u"甲"_qs, u"停供"_qs, "10");
  addCustomer(u"占用"_qs, u"甲"_qs, u"占用"_qs, "10");
  addCustomer(u"新户"_qs, u"甲"_qs, u"使用"_qs, "10", u"是"_qs);
  ASSERT_EQ(changeCustomerType(db(), u"甲"_qs, {u"甲"_qs, u"25"_qs, u"4"_qs, {}}, settings), QString());
  EXPECT_EQ(amount(u"停供"_qs, u"应收停供费"_qs), kOld);
  EXPECT_EQ(amount(u"占用"_qs, u"应收占网费"_qs), kOld);
  EXPECT_EQ(amount(u"新户"_qs, u"开户费"_qs), kOld);
  // 10 × 25 = 250, rounded under 角分.
  EXPECT_EQ(amount(u"新户"_qs, u"热费金额"_qs), m("250"));
  EXPECT_EQ(amount(u"新户"_qs, u"物业费总额"_qs), Money());
}

TEST_P(CustomerTypesTest, ChangeRefusalsWriteNothing) {
  // A stop rate is set, so a change that slipped through would also rewrite 2号's stop fee, and the
  // snapshot would catch it.
  settings.tinggongfei_bilv = m("30");
  ASSERT_EQ(addType(u"甲"_qs, u"20"_qs), QString());
  ASSERT_EQ(addType(u"乙"_qs, u"21"_qs), QString());
  addCustomer(u"1号"_qs, u"甲"_qs, u"使用"_qs, "10");
  addCustomer(u"2号"_qs, u"甲"_qs, u"停供"_qs, "10");
  const QStringList before = snapshot();
  struct Case { QString year, oldName, name, standard, opening, property, refusal; };
  for (const Case& c : {
           // The first case refuses on the session's current year. The later cases reset the year
           // to empty, so each reaches its own check.
           Case{u"2026"_qs, u"甲"_qs, u"丙"_qs, u"25"_qs, {}, {},
                u"新年度已经创建，供热标准不能改变，热费标准必须在创建新年度（生成欠费）之前确定"_qs},
           Case{{}, u"甲"_qs, u" "_qs, u"25"_qs, {}, {}, u"请输入修改后的客户类型"_qs},
           Case{{}, u"甲"_qs, u"丙"_qs, u"25"_qs, u"3"_qs, u"x"_qs, u"物业费单价“x”不是有效的金额"_qs},
           Case{{}, u"甲"_qs, u"丙"_qs, u"25"_qs, u"-3"_qs, {}, u"开户费单价不能是负数"_qs},
           Case{{}, u"甲"_qs, u"丙"_qs, {}, {}, {}, u"请输入热费标准"_qs},
           Case{{}, u"甲"_qs, u"乙"_qs, u"25"_qs, {}, {}, u"已有名为“乙”的客户类型，客户类型不能重复"_qs},
           Case{{}, u"丁"_qs, u"戊"_qs, u"25"_qs, {}, {}, u"客户类型“丁”已不存在"_qs},
       }) {
    SCOPED_TRACE(c.refusal.toStdString());
    settings.dangqian_niandu = c.year;
    EXPECT_EQ(changeCustomerType(db(), c.oldName, {c.name, c.standard, c.opening, c.property}, settings), c.refusal);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_P(CustomerTypesTest, DeleteIsRefusedInACurrentYearOnly) {
  ASSERT_EQ(addType(u"甲"_qs, u"20"_qs), QString());
  ASSERT_EQ(addType(u"乙"_qs, u"20"_qs), QString());
  addCustomer(u"1号"_qs, u"甲"_qs, u"使用"_qs, "10");
  addCustomer(u"2号"_qs, u"甲"_qs, u"停供"_qs, "10");

  // The database's current year decides, whatever the session read at log-in.
  const auto setYear = [&](const QString& year) {
    db().exec(u"update 当前收费年度 set 当前收费年度=:年度"_qs, {{u"年度"_qs, year}});
  };
  setYear(u"2026"_qs);
  // This text is what a delete must return while the database has a year.
  const QString yearRefusal = priceChangeRefusal(db());
  EXPECT_FALSE(yearRefusal.isEmpty());
  // Starts true, to prove that the refusal sets it to false.
  bool deleted = true;
  EXPECT_EQ(deleteCustomerType(db(), u"乙"_qs, settings, &deleted), yearRefusal);
  EXPECT_FALSE(deleted);

  // The database year is cleared while the session claims 2026, and the delete now succeeds.
  setYear(QString());
  settings.dangqian_niandu = u"2026"_qs;
  EXPECT_EQ(deleteCustomerType(db(), u"乙"_qs, settings, &deleted), QString());
  EXPECT_TRUE(deleted);
  // Deleting the same name again is not refused, but it reports that nothing was deleted.
  EXPECT_EQ(deleteCustomerType(db(), u"乙"_qs, settings, &deleted), QString());
  EXPECT_FALSE(deleted);
  // Customers of a deleted type are not checked or changed.
  EXPECT_EQ(deleteCustomerType(db(), u"甲"_qs, settings, &deleted), QString());
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(customerTypes(db()).isEmpty());
  // Both customers still carry the deleted name 甲.
  EXPECT_EQ(db().scalar(u"select count(*) from 客户资料 where 客户类型='甲'"_qs).toInt(), 2);
}

TEST_P(CustomerTypesTest, ExportedWorkbookImportsBackAsItWas) {
  ASSERT_EQ(addType(u"居民"_qs, u"25.5"_qs, u"3"_qs, u"0.85"_qs), QString());
  ASSERT_EQ(addType(u"商业"_qs, u"1234.5678"_qs, {}, u"0.0001"_qs), QString());
  // "0012" shows that a numeric-looking name keeps its leading zeros. A zero standard is accepted.
  ASSERT_EQ(addType(u"0012"_qs, u"0"_qs), QString());
  QTemporaryDir dir;
  const QString path = dir.filePath(u"收费标准.xlsx"_qs);
  writeCustomerTypeWorkbook(db(), path);

  const SheetText sheet = WorkbookReader::readSheet(path);
  // A header row comes first, then the types numbered from 1. The empty opening prices of 0012 and
  // 商业 are written as 0.
  EXPECT_EQ(sheet.row(0), (QStringList{u"编号"_qs, u"客户类型"_qs, u"热费标准"_qs, u"开户费单价"_qs, u"物业费标准"_qs}));
  EXPECT_EQ(sheet.row(1), (QStringList{u"1"_qs, u"0012"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
  EXPECT_EQ(sheet.row(2), (QStringList{u"2"_qs, u"商业"_qs, u"1234.5678"_qs, u"0"_qs, u"0.0001"_qs}));

  const QStringList exported = snapshot();
  // The types are cleared so the import recreates all of them. The customer added next carries 居民,
  // to show that the import brings customers in line.
  db().exec(u"delete from 客户类型"_qs);
  addCustomer(u"1号"_qs, u"居民"_qs, u"使用"_qs, "10");
  const CustomerTypeImport result = importCustomerTypes(db(), path, settings);
  EXPECT_EQ(result.refusal, QString());
  EXPECT_EQ(result.imported, 3);
  EXPECT_EQ(amount(u"1号"_qs, u"热费金额"_qs), m("255"));  // 10 × 25.5: in line, as adding the type does
  // Once the customer is removed, the tables equal the snapshot taken at export time, so every
  // imported column round-trips.
  db().exec(u"delete from 客户资料"_qs);
  EXPECT_EQ(snapshot(), exported);
}

TEST_P(CustomerTypesTest, ImportIsAllOrNothing) {
  ASSERT_EQ(addType(u"居民"_qs, u"20"_qs), QString());
  const QStringList before = snapshot();
  QTemporaryDir dir;
  const QString path = dir.filePath(u"types.xlsx"_qs);
  const QList<WorkbookColumn> columns{{u"编号"_qs}, {u"客户类型"_qs}, {u"热费标准"_qs}, {u"开户费单价"_qs}, {u"物业费标准"_qs}};
  // Rewrites the workbook on each call and imports it straight from the path.
  const auto importRows = [&](const QList<QVariantList>& rows) {
    WorkbookWriter::write(path, columns, rows);
    return importCustomerTypes(db(), path, settings);
  };
  struct Case { QList<QVariantList> rows; QString refusal; };
  // Row numbers count the header as row 1. So 居民 as the second data row is 第3行, and the repeated
  // 商业 as the third data row is 第4行.
  for (const Case& c : {
           Case{{{1, u"商业"_qs, 30}, {2, u"居民"_qs, 25}},
                u"第3行：已有名为“居民”的客户类型，客户类型不能重复。没有导入任何数据。"_qs},
           Case{{{1, u"商业"_qs, 30}, {2, u"工业"_qs, 25}, {3, u"商业"_qs, 35}},
                u"第4行：客户类型“商业”在文件中重复出现。没有导入任何数据。"_qs},
           Case{{{1, u"商业"_qs, 30}, {2, u"工业"_qs, u"二十"_qs}},
                u"第3行：热费标准“二十”不是有效的金额。没有导入任何数据。"_qs},
           Case{{{1, u"商业"_qs, 30, 1, -1}}, u"第2行：物业费单价不能是负数。没有导入任何数据。"_qs},
           Case{{{1, QString(), 30}}, u"第2行：客户类型为空。没有导入任何数据。"_qs},
       }) {
    SCOPED_TRACE(c.refusal.toStdString());
    const CustomerTypeImport result = importRows(c.rows);
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_EQ(result.imported, 0);
    // Earlier valid rows in the same file are not saved either.
    EXPECT_EQ(snapshot(), before);
  }

  // Reading stops at the first empty 编号; a sheet whose row 2 has none imports nothing.
  EXPECT_EQ(importRows({{QString(), u"商业"_qs, 30}, {2, u"工业"_qs, 25}}).imported, 0);
  EXPECT_EQ(snapshot(), before);
  // The row after the empty 编号 is never read, so only 商业 is added, next to 居民.
  const CustomerTypeImport result = importRows({{1, u"商业"_qs, 30}, {QString(), u"工业"_qs, 25}});
  EXPECT_EQ(result.refusal, QString());
  EXPECT_EQ(result.imported, 1);
  EXPECT_EQ(customerTypes(db()).size(), 2);
}

TEST_P(CustomerTypesTest, ImportRoundsWorkbookPricesHalfAwayFromZeroAndListsTheRowsBeforeSaving) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"types.xlsx"_qs);
  const QList<WorkbookColumn> columns{{u"编号"_qs}, {u"客户类型"_qs}, {u"热费标准"_qs}, {u"开户费单价"_qs}, {u"物业费标准"_qs}};
  // Worked by hand: the fifth decimal decides, 5 and up go away from zero.
  struct Case {
    QVariant price;
    const char* stored;
    bool listed;
  };
  const QList<Case> cases{
      {35.123456789, "35.1235", true},           // the refused price, as a number cell
      {u"35.12345"_qs, "35.1235", true},         // exactly half
      {u"35.123449999"_qs, "35.1234", true},     // just below half
      {u"0.00004"_qs, "0", true},
      {u"99999.99995"_qs, "100000", true},       // carries into the whole part
      {u"35.12340000"_qs, "35.1234", false},     // only zeros dropped: nothing to confirm
  };
  QList<QVariantList> rows;
  // Each case is a row named 类型1, 类型2 and so on, with its price in the 热费标准 column only.
  for (int i = 0; i < cases.size(); ++i) rows.append({i + 1, u"类型%1"_qs.arg(i + 1), cases[i].price});
  // This extra row tests the other two prices: 1.00005 becomes 1.0001 and 0.99994 becomes 0.9999.
  // The six cases take sheet rows 2 to 7, so this row is 第8行.
  rows.append({int(cases.size()) + 1, u"开户"_qs, 20, u"1.00005"_qs, u"0.99994"_qs});
  WorkbookWriter::write(path, columns, rows);

  const QStringList before = snapshot();
  // Reads and checks the file and lists every rounded row, without writing. The import below takes
  // this plan.
  const CustomerTypeImportPlan plan = readCustomerTypeWorkbook(path);
  EXPECT_EQ(plan.refusal, QString());
  EXPECT_EQ(snapshot(), before);  // read and listed, nothing saved yet
  EXPECT_EQ(plan.roundedRows.value(0), u"第2行 类型1：热费标准 35.123456789 → 35.1235"_qs);
  EXPECT_EQ(plan.roundedRows.last(), u"第8行 开户：开户费单价 1.00005 → 1.0001，物业费单价 0.99994 → 0.9999"_qs);
  // Starts at 1 for the 开户 row, so five listed cases give 6 entries.
  int listed = 1;
  for (const Case& c : cases) listed += c.listed ? 1 : 0;
  EXPECT_EQ(plan.roundedRows.size(), listed);

  const CustomerTypeImport result = importCustomerTypes(db(), plan, settings);
  EXPECT_EQ(result.refusal, QString());
  EXPECT_EQ(result.imported, int(rows.size()));
  for (int i = 0; i < cases.size(); ++i)
    EXPECT_EQ(typeNamed(u"类型%1"_qs.arg(i + 1))->heatingStandard, m(cases[i].stored)) << cases[i].stored;
  EXPECT_EQ(typeNamed(u"开户"_qs)->openingFeePrice, m("1.0001"));

  // A negative price is refused, also one that would round to nothing.
  for (const QString& negative : {u"-35.123456"_qs, u"-0.00001"_qs}) {
    WorkbookWriter::write(path, columns, {{1, u"负数"_qs, negative}});
    EXPECT_EQ(readCustomerTypeWorkbook(path).refusal, u"第2行：热费标准不能是负数。没有导入任何数据。"_qs)
        << negative.toStdString();
  }
}

// Instantiates every TEST_P above once per database engine.
HC_ON_BOTH_ENGINES(CustomerTypesTest);

}  // namespace
}  // namespace hc
