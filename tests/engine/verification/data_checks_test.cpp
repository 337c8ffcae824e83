// The verification checks over a small company with planted faults: each check
// lists its faults and leaves the clean rows out.
#include "engine/verification/balance_check.h"
#include "engine/verification/data_checks.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/money/money.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// Converts money text into the raw integer form that money columns store.
qint64 yuan(const char* text) { return Money::fromText(QString::fromLatin1(text)).raw(); }

QStringList column(const ResultTable& t, const QString& name) {
  QStringList out;
  // Reads one column as text, one entry per row in result order.
  for (const QVariantList& row : t.rows) out.append(row.value(t.columnIndex(name)).toString());
  return out;
}

class DataChecksTest : public SchemaTest {
 protected:
  // The defaults describe an in-use, non-owing customer of 幸福小区 with every fee zero. Tests fill
  // the leading fields in aggregate order: address, status, heating, opening, discount, reduction,
  // late fee, district, owing.
  struct Customer {
    QString address;
    QString status = u"使用"_qs;
    const char* heating = "0";
    const char* opening = "0";
    const char* discount = "0";
    const char* reduction = "0";
    const char* lateFee = "0";
    QString district = u"幸福小区"_qs;
    QString owing = u"否"_qs;
  };

  // A customer of the current register, or of the archive of `year`.
  void customer(const Customer& c, const QString& archiveYear = {}) {
    const QString table = archiveYear.isEmpty() ? u"客户资料"_qs : u"历史客户资料"_qs;
    // Only the archive table gets 年度, so %2 and %3 add the column and :y just when archiveYear is
    // set.
    db().exec(u"insert into %1 (联系地址, 当前状态, 热费金额, 开户费, 优惠金额, 减免金额, 滞纳金, 小区名称, 是否欠费%2) "
              "values (:a, :s, :h, :k, :d, :r, :l, :x, :q%3)"_qs.arg(
                  table, archiveYear.isEmpty() ? QString() : u", 年度"_qs, archiveYear.isEmpty() ? QString() : u", :y"_qs),
              {{u"a"_qs, c.address}, {u"s"_qs, c.status}, {u"h"_qs, yuan(c.heating)}, {u"k"_qs, yuan(c.opening)},
               {u"d"_qs, yuan(c.discount)}, {u"r"_qs, yuan(c.reduction)}, {u"l"_qs, yuan(c.lateFee)},
               {u"x"_qs, c.district}, {u"q"_qs, c.owing}, {u"y"_qs, archiveYear}});
  }
  void item(const QString& address, const QString& year, const char* owed, const QString& fee = u"供暖年费"_qs) {
    // Each item starts fully owed: 费用金额 and 欠费金额 both take :o.
    db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 费用金额, 欠费金额) values (:a, :y, :f, :o, :o)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"o"_qs, yuan(owed)}});
  }
  void payment(const QString& address, const QString& year, const char* paid, const char* discount = "0",
               const QString& district = u"幸福小区"_qs, const QString& fee = u"供暖年费"_qs) {
    db().exec(u"insert into 交费明细表 (联系地址, 交费年度, 费用名称, 交费金额, 优惠金额, 小区名称, 流水号2) "
              "values (:a, :y, :f, :p, :d, :x, :n)"_qs,
              {{u"a"_qs, address.isNull() ? QVariant() : QVariant(address)}, {u"y"_qs, year}, {u"f"_qs, fee},
               {u"p"_qs, yuan(paid)}, {u"d"_qs, yuan(discount)}, {u"x"_qs, district}, {u"n"_qs, ++serial_}});
  }

  // gtest builds a new fixture for each test, so numbering restarts at 1 in every test.
  int serial_ = 0;
};

TEST_P(DataChecksTest, BalanceOfTheArchiveSumsEveryItemAndAllowsOneYuan) {
  struct Case {
    Customer customer;
    QList<const char*> items;     // 2025 items
    QList<const char*> payments;  // 2025 payments
    bool listed;
  };
  // The rule traced: heating plus opening plus late fee, minus discount and reduction, minus every
  // item, minus every payment of the year. A difference of up to 1 passes, so 101-100 passes while
  // 101.01-100 and 100-50-51.01=-1.01 are listed. 停供 customers are skipped.
  const QList<Case> cases{
      // 1000 + 100 - (200 + 100) - 700 - 50 - 50 = 0: the second item counts too.
      {{u"两项平"_qs, u"使用"_qs, "1000", "100", "50", "50"}, {"200", "100"}, {"300", "400"}, false},
      {{u"差一元"_qs, u"使用"_qs, "101"}, {"100"}, {}, false},
      {{u"差一元一分"_qs, u"使用"_qs, "101.01"}, {"100"}, {}, true},
      {{u"多一元一分"_qs, u"使用"_qs, "100"}, {"50"}, {"51.01"}, true},
      {{u"无欠费项已交清"_qs, u"使用"_qs, "500"}, {}, {"500"}, false},
      {{u"无欠费项未交"_qs, u"使用"_qs, "500"}, {}, {}, true},
      // The archived late fee is part of what is owed.
      {{u"含滞纳金"_qs, u"使用"_qs, "100", "0", "0", "0", "20"}, {"120"}, {}, false},
      {{u"停供不查"_qs, u"停供"_qs, "900"}, {}, {}, false},
  };
  for (const Case& c : cases) {
    customer(c.customer, u"2025"_qs);
    for (const char* owed : c.items) item(c.customer.address, u"2025"_qs, owed);
    for (const char* paid : c.payments) payment(c.customer.address, u"2025"_qs, paid);
  }
  // Other years neither count nor are checked.
  item(u"两项平"_qs, u"2026"_qs, "999");
  payment(u"差一元"_qs, u"2024"_qs, "999");
  customer({u"两项平"_qs, u"使用"_qs, "999"}, u"2024"_qs);

  QStringList expected;
  for (const Case& c : cases)
    if (c.listed) expected.append(c.customer.address);
  expected.sort();
  // The expected addresses are sorted, so the check must return them in sorted order.
  EXPECT_EQ(unbalancedArchivedCustomers(db(), u"2025"_qs), expected);
}

TEST_P(DataChecksTest, BalanceOfListedAddressesChecksTheCurrentRegister) {
  const QString quoted = u"O'Brien 1号楼'; drop table 客户资料; --"_qs;
  customer({quoted, u"使用"_qs, "300"});
  item(quoted, u"2026"_qs, "100");                       // 300 - 100 = 200 unaccounted
  customer({u"平"_qs, u"使用"_qs, "300"});
  item(u"平"_qs, u"2026"_qs, "300");
  customer({u"未列出"_qs, u"使用"_qs, "300"});            // unbalanced, but not asked for
  customer({u"停供"_qs, u"停供"_qs, "300"});

  // Blank names, unknown addresses and the stopped customer yield nothing. The quoted address,
  // asked twice, is listed once.
  const QStringList asked{quoted, u""_qs, u"平"_qs, u"停供"_qs, u"   "_qs, u"没有这户"_qs, quoted};
  EXPECT_EQ(unbalancedListedCustomers(db(), u"2026"_qs, asked), QStringList{quoted});
  EXPECT_TRUE(unbalancedListedCustomers(db(), u"2026"_qs, {u""_qs, u""_qs}).isEmpty());
  // Four rows remain, so the quoted address was stored and matched as data.
  EXPECT_EQ(db().scalar(u"select count(*) from 客户资料"_qs).toInt(), 4);
}

TEST_P(DataChecksTest, OverpaymentsCompareEachPaymentWithTheHeatingFeeElseTheStopFee) {
  customer({u"甲"_qs, u"使用"_qs, "1000"});
  // Each payment is compared alone, as amount plus discount: 600+100=700 and 400 both stay within
  // the fee of 1000.
  payment(u"甲"_qs, u"2026"_qs, "600", "100");   // with the next one above the fee, but each alone is not
  payment(u"甲"_qs, u"2026"_qs, "400");
  payment(u"甲"_qs, u"2025"_qs, "2000");         // another year
  customer({u"乙"_qs, u"使用"_qs, "1000"});
  // 1000+0.01 exceeds the fee by one cent, so this is the heating overpayment found.
  payment(u"乙"_qs, u"2026"_qs, "1000", "0.01");
  Customer stopped{u"丙"_qs, u"停供"_qs, "1000"};
  customer(stopped);
  db().exec(u"update 客户资料 set 应收停供费=:f where 联系地址='丙'"_qs, {{u"f"_qs, yuan("300")}});
  payment(u"丙"_qs, u"2026"_qs, "300.01", "0", u"幸福小区"_qs, u"停供费"_qs);

  Overpayments found = overpaidPayments(db(), u"2026"_qs);
  EXPECT_TRUE(found.heatingFee);
  EXPECT_EQ(column(found.rows, u"联系地址"_qs), QStringList{u"乙"_qs});
  EXPECT_EQ(found.rows.columns,
            (QStringList{u"客户姓名"_qs, u"联系地址"_qs, u"优惠金额"_qs, u"优惠比例"_qs, u"交费金额"_qs, u"热费金额"_qs}));

  db().exec(u"delete from 交费明细表 where 联系地址='乙'"_qs);
  // The stop-fee comparison shows only once the heating-fee check finds nothing: 丙 paid 300.01
  // against 300.
  found = overpaidPayments(db(), u"2026"_qs);
  EXPECT_FALSE(found.heatingFee);
  EXPECT_EQ(column(found.rows, u"联系地址"_qs), QStringList{u"丙"_qs});
}

TEST_P(DataChecksTest, ChecksCompareEachFeeWithItsOwnCharge) {
  // Heating 1000 and opening 100 balance (items 300, payments 800); the property
  // fee of 500, half paid, has no charge column on the customer row to balance.
  for (const QString& archive : {u"2025"_qs, QString()}) {
    const QString year = archive.isEmpty() ? u"2026"_qs : archive;
    customer({u"带物业费"_qs, u"使用"_qs, "1000", "100"}, archive);
    item(u"带物业费"_qs, year, "200");
    item(u"带物业费"_qs, year, "100", u"开户费"_qs);
    payment(u"带物业费"_qs, year, "800");
    item(u"带物业费"_qs, year, "250", u"物业费"_qs);
    payment(u"带物业费"_qs, year, "250", "0", u"幸福小区"_qs, u"物业费"_qs);
  }
  // A 40 adjustment to the archived property fee would unbalance the customer if property fees
  // counted; both checks still list nothing.
  db().exec(u"insert into 欠费调整记录 (联系地址, 交费年度, 费用名称, 调整金额) values ('带物业费', '2025', '物业费', :j)"_qs,
            {{u"j"_qs, yuan("40")}});
  EXPECT_EQ(unbalancedArchivedCustomers(db(), u"2025"_qs), QStringList());
  EXPECT_EQ(unbalancedListedCustomers(db(), u"2026"_qs, {u"带物业费"_qs}), QStringList());

  // A property payment above the heating fee is no heating overpayment, nor one
  // above the stop fee; the stop fee is compared with stop-fee payments only.
  customer({u"停供带物业费"_qs, u"停供"_qs});
  db().exec(u"update 客户资料 set 应收停供费=:f where 联系地址='停供带物业费'"_qs, {{u"f"_qs, yuan("300")}});
  // Paying exactly the stop fee of 300 is no overpayment. The property payments of 1200 exceed
  // both fees but are of another fee.
  payment(u"停供带物业费"_qs, u"2026"_qs, "300", "0", u"幸福小区"_qs, u"停供费"_qs);
  payment(u"停供带物业费"_qs, u"2026"_qs, "1200", "0", u"幸福小区"_qs, u"物业费"_qs);
  payment(u"带物业费"_qs, u"2026"_qs, "1200", "0", u"幸福小区"_qs, u"物业费"_qs);
  const Overpayments found = overpaidPayments(db(), u"2026"_qs);
  EXPECT_FALSE(found.heatingFee);
  EXPECT_EQ(found.rows.rowCount(), 0);
}

TEST_P(DataChecksTest, DuplicateRowsListAllButTheNewestOfEachAddress) {
  // An old database without the unique address index.
  db().exec(u"drop index 客户资料_地址"_qs);
  for (const char16_t* a : {u"重复", u"单独", u"重复", u"重复"}) customer({QString::fromUtf16(a)});
  const ResultTable rows = duplicateCustomerRows(db());
  EXPECT_EQ(column(rows, u"联系地址"_qs), (QStringList{u"重复"_qs, u"重复"_qs}));
  // PostgreSQL folds the unquoted column name to lower case, while SQLite keeps it as written.
  const int id = rows.columnIndex(engine() == DbEngine::PostgreSQL ? u"id"_qs : u"Id"_qs);
  const qint64 newest = db().scalar(u"select max(Id) from 客户资料 where 联系地址='重复'"_qs).toLongLong();
  // Every listed row is older than the newest row of its address, so the newest row is the one
  // kept.
  for (const QVariantList& row : rows.rows) EXPECT_LT(row.value(id).toLongLong(), newest);
}

TEST_P(DataChecksTest, StatusAgainstItemsReadsTheRegisterOfTheYear) {
  // The same planted faults in the current register (2026) and the 2025 archive.
  for (const QString& year : {u"2026"_qs, u"2025"_qs}) {
    const QString archive = year == u"2026" ? QString() : year;
    customer({u"停供欠暖费"_qs, u"停供"_qs}, archive);
    item(u"停供欠暖费"_qs, year, "100");
    customer({u"使用欠开户费"_qs}, archive);
    item(u"使用欠开户费"_qs, year, "100", u"开户费"_qs);
    customer({u"使用欠暖费"_qs}, archive);
    item(u"使用欠暖费"_qs, year, "100");
  }
  customer({u"停供往年欠费"_qs, u"停供"_qs});
  // This 2024 item must not list the stopped customer in the 2026 check.
  item(u"停供往年欠费"_qs, u"2024"_qs, "100");

  struct Case {
    StatusItemsCheck check;
    QString year;
    QString listed;
  };
  for (const Case& c : {Case{StatusItemsCheck::NotInUseOwingHeatingFee, u"2026"_qs, u"停供欠暖费"_qs},
                        Case{StatusItemsCheck::InUseOwingOtherFees, u"2026"_qs, u"使用欠开户费"_qs},
                        Case{StatusItemsCheck::NotInUseOwingHeatingFee, u"2025"_qs, u"停供欠暖费"_qs},
                        Case{StatusItemsCheck::InUseOwingOtherFees, u"2025"_qs, u"使用欠开户费"_qs}}) {
    const ResultTable rows = statusAgainstItems(db(), c.check, c.year, u"2026"_qs);
    EXPECT_EQ(column(rows, u"联系地址"_qs), QStringList{c.listed}) << c.year.toStdString();
    // Only the archive result carries a 年度 column.
    EXPECT_EQ(rows.columnIndex(u"年度"_qs) >= 0, c.year == u"2025") << "archive rows carry their year";
  }
}

TEST_P(DataChecksTest, PaidFlagWithoutPaymentsIsCheckedInTheChosenDistrict) {
  customer({u"幸福-未交"_qs});
  customer({u"幸福-已交"_qs});
  // A payment of any year hides the customer, so only 幸福-未交 is listed; the owing and the stopped
  // customers are skipped.
  payment(u"幸福-已交"_qs, u"2024"_qs, "1");  // any payment, any year
  customer({u"幸福-欠费"_qs, u"使用"_qs, "0", "0", "0", "0", "0", u"幸福小区"_qs, u"是"_qs});
  customer({u"幸福-停供"_qs, u"停供"_qs});
  customer({u"和平-未交"_qs, u"使用"_qs, "0", "0", "0", "0", "0", u"和平小区"_qs});
  // The payment without an address must not stop unpaid customers from being listed.
  payment(QString(), u"2026"_qs, "1");  // a payment without an address hides nobody

  EXPECT_EQ(column(paidFlagWithoutPayments(db(), u"幸福小区"_qs), u"联系地址"_qs), QStringList{u"幸福-未交"_qs});
  EXPECT_EQ(column(paidFlagWithoutPayments(db(), u"和平小区"_qs), u"联系地址"_qs), QStringList{u"和平-未交"_qs});
  EXPECT_EQ(paidFlagWithoutPayments(db(), u"没有的小区"_qs).rowCount(), 0);
}

TEST_P(DataChecksTest, DistrictMismatchesAndOrphanItems) {
  customer({u"甲"_qs});
  // The update sets the area of every row, and the only row here is 甲's.
  db().exec(u"update 客户资料 set 供热面积=:m"_qs, {{u"m"_qs, yuan("80.5")}});
  payment(u"甲"_qs, u"2026"_qs, "1");
  payment(u"甲"_qs, u"2026"_qs, "1", "0", u"和平小区"_qs);
  const ResultTable mismatches = districtMismatches(db());
  EXPECT_EQ(mismatches.columns, (QStringList{u"联系地址"_qs, u"供热面积"_qs, u"交费供热面积"_qs, u"小区名称"_qs,
                                             u"交费小区名称"_qs}));
  ASSERT_EQ(mismatches.rowCount(), 1);
  // Of 甲's two payments, only the one in 和平小区 differs from the register. Column 4 is 交费小区名称.
  EXPECT_EQ(mismatches.rows[0].value(4).toString(), u"和平小区"_qs);
  // The payment's area column is typed as money, like 供热面积.
  EXPECT_EQ(checkColumnKind(u"交费供热面积"_qs), ColumnKind::Money);

  // A customer without an address must not hide the orphans.
  db().exec(u"insert into 客户资料 (客户姓名) values ('无地址')"_qs);
  item(u"甲"_qs, u"2026"_qs, "1");
  item(u"已删除"_qs, u"2026"_qs, "1");
  item(u"已删除"_qs, u"2026"_qs, "2", u"开户费"_qs);
  item(u"往年已删除"_qs, u"2025"_qs, "1");
  // 甲's item has a customer, and the 2025 item lies outside the 2026 check; both items of 已删除 are
  // listed.
  EXPECT_EQ(column(orphanFeeItems(db(), u"2026"_qs), u"联系地址"_qs), (QStringList{u"已删除"_qs, u"已删除"_qs}));
}

HC_ON_BOTH_ENGINES(DataChecksTest);

}  // namespace
}  // namespace hc::test
