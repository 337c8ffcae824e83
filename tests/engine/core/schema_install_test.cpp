/*
 * Checks that installMainSchema builds every Main table of schemaTables() with its columns in
 * declared order, one version row, one current-year row and a hashed administrator, and that a
 * second call returns false and changes nothing. It also checks that money holds 14 digits exactly
 * and 流水号2 is unique, that installScratchSchema builds only the summary tables, and how columnKind
 * types a column by its name and table.
 */
#include "engine/core/schema_install.h"

#include <gtest/gtest.h>

#include "engine/access/password_hash.h"
#include "engine/core/schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "support/test_database.h"

namespace hc {
namespace {

class SchemaInstallTest : public test::EngineTest {};

TEST_P(SchemaInstallTest, CreatesEveryTableAndColumnOnceWithTheAdministrator) {
  ASSERT_TRUE(installMainSchema(db(), u"1"_qs, u"123"_qs));
  for (const TableDef& t : schemaTables()) {
    if (t.location != SchemaLocation::Main) continue;
    ASSERT_TRUE(db().tableExists(t.name)) << t.name.toStdString();
    QStringList expected;
    for (const ColumnDef& c : t.columns) expected.append(c.name.toLower());
    // A query that matches no rows still reports its column names; both sides are lower-cased
    // because an engine may fold the case of names.
    QStringList actual = db().select(u"select * from %1 where 1=0"_qs.arg(t.name)).columns;
    for (QString& a : actual) a = a.toLower();
    EXPECT_EQ(actual, expected) << t.name.toStdString();
  }
  EXPECT_EQ(db().scalar(u"select 版本号 from 版本号"_qs).toString(), u"1"_qs);
  EXPECT_EQ(db().scalar(u"select count(*) from 当前收费年度"_qs).toInt(), 1);

  const ResultTable users = db().select(u"select 用户, 密码, 权限, right1, right9 from 登陆"_qs);
  ASSERT_EQ(users.rowCount(), 1);
  EXPECT_EQ(users.rows[0][0].toString(), u"admin"_qs);
  const QString stored = users.rows[0][1].toString();
  EXPECT_TRUE(isPasswordHash(stored));
  EXPECT_TRUE(verifyPassword(stored, u"123"_qs));
  EXPECT_FALSE(verifyPassword(stored, u"124"_qs));
  // The administrator's 权限 is twenty '1' characters.
  EXPECT_EQ(users.rows[0][3].toString(), QString(20, u'1'));

  // A second start changes nothing.
  EXPECT_FALSE(installMainSchema(db(), u"9"_qs, u"x"_qs));
  EXPECT_EQ(db().scalar(u"select count(*) from 登陆"_qs).toInt(), 1);
  EXPECT_EQ(db().scalar(u"select 版本号 from 版本号"_qs).toString(), u"1"_qs);
}

TEST_P(SchemaInstallTest, SerialNumbersAreUniqueAndMoneyIsExact) {
  installMainSchema(db(), u"1"_qs, u"123"_qs);
  const QString insert = u"insert into 交费明细表 (联系地址, 交费金额, 流水号2) values (:a, :m, :n)"_qs;
  // The amount is bound as a raw qint64; reading the same integer back shows that no floating
  // point rounding took place.
  db().exec(insert, {{u"a"_qs, u"x"_qs}, {u"m"_qs, qint64(99999999999999)}, {u"n"_qs, 1}});
  // Reusing 流水号2 value 1 must throw DbError, and the first row must stay as it was.
  EXPECT_THROW(db().exec(insert, {{u"a"_qs, u"y"_qs}, {u"m"_qs, 1}, {u"n"_qs, 1}}), DbError);
  EXPECT_EQ(db().scalar(u"select 交费金额 from 交费明细表"_qs).toLongLong(), 99999999999999);
}

TEST_P(SchemaInstallTest, ScratchSchemaHoldsTheSummaryTables) {
  ConnectionSettings c;
  c.file = testDatabase().folder() + u"/temp.db"_qs;
  auto scratch = Database::open(c);
  ASSERT_TRUE(installScratchSchema(*scratch, u"1"_qs));
  EXPECT_TRUE(scratch->tableExists(u"小区收费汇总临时表"_qs));
  EXPECT_FALSE(scratch->tableExists(u"客户资料"_qs));
  // A second install on the same scratch file returns false.
  EXPECT_FALSE(installScratchSchema(*scratch, u"1"_qs));
}

HC_ON_BOTH_ENGINES(SchemaInstallTest);

TEST(SchemaKinds, GridsKnowMoneyAndDates) {
  EXPECT_EQ(columnKind(u"交费明细表"_qs, u"交费金额"_qs), ColumnKind::Money);
  // With one argument only the column name decides; the table form can override it.
  EXPECT_EQ(columnKind(u"交费日期"_qs), ColumnKind::Date);
  EXPECT_EQ(columnKind(u"操作时间"_qs), ColumnKind::DateTime);
  // In the customer row 开户费 is an amount; in the settings it is a yes/no text.
  EXPECT_EQ(columnKind(u"开户费"_qs), ColumnKind::Money);
  EXPECT_EQ(columnKind(u"收费其他设置"_qs, u"开户费"_qs), ColumnKind::Text);
  EXPECT_EQ(columnKind(u"联系地址"_qs), ColumnKind::Text);
}

}  // namespace
}  // namespace hc
