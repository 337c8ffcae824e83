#include "platform/db/database.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/test_database.h"

namespace hc {
namespace {

using test::EngineTest;

class DatabaseTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    db().exec(u"create table 客户 (编号 "_qs + db().dialect().keyType() +
              u", 联系地址 varchar(255), 金额 bigint, 日期 varchar(10))"_qs);
  }

  int count() { return db().scalar(u"select count(*) from 客户"_qs).toInt(); }
  void insert(const QString& address, qint64 amount = 0) {
    db().exec(u"insert into 客户 (联系地址, 金额) values (:联系地址, :金额)"_qs,
              {{u"联系地址"_qs, address}, {u"金额"_qs, amount}});
  }
};

TEST_P(DatabaseTest, BindsChineseNamesRepeatedNamesAndQuotes) {
  insert(u"幸福小区1-1-101"_qs, 1200000);
  insert(u"O'Brien's \"家\" :联系地址"_qs, 5);
  Query q(db(), u"select 联系地址, 金额 from 客户 where 联系地址=:联系地址 or (联系地址<>:联系地址 and 金额=:金额) order by 编号"_qs);
  q.bind(u"联系地址"_qs, u"O'Brien's \"家\" :联系地址"_qs).bind(u"金额"_qs, Money::fromRaw(1200000)).exec();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.text(u"联系地址"_qs), u"幸福小区1-1-101"_qs);
  EXPECT_EQ(q.money(u"金额"_qs), Money::fromRaw(1200000));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.text(u"联系地址"_qs), u"O'Brien's \"家\" :联系地址"_qs);
  EXPECT_FALSE(q.next());
}

TEST_P(DatabaseTest, ErrorsCarryTheEngineMessageAndAMissingParameterIsAnError) {
  try {
    db().exec(u"select nosuchcolumn from 客户"_qs);
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(u"nosuchcolumn"_qs)) << e.message().toStdString();
  }
  EXPECT_THROW(db().exec(u"select * from 客户 where 联系地址=:联系地址"_qs), DbError);
}

TEST_P(DatabaseTest, TransactionRollsBackUnlessCommitted) {
  {
    Transaction tx(db());
    insert(u"a"_qs);
  }
  EXPECT_EQ(count(), 0);
  {
    Transaction tx(db());
    insert(u"a"_qs);
    tx.commit();
  }
  EXPECT_EQ(count(), 1);
}

TEST_P(DatabaseTest, NestedGuardIsASavepointThatFailsAlone) {
  Transaction outer(db());
  insert(u"kept"_qs);
  {
    Transaction row(db());
    insert(u"dropped"_qs);
    EXPECT_THROW(db().exec(u"insert into 没有的表 values (1)"_qs), DbError);
  }  // rolled back to the savepoint: the outer transaction goes on
  insert(u"also kept"_qs);
  outer.commit();
  EXPECT_EQ(db().scalar(u"select count(*) from 客户 where 联系地址<>'dropped'"_qs).toInt(), 2);
  EXPECT_EQ(count(), 2);
}

TEST_P(DatabaseTest, MoneyRoundingInsideTheDatabaseMatchesHalfAwayFromZero) {
  // 87.35 m² × 25.5 = 2227.425; -2.675 and 2.675 to two decimals; 0.5 to none.
  struct Case { qint64 a, b; int decimals; qint64 expected; };
  const Case cases[] = {{873500, 255000, 2, 22274300}, {873500, 255000, 1, 22274000}, {873500, 255000, 0, 22270000},
                        {26750, 10000, 2, 26800}, {-26750, 10000, 2, -26800}, {5000, 10000, 0, 10000},
                        {-5000, 10000, 0, -10000}, {199900, 1000000, 0, 19990000}};
  for (const Case& c : cases) {
    const QString sql = u"select "_qs + db().dialect().multiplyMoney(u"CAST(:a AS BIGINT)"_qs, u"CAST(:b AS BIGINT)"_qs, c.decimals);
    EXPECT_EQ(db().scalar(sql, {{u"a"_qs, c.a}, {u"b"_qs, c.b}}).toLongLong(), c.expected)
        << c.a << " x " << c.b << " to " << c.decimals;
  }
  EXPECT_EQ(db().scalar(u"select "_qs + db().dialect().roundMoney(u"CAST(:x AS BIGINT)"_qs, 1), {{u"x"_qs, 26750}}).toLongLong(), 27000);
}

TEST_P(DatabaseTest, TablesAndColumnsAreFound) {
  EXPECT_TRUE(db().tableExists(u"客户"_qs));
  EXPECT_FALSE(db().tableExists(u"没有的表"_qs));
  // An empty result still names its columns, so a grid shows its titles.
  EXPECT_EQ(db().select(u"select * from 客户 where 1=0"_qs).columns, (QStringList{u"编号"_qs, u"联系地址"_qs, u"金额"_qs, u"日期"_qs}));
}

HC_ON_BOTH_ENGINES(DatabaseTest);

TEST(SqliteFile, AFileThatIsNotADatabaseIsRefusedAtOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"gn.db"_qs);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  ConnectionSettings c;
  c.file = path;
  EXPECT_THROW(Database::open(c), DbError);
}

}  // namespace
}  // namespace hc

namespace hc {
namespace {

TEST_P(DatabaseTest, ANullTextBindsTheEmptyTextAndAnInvalidVariantBindsNull) {
  db().exec(u"insert into 客户 (联系地址) values (:a)"_qs, {{u"a"_qs, QString()}});
  db().exec(u"insert into 客户 (联系地址) values (:a)"_qs, {{u"a"_qs, QVariant()}});
  EXPECT_EQ(db().scalar(u"select count(*) from 客户 where 联系地址=:e"_qs, {{u"e"_qs, QString()}}).toInt(), 1);
  EXPECT_EQ(db().scalar(u"select count(*) from 客户 where 联系地址 is null"_qs).toInt(), 1);
}

}  // namespace
}  // namespace hc

namespace hc {
namespace {

TEST(SqliteFile, AShippedFileOpensReadOnly) {
  QTemporaryDir dir;
  ConnectionSettings c;
  c.file = dir.filePath(u"buding.db"_qs);
  Database::open(c)->exec(u"create table 命令表 (版本号 text)"_qs);
  c.readOnly = true;
  auto shipped = Database::open(c);
  EXPECT_EQ(shipped->scalar(u"select count(*) from 命令表"_qs).toInt(), 0);
  EXPECT_THROW(shipped->exec(u"insert into 命令表 values ('1')"_qs), DbError);
}

}  // namespace
}  // namespace hc
