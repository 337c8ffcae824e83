/*
 * Round-trips the customer list through a workbook. SetUp makes 2026 the current year with 角分
 * precision, and addCustomers writes 300 deliberately awkward customers. The test exports them
 * with writeCustomerListWorkbook, deletes every customer, reads the file back with
 * importCurrentYearCustomers, then compares columns A–X row by row. Both snapshots are ordered by
 * address, and each address embeds its index, so row i before and after is the same customer.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine/core/session.h"
#include "engine/customerlist/customer_import.h"
#include "engine/customerlist/customer_list_export.h"
#include "engine/customerlist/customer_search.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// The customer list's export read back by the current-year import: their
// layouts agree in A–X (the import's Y and Z are property fees, where the
// export has its discounts).
constexpr int kSharedColumns = 24;
constexpr int kCustomers = 300;

class CustomerExportImportTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    db().exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);
    session().dangqian_niandu = u"2026"_qs;
    session().jisuan_jingdu = u"角分"_qs;
  }

  // Texts a workbook might garble: leading zeros, markup, escapes, blanks
  // inside, long numbers, a carriage return.
  void addCustomers() {
    // One transaction around all 300 inserts, made visible only by the commit after the loop.
    Transaction t(db());
    for (int i = 0; i < kCustomers; ++i) {
      // Values that a workbook might garble. i = 0 gives the name A&B<c> "引" 王0 and id
      // 23010419800101000X. Its phone 0451-0000000, room 0001 and card 000000 must keep their
      // leading zeros. Addresses carry an _x0041_ sequence that must stay literal, and every
      // eleventh row has a carriage return in 其他信息. Money fields follow no formula: i = 1 has area
      // 501237 and standard 228500 but fee 12400.
      const QVariantMap p{
          {u"name"_qs, i % 7 == 0 ? u"A&B<c> \"引\" 王%1"_qs.arg(i) : u"客户%1"_qs.arg(i)},
          {u"phone"_qs, u"0451-%1"_qs.arg(i, 7, 10, QChar(u'0'))},
          {u"station"_qs, u"供热站%1"_qs.arg(i % 3)},
          {u"address"_qs, u"小区%1 %2号楼_x0041_%3"_qs.arg(i % 5).arg(i % 9).arg(i)},
          {u"id"_qs, i % 4 == 0 ? u"23010419800101%1X"_qs.arg(i % 1000, 3, 10, QChar(u'0')) : QString()},
          {u"type"_qs, i % 5 == 0 ? u"商业"_qs : u"居民"_qs},
          {u"area"_qs, 500000 + qint64(i) * 1237},
          {u"standard"_qs, i % 5 == 0 ? 356000 : 228500},
          {u"fee"_qs, qint64(i) * 12300 + 100},
          {u"status"_qs, i % 9 == 0 ? u"停供"_qs : u"使用"_qs},
          {u"room"_qs, u"%1"_qs.arg(i % 40 + 1, 4, 10, QChar(u'0'))},
          {u"card"_qs, u"%1"_qs.arg(i, 6, 10, QChar(u'0'))},
          {u"other"_qs, i % 11 == 0 ? u"第一行\r\n第二行"_qs : QString()},
          {u"new"_qs, i % 20 == 0 ? u"是"_qs : u"否"_qs},
          {u"opening"_qs, i % 20 == 0 ? 3000000 : 0},
          {u"mobile"_qs, u"139%1"_qs.arg(i, 8, 10, QChar(u'0'))},
      };
      db().exec(u"insert into 客户资料 (客户姓名,联系电话,客户地区,联系地址,身份证号,客户类型,供热面积,供热标准,热费金额,"
                "当前状态,小区名称,大楼名称,单元,楼层,房间号,建筑面积,建筑换算供热比例,手工编码,其他信息,新开户,开户费,"
                "手机号码) values (:name,:phone,:station,:address,:id,:type,:area,:standard,:fee,:status,'幸福小区',"
                "'1号楼','2','3',:room,:area,10000,:card,:other,:new,:opening,:mobile)"_qs,
                p);
    }
    t.commit();
  }

  // Columns A–X of every customer, by address.
  QList<QVariantList> sharedColumns() {
    // customerListColumns gives the export's column order, so its first 24 names are the columns
    // A–X both layouts share.
    const QStringList columns = customerListColumns().mid(0, kSharedColumns);
    return db().select(u"select "_qs + columns.join(u',') + u" from 客户资料 order by 联系地址"_qs).rows;
  }
};

TEST_P(CustomerExportImportTest, TheExportOfTheListImportsBackAsTheSameCustomers) {
  addCustomers();
  const QList<QVariantList> before = sharedColumns();
  ASSERT_EQ(before.size(), kCustomers);

  QTemporaryDir dir;
  const QString path = dir.filePath(u"客户资料.xlsx"_qs);
  ASSERT_TRUE(writeCustomerListWorkbook(path, searchCurrentCustomers(db(), {}, u"总部"_qs),
                                        CustomerListExport::Current));
  // Emptying the register keeps the import from refusing addresses as already present.
  db().exec(u"delete from 客户资料"_qs);

  AddressOptions options;  // the address of column D as it stands
  // Off, so the stored fee is the exported one and is not derived from area and standard, which
  // these rows' fees do not follow.
  options.computeHeatingFee = false;
  const CustomerImportOutcome out = importCurrentYearCustomers(db(), path, options, session());
  // On failure, prints the first three refusal texts and the message.
  ASSERT_EQ(out.kind, CustomerImportOutcome::Kind::Imported) << refusalTexts(out).mid(0, 3).join(u'\n').toStdString()
                                                             << out.message.toStdString();
  EXPECT_EQ(out.imported, kCustomers);
  const QList<QVariantList> after = sharedColumns();
  ASSERT_EQ(after.size(), kCustomers);
  for (int i = 0; i < kCustomers; ++i)
    for (int c = 0; c < kSharedColumns; ++c)
      EXPECT_EQ(after[i][c].toString(), before[i][c].toString())
          << customerListColumns()[c].toStdString() << " of " << before[i][3].toString().toStdString();
}

HC_ON_BOTH_ENGINES(CustomerExportImportTest);

}  // namespace
}  // namespace hc
