/*
 * Tests issuing and checking lookup codes: twelve digits shown in three groups of four, with only
 * a salted PBKDF2-SHA256 text of each stored in 查询码 per address. Cases renew single codes and
 * issue codes in bulk to every registered address lacking one. Others print a code once on a
 * receipt and parse typed codes. storedRows dumps the table, so each case can check exactly what
 * was written.
 */
#include "engine/lookup/lookup_codes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "engine/lookup/lookup_code_hash.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;

class LookupCodesTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
  }
  // Each row is address, hash and time joined by |, ordered by address so comparisons do not
  // depend on insert order.
  QStringList storedRows() {
    QStringList out;
    for (const QVariantList& r : db().select(u"select 联系地址, 摘要, 生成时间 from 查询码 order by 联系地址"_qs).rows)
      out << r[0].toString() + u'|' + r[1].toString() + u'|' + r[2].toString();
    return out;
  }
};

TEST_P(LookupCodesTest, OnlyASaltedHashIsStored) {
  const std::optional<QString> a = renewLookupCode(db(), kZhang);
  const std::optional<QString> b = renewLookupCode(db(), u"幸福小区 1号楼-1单元-102"_qs);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(QRegularExpression(u"^\\d{4} \\d{4} \\d{4}$"_qs).match(*a).hasMatch()) << a->toStdString();
  const QStringList rows = storedRows();
  ASSERT_EQ(rows.size(), 2);
  for (const QString& row : rows) {
    EXPECT_TRUE(row.section(u'|', 1).startsWith(u"pbkdf2-sha256$"_qs)) << row.toStdString();
    for (const QString& code : {*a, *b}) {
      // Neither the bare digits nor their first eight may appear anywhere in a stored row.
      EXPECT_FALSE(row.contains(QString(code).remove(u' '))) << row.toStdString();
      EXPECT_FALSE(row.contains(code.left(4) + code.mid(5, 4)));
    }
  }
  // Each code has a salt of its own: the same code hashes differently twice.
  EXPECT_NE(hashLookupCode(*a), hashLookupCode(*a));
  EXPECT_TRUE(verifyLookupCode(hashLookupCode(*a), *a));
}

TEST_P(LookupCodesTest, RenewingAnAddressOutsideTheRegisterWritesNothing) {
  for (const QString& address : {u"无此地址"_qs, QString()}) {
    QString error;
    EXPECT_FALSE(renewLookupCode(db(), address, &error));
    // The refusal names the address, even when the address is empty.
    EXPECT_EQ(error, u"客户资料里没有这个地址："_qs + address);
  }
  EXPECT_TRUE(storedRows().isEmpty());
}

TEST_P(LookupCodesTest, BulkIssueGivesEveryHouseholdWithoutACodeOneAndKeepsTheOthers) {
  ASSERT_TRUE(renewLookupCode(db(), kZhang));
  const QString zhangRow = storedRows().first();
  // Holds every registered address except kZhang, which already has a code, in address order; the
  // bulk issue must return exactly these, in this order.
  const QStringList register_ = [&] {
    QStringList out;
    for (const QVariantList& r : db().select(u"select 联系地址 from 客户资料 where 联系地址<>:a order by 联系地址"_qs,
                                             {{u"a"_qs, kZhang}})
                                     .rows)
      out << r[0].toString();
    return out;
  }();

  QString error;
  const QList<IssuedLookupCode> issued = issueMissingLookupCodes(db(), &error);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  QStringList addresses;
  QSet<QString> codes;
  for (const IssuedLookupCode& i : issued) {
    addresses << i.address;
    codes.insert(i.code);
    const QString stored = db().scalar(u"select 摘要 from 查询码 where 联系地址=:a"_qs, {{u"a"_qs, i.address}}).toString();
    EXPECT_TRUE(verifyLookupCode(stored, i.code)) << i.address.toStdString();
  }
  EXPECT_EQ(addresses, register_);
  // A set as large as the list means no two households received the same code.
  EXPECT_EQ(codes.size(), issued.size());
  EXPECT_TRUE(storedRows().contains(zhangRow));  // an existing code stays as it was

  // A second run finds no household without a code and adds nothing.
  EXPECT_TRUE(issueMissingLookupCodes(db(), &error).isEmpty());
  EXPECT_EQ(storedRows().size(), register_.size() + 1);
}

TEST_P(LookupCodesTest, AReceiptShowsANewCodeOnceAndThenThatOneWasIssued) {
  const QString printed = receiptLookupCode(db(), kZhang);
  ASSERT_EQ(lookupCodeDigits(printed).size(), 12) << printed.toStdString();
  EXPECT_TRUE(verifyLookupCode(db().scalar(u"select 摘要 from 查询码"_qs).toString(), printed));
  // Once a code exists, the receipt prints kLookupCodeIssuedText instead, since only the hash of
  // the code is stored.
  EXPECT_EQ(receiptLookupCode(db(), kZhang), kLookupCodeIssuedText);
  // An unregistered address prints nothing and stores no row.
  EXPECT_EQ(receiptLookupCode(db(), u"无此地址"_qs), QString());
  EXPECT_EQ(storedRows().size(), 1);
}

HC_ON_BOTH_ENGINES(LookupCodesTest);

TEST(LookupCodeText, TypedCodesAcceptSpacesAndDashesOnly) {
  const std::pair<QString, QString> cases[] = {
      {u"1234 5678 9012"_qs, u"123456789012"_qs}, {u"1234-5678-9012"_qs, u"123456789012"_qs},
      {u" 123456789012 "_qs, u"123456789012"_qs}, {u"1234－5678　9012"_qs, u"123456789012"_qs},
      {u"1234 5678 901"_qs, QString()},           {u"1234 5678 90123"_qs, QString()},
      {u"1234 5678 901O"_qs, QString()},          {u"１２３４５６７８９０１２"_qs, QString()},
      {QString(), QString()},
  };
  for (const auto& [typed, digits] : cases) EXPECT_EQ(lookupCodeDigits(typed), digits) << typed.toStdString();
  // Splits twelve digits into groups of four and keeps leading zeros.
  EXPECT_EQ(groupedLookupCode(u"000000000042"_qs), u"0000 0000 0042"_qs);
}

TEST(LookupCodeText, AStoredTextThatIsNoHashNeverMatches) {
  const QString code = newLookupCode();
  // The plain code, an empty text, and hash texts with out-of-range numbers or empty fields must
  // all fail to match.
  for (const QString& stored : {QString(), QString(code).remove(u' '), code, u"pbkdf2-sha256$0$AAAA$AAAA"_qs,
                                u"pbkdf2-sha256$99999999$AAAA$AAAA"_qs, u"pbkdf2-sha256$600$$"_qs})
    EXPECT_FALSE(verifyLookupCode(stored, code)) << stored.toStdString();
}

}  // namespace
}  // namespace hc
