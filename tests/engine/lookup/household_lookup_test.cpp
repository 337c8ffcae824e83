/*
 * Tests the household self-service lookup, where an address plus its lookup code yields a masked
 * account view and any other input yields nothing. Each parameterized case starts from the small
 * company fixture, acting as administrator. It seeds arrears and payment rows through addItem and
 * addPayment, issues a code with codeOf, then reads the account through lookup at the fixed moment
 * kNow. The shown helpers flatten results into strings, so a whole list, order included, is
 * compared in one expectation. The address picker and name masking are checked separately at the
 * end.
 */
#include "engine/lookup/household_lookup.h"

#include <gtest/gtest.h>

#include "engine/core/session.h"
#include "engine/customerlist/customer_deletes.h"
#include "engine/customers/address_change.h"
#include "engine/lookup/lookup_codes.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Both addresses get rows in the first test, so the account of one must leave out everything
// belonging to the other.
const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;
const QString kLi = u"幸福小区 1号楼-1单元-102"_qs;  // same building, same district
// Fixed clock for late fees and for the age of old payments: 2026-03-10 is 31 + 28 + 10 = 69 days
// after 2025-12-31.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

// Renders each item as year, fee, arrears and late fee, so expected values use the units toString
// gives, for example 200 for a stored 2000000.
QStringList shown(const QList<AccountItem>& items) {
  QStringList out;
  for (const AccountItem& i : items)
    out << u"%1 %2 %3 %4"_qs.arg(i.year, i.feeName, i.arrears.toString(), i.lateFee.toString());
  return out;
}

// Does the same for payments; the serial printed is the zero-padded text column, not the integer
// one.
QStringList shown(const QList<AccountPayment>& payments) {
  QStringList out;
  for (const AccountPayment& p : payments)
    out << u"%1 %2 %3 %4 %5 %6"_qs.arg(p.date, p.amount.toString(), p.serial, p.howPaid, p.year, p.feeName);
  return out;
}

class HouseholdLookupTest : public test::SchemaTest {
 protected:
  // Returns early when the base set-up skipped or failed, so no fixture rows go into a missing
  // schema. The session() later passed to deleteCurrentCustomer and changeCustomerAddress then
  // belongs to an administrator.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    actAsAdministrator();
  }
  // Binds the amount to both fee and arrears, with zero discount and relief, so a row's arrears
  // equal its fee until payments count against it.
  void addItem(const QString& address, const QString& year, const QString& fee, qint64 amount) {
    db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 费用金额, 欠费金额, 优惠金额, 减免金额) "
              "values (:地址, :年度, :费用, :金额, :金额, 0, 0)"_qs,
              {{u"地址"_qs, address}, {u"年度"_qs, year}, {u"费用"_qs, fee}, {u"金额"_qs, amount}});
  }
  // `ways`: 现金, 银行卡, 转账, 汇款, 支票 in ten-thousandths.
  void addPayment(const QString& address, const QString& year, const QString& date, qint64 amount, int serial,
                  QList<qint64> ways) {
    // Stores the serial twice: zero-padded to seven digits in 流水号 (11 becomes 0000011) and as the
    // integer in 流水号2. ways.value(i) yields 0 past the list's end, so {400000} is cash alone.
    db().exec(u"insert into 交费明细表 (联系地址, 交费年度, 费用名称, 交费金额, 交费日期, 流水号, 流水号2, 操作员, "
              "联系电话, 现金, 银行卡, 转账, 汇款, 支票) values (:地址, :年度, '供暖年费', :金额, :日期, :流水, :流水2, "
              "'收费员甲', '0451-1', :现金, :银行卡, :转账, :汇款, :支票)"_qs,
              {{u"地址"_qs, address}, {u"年度"_qs, year}, {u"金额"_qs, amount}, {u"日期"_qs, date},
               {u"流水"_qs, u"%1"_qs.arg(serial, 7, 10, QChar(u'0'))}, {u"流水2"_qs, serial},
               {u"现金"_qs, ways.value(0)}, {u"银行卡"_qs, ways.value(1)}, {u"转账"_qs, ways.value(2)},
               {u"汇款"_qs, ways.value(3)}, {u"支票"_qs, ways.value(4)}});
  }
  // Uses EXPECT rather than ASSERT, so a failed renewal reports its error but the test runs on;
  // the empty code returned then matches no lookup.
  QString codeOf(const QString& address) {
    QString error;
    const std::optional<QString> code = renewLookupCode(db(), address, &error);
    EXPECT_TRUE(code) << error.toStdString();
    return code.value_or(QString());
  }
  // Every lookup uses kNow, so late fees come out the same on each run.
  std::optional<HouseholdAccount> lookup(const QString& address, const QString& code) {
    return lookupHouseholdAccount(db(), address, code, kNow);
  }
};

TEST_P(HouseholdLookupTest, SeesExactlyItsOwnItemsAndPayments) {
  db().exec(u"insert into 滞纳金公式 (公式类型, 百分比) values ('天数乘以欠费百分比', 500)"_qs);  // 0.05 % a day
  addItem(kZhang, u"2026"_qs, u"供暖年费"_qs, 2000000);
  addItem(kZhang, u"2025"_qs, u"供暖年费"_qs, 1000000);  // 69 days past 2025-12-31
  addItem(kLi, u"2026"_qs, u"物业费"_qs, 500000);
  addItem(kLi, u"2025"_qs, u"供暖年费"_qs, 300000);
  addPayment(kZhang, u"2025"_qs, u"2026-01-05"_qs, 400000, 11, {400000});
  // This 30 and its reversal cancel, so 2025 owes 100 − 40 = 60 before the late fee.
  addPayment(kZhang, u"2025"_qs, u"2026-02-01"_qs, 300000, 12, {100000, 200000});
  addPayment(kZhang, u"2025"_qs, u"2026-02-02"_qs, -300000, 13, {-100000, -200000});  // its reversal
  addPayment(kZhang, u"2024"_qs, u"2024-11-01"_qs, 50000, 14, {0, 0, 50000});
  addPayment(kZhang, u"2022"_qs, u"2023-03-09"_qs, 10000, 15, {0, 0, 0, 0, 10000});  // over three years ago
  // Li's payment must not show up in Zhang's account.
  addPayment(kLi, u"2025"_qs, u"2026-01-06"_qs, 70000, 16, {70000});

  const std::optional<HouseholdAccount> a = lookup(kZhang, codeOf(kZhang));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->maskedName, u"张*"_qs);
  EXPECT_EQ(a->heatingArea.toString(), u"80"_qs);
  EXPECT_EQ(a->currentYear, u"2026"_qs);
  EXPECT_EQ(a->deadline, u"2026-12-31"_qs);
  // The current year's item carries a late fee of 0 because its deadline, 2026-12-31, lies after
  // kNow.
  EXPECT_EQ(shown(a->currentItems), QStringList{u"2026 供暖年费 200 0"_qs});
  // The card's estimate: 100 × 0.05 % × 69 days = 3.45; less the 40 paid.
  EXPECT_EQ(shown(a->earlierItems), QStringList{u"2025 供暖年费 63.45 3.45"_qs});
  // Payments come newest first. A method is named whenever its amount is nonzero, so the reversal
  // lists 现金、银行卡 as well. The 2022 payment and Li's payment are absent.
  EXPECT_EQ(shown(a->payments), (QStringList{u"2026-02-02 -30 0000013 现金、银行卡 2025 供暖年费"_qs,
                                             u"2026-02-01 30 0000012 现金、银行卡 2025 供暖年费"_qs,
                                             u"2026-01-05 40 0000011 现金 2025 供暖年费"_qs,
                                             u"2024-11-01 5 0000014 转账 2024 供暖年费"_qs}));
}

TEST_P(HouseholdLookupTest, WrongCodeUnknownAddressAndAddressWithoutCodeAreAllNothing) {
  const QString zhang = codeOf(kZhang);
  // The code as issued contains spaces; digits holds the bare twelve characters.
  const QString digits = QString(zhang).remove(u' ');
  QString wrong = digits;
  // Flips the last digit between 0 and 1, which gives a code of the right shape that differs in
  // one place.
  wrong[11] = wrong[11] == u'0' ? u'1' : u'0';
  // A household deleted from the register: its code goes with it.
  const QString wangAddress = u"幸福小区 1号楼-1单元-201"_qs;
  const QString wang = codeOf(wangAddress);
  // Deleting the customer must also drop its code row, as the final check confirms.
  ASSERT_EQ(deleteCurrentCustomer(db(), wangAddress, u"2026"_qs, session()), QString());

  struct Case { QString address; QString code; bool found; };
  // Spaces and dashes in any position are tolerated. A wrong digit, an empty code, 11 or 13
  // digits, letters, another address's code, an empty address and a deleted household all yield
  // nothing.
  const Case cases[] = {
      {kZhang, zhang, true},
      {kZhang, digits, true},
      {kZhang, u" "_qs + digits.left(4) + u"-"_qs + digits.mid(4, 4) + u" - "_qs + digits.mid(8), true},
      {kZhang, wrong, false},
      {kZhang, QString(), false},
      {kZhang, digits.left(11), false},
      {kZhang, digits + u"0"_qs, false},
      {kZhang, u"abcd efgh ijkl"_qs, false},
      {kLi, zhang, false},             // an address without a code
      {u"无此地址"_qs, zhang, false},  // an unknown address
      {QString(), zhang, false},
      {wangAddress, wang, false},  // deleted customer
  };
  for (const Case& c : cases)
    EXPECT_EQ(lookup(c.address, c.code).has_value(), c.found) << c.address.toStdString() << " / " << c.code.toStdString();
  // An invalid QVariant means no row is left for the deleted address.
  EXPECT_FALSE(db().scalar(u"select 1 from 查询码 where 联系地址=:a"_qs, {{u"a"_qs, wangAddress}}).isValid());
}

TEST_P(HouseholdLookupTest, RenewalEndsTheOldCodeAndAnAddressChangeKeepsTheCode) {
  const QString first = codeOf(kZhang);
  // Each renewal replaces the stored code, so the first code stops working at once.
  const QString second = codeOf(kZhang);
  EXPECT_NE(first, second);
  EXPECT_FALSE(lookup(kZhang, first));
  EXPECT_TRUE(lookup(kZhang, second));

  const QString moved = u"幸福小区 1号楼-1单元-101A"_qs;
  // The code row follows the household to its new address: the old address no longer matches, and
  // the new one does.
  ASSERT_TRUE(changeCustomerAddress(db(), kZhang, moved, session()).done());
  EXPECT_FALSE(lookup(kZhang, second));
  const std::optional<HouseholdAccount> a = lookup(moved, second);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->maskedName, u"张*"_qs);
}

TEST_P(HouseholdLookupTest, AddressPickerOffersTheRegisterStepByStepInLabelOrder) {
  // A tenth building and a name with a quote, both only in the register.
  db().exec(u"insert into 客户资料 (客户地区, 小区名称, 大楼名称, 单元, 房间号, 联系地址) values "
            "('一区', '幸福小区', '10号楼', '1单元', '1', '幸福小区 10号楼-1单元-1'), "
            "('一区', '幸福小区', '1号楼', '2单元', '1001', '幸福小区 1号楼-2单元-1001'), "
            "('一区', 'O''Hara苑', '1号楼', '', '1', 'O''Hara苑 1')"_qs);
  // An empty LookupAddressParts asks for stations; each level filled in narrows the next list.
  LookupAddressParts p;
  EXPECT_EQ(lookupAddressChoices(db(), p), (QStringList{u"二区"_qs, u"一区"_qs}));  // by pinyin
  p.station = u"一区"_qs;
  EXPECT_EQ(lookupAddressChoices(db(), p), (QStringList{u"和平小区"_qs, u"幸福小区"_qs, u"O'Hara苑"_qs}));
  p.district = u"幸福小区"_qs;
  // 10号楼 comes after 2号楼, so numbers inside labels sort by value rather than as text.
  EXPECT_EQ(lookupAddressChoices(db(), p), (QStringList{u"1号楼"_qs, u"2号楼"_qs, u"10号楼"_qs}));
  p.building = u"1号楼"_qs;
  EXPECT_EQ(lookupAddressChoices(db(), p), (QStringList{u"1单元"_qs, u"2单元"_qs}));
  EXPECT_TRUE(lookupRooms(db(), p).isEmpty());  // every household here has a unit
  p.unit = u"2单元"_qs;
  EXPECT_TRUE(lookupAddressChoices(db(), p).isEmpty());
  QStringList rooms;
  // Rooms sort by number as well, which puts 1001 after 302.
  for (const LookupRoom& r : lookupRooms(db(), p)) rooms << r.room + u'|' + r.address;
  EXPECT_EQ(rooms, (QStringList{u"101|幸福小区 1号楼-2单元-101"_qs, u"102|幸福小区 1号楼-2单元-102"_qs,
                                u"201|幸福小区 1号楼-2单元-201"_qs, u"202|幸福小区 1号楼-2单元-202"_qs,
                                u"301|幸福小区 1号楼-2单元-301"_qs, u"302|幸福小区 1号楼-2单元-302"_qs,
                                u"1001|幸福小区 1号楼-2单元-1001"_qs}));
  // A building without units lists its rooms with the unit left empty.
  const LookupAddressParts noUnits{u"一区"_qs, u"O'Hara苑"_qs, u"1号楼"_qs, QString()};
  EXPECT_TRUE(lookupAddressChoices(db(), noUnits).isEmpty());
  ASSERT_EQ(lookupRooms(db(), noUnits).size(), 1);
  EXPECT_EQ(lookupRooms(db(), noUnits).first().address, u"O'Hara苑 1"_qs);
  // A district holding quotes and an always-true condition is matched as a plain name and finds
  // nothing.
  p.district = u"' or '1'='1"_qs;
  EXPECT_TRUE(lookupAddressChoices(db(), p).isEmpty());
}

// Instantiates the parameterized suite on both engines; without it the TEST_P cases above do not
// run.
HC_ON_BOTH_ENGINES(HouseholdLookupTest);

// Trims blanks, keeps the first character and puts one star for each remaining character. A
// one-character name stays as it is, and a blank name becomes empty.
TEST(MaskedCustomerName, KeepsTheFirstCharacterOnly) {
  const std::pair<QString, QString> cases[] = {
      {u"张三"_qs, u"张*"_qs},   {u"欧阳娜娜"_qs, u"欧***"_qs}, {QString(), QString()},
      {u"  "_qs, QString()},     {u"王"_qs, u"王"_qs},          {u" 李四 "_qs, u"李*"_qs},
      {u"O'Neil"_qs, u"O*****"_qs},
      {u"𠀀明"_qs, u"𠀀*"_qs},  // a character outside the basic plane counts once
  };
  for (const auto& [name, masked] : cases) EXPECT_EQ(maskedCustomerName(name), masked) << name.toStdString();
}

}  // namespace
}  // namespace hc
