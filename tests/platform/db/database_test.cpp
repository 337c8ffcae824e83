/*
 * Tests the Database layer on each engine. The covered behaviour is named-parameter binding with
 * Chinese names, repeated names and quotes; DbError carrying the engine's own message; Transaction
 * guards that roll back unless committed and nest as savepoints; money rounding done in SQL
 * through the dialect; and table and column lookup. The SqliteFile tests work on files directly: a
 * file that is not a database, a read-only open, and a new file still locked by another
 * connection. DatabaseTest creates a fresh 客户 table in SetUp, and its helpers insert and count
 * rows there.
 */
#include "platform/db/database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <thread>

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
    // The key column's type comes from the dialect, so the same create statement works on each
    // engine.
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
  // The address contains single and double quotes and text that looks like the parameter name. Any
  // textual substitution into the SQL would break the query or match the wrong row.
  insert(u"O'Brien's \"家\" :联系地址"_qs, 5);
  // :联系地址 appears twice and both places take the one bound value. Row 1 matches through the second
  // clause: its address differs and its 金额 is 1200000. Row 2 matches through the first clause, by
  // address.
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
  // A statement with a named parameter but no bound value throws instead of running.
  EXPECT_THROW(db().exec(u"select * from 客户 where 联系地址=:联系地址"_qs), DbError);
}

TEST_P(DatabaseTest, TransactionRollsBackUnlessCommitted) {
  {
    // Leaving the scope without commit() rolls the insert back.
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
    // The failed insert inside this guard throws. Leaving the scope then undoes only this guard's
    // own insert, nothing done earlier.
    Transaction row(db());
    insert(u"dropped"_qs);
    EXPECT_THROW(db().exec(u"insert into 没有的表 values (1)"_qs), DbError);
  }  // rolled back to the savepoint: the outer transaction goes on
  insert(u"also kept"_qs);
  outer.commit();
  // Both checks give 2, 'kept' and 'also kept', because 'dropped' did not survive the savepoint
  // rollback.
  EXPECT_EQ(db().scalar(u"select count(*) from 客户 where 联系地址<>'dropped'"_qs).toInt(), 2);
  EXPECT_EQ(count(), 2);
}

TEST_P(DatabaseTest, MoneyRoundingInsideTheDatabaseMatchesHalfAwayFromZero) {
  // 87.35 m² × 25.5 = 2227.425; -2.675 and 2.675 to two decimals; 0.5 to none.
  struct Case { qint64 a, b; int decimals; qint64 expected; };
  // The values are raw fixed-point with four decimals: 873500 is 87.35 and 255000 is 25.5. Their
  // product, 2227.425, rounds to 2227.43 (22274300), 2227.4 and 2227. 26750 × 10000 is 2.675,
  // which rounds away from zero to ±2.68. 0.5 rounds to 1 and -0.5 to -1.
  const Case cases[] = {{873500, 255000, 2, 22274300}, {873500, 255000, 1, 22274000}, {873500, 255000, 0, 22270000},
                        {26750, 10000, 2, 26800}, {-26750, 10000, 2, -26800}, {5000, 10000, 0, 10000},
                        {-5000, 10000, 0, -10000}, {199900, 1000000, 0, 19990000}};
  for (const Case& c : cases) {
    const QString sql = u"select "_qs + db().dialect().multiplyMoney(u"CAST(:a AS BIGINT)"_qs, u"CAST(:b AS BIGINT)"_qs, c.decimals);
    EXPECT_EQ(db().scalar(sql, {{u"a"_qs, c.a}, {u"b"_qs, c.b}}).toLongLong(), c.expected)
        << c.a << " x " << c.b << " to " << c.decimals;
  }
  // roundMoney on its own: 2.675 to one decimal is 2.7, raw 27000.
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
  // 4096 bytes of 'x' do not form a SQLite header, so Database::open must throw DbError.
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
  // A null QString binds as empty text and matches =:e bound with another null QString. An invalid
  // QVariant binds SQL null, which only is null counts.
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
  // The file is created writable first; the temporary handle ends with the statement.
  Database::open(c)->exec(u"create table 命令表 (版本号 text)"_qs);
  c.readOnly = true;
  auto shipped = Database::open(c);
  EXPECT_EQ(shipped->scalar(u"select count(*) from 命令表"_qs).toInt(), 0);
  EXPECT_THROW(shipped->exec(u"insert into 命令表 values ('1')"_qs), DbError);
}

}  // namespace
}  // namespace hc

namespace hc {
namespace {

// Set only while the test below runs; the handler ignores messages while it is null.
QStringList* capturedWarnings = nullptr;

// Installed as Qt's message handler for the test, so each message is collected into the list
// instead of being printed.
void captureWarning(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedWarnings) capturedWarnings->append(message);
}

// A failed statement inside a transaction: the clerk's error is the engine's
// real message, and the statements that end while the transaction is refused
// (PostgreSQL) are freed later without Qt's own warning.
TEST_P(DatabaseTest, AFailedStatementInATransactionKeepsTheRealMessageAndNoFreeingNoise) {
  QStringList warnings;
  capturedWarnings = &warnings;
  // The previous handler is kept and put back after the transaction scope, before the warnings are
  // checked.
  const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
  {
    Transaction outer(db());
    insert(u"kept"_qs);
    try {
      Transaction row(db());
      Query earlier(db(), u"select count(*) from 客户 where 联系地址=:a"_qs);
      // This statement stays prepared until earlier goes out of scope, after the failing insert.
      // That freeing is what the warnings check covers.
      earlier.bind(u"a"_qs, u"kept"_qs).exec();  // prepared, freed after the failure below
      // Takes an existing 编号 so the insert below repeats the key and fails.
      const QVariant taken = db().scalar(u"select 编号 from 客户"_qs);
      db().exec(u"insert into 客户 (编号, 联系地址) values (:编号, :a)"_qs, {{u"编号"_qs, taken}, {u"a"_qs, u"x"_qs}});
      FAIL() << "no error";
    } catch (const DbError& e) {
      // The engines word the message differently, so either 'unique' or 'duplicate' is accepted.
      EXPECT_TRUE(e.message().contains(u"unique"_qs, Qt::CaseInsensitive) ||
                  e.message().contains(u"duplicate"_qs, Qt::CaseInsensitive))
          << e.message().toStdString();
      EXPECT_FALSE(e.message().contains(u"free statement"_qs)) << e.message().toStdString();
    }
    // The outer transaction still accepts work after the inner failure, giving 2 rows: 'kept' and
    // 'after'.
    insert(u"after"_qs);
    outer.commit();
  }
  qInstallMessageHandler(previous);
  capturedWarnings = nullptr;
  EXPECT_EQ(count(), 2);
  EXPECT_TRUE(warnings.filter(u"free statement"_qs).isEmpty()) << warnings.join(u'\n').toStdString();
}

}  // namespace
}  // namespace hc

namespace hc {
namespace {

// Another program creating a new file holds it in its first, rollback-journal
// transaction; switching to WAL then reports the busy file at once.
class NewFileHeldElsewhere {
 public:
  // Starts a thread that opens the file under its own connection name, takes a write lock with
  // BEGIN IMMEDIATE, creates a table and releases ready_. The constructor waits on ready_, so the
  // lock is held before the test opens the file. The thread keeps the lock for holdMs milliseconds
  // and then commits.
  NewFileHeldElsewhere(const QString& file, int holdMs) {
    holder_ = std::thread([this, file, holdMs] {
      {
        QSqlDatabase h = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"holder"_qs);
        h.setDatabaseName(file);
        h.open();
        QSqlQuery q(h);
        q.exec(u"BEGIN IMMEDIATE"_qs);
        q.exec(u"create table 建立中 (v int)"_qs);
        ready_.release();
        QThread::msleep(holdMs);
        q.exec(u"COMMIT"_qs);
        h.close();
      }
      // removeDatabase runs after the inner scope, once h and q no longer use the connection.
      QSqlDatabase::removeDatabase(u"holder"_qs);
    });
    ready_.acquire();
  }
  // Joining in the destructor keeps the thread from outliving the test; each holder is declared
  // after dir, so it ends before the folder does.
  ~NewFileHeldElsewhere() { holder_.join(); }

 private:
  QSemaphore ready_;
  std::thread holder_;
};

TEST(SqliteFile, OpeningANewFileWaitsForTheProgramCreatingIt) {
  QTemporaryDir dir;
  ConnectionSettings c;
  c.file = dir.filePath(u"gn.db"_qs);
  {
    NewFileHeldElsewhere other(c.file, 300);
    auto db = Database::open(c);  // waits instead of failing in the first pragma
    EXPECT_TRUE(db->tableExists(u"建立中"_qs));
    // Once the holder commits after 300 ms, the open completes: the table it made is visible, the
    // journal is WAL, and the configured busy timeout is in force.
    EXPECT_EQ(db->scalar(u"PRAGMA journal_mode"_qs).toString().toLower(), u"wal"_qs);
    EXPECT_EQ(db->scalar(u"PRAGMA busy_timeout"_qs).toInt(), c.busyTimeoutMs);
  }
  // A lock that outlasts the timeout is reported as a busy file, not as a foreign one.
  const QString second = dir.filePath(u"second.db"_qs);
  NewFileHeldElsewhere other(second, 1500);
  c.file = second;
  // 200 ms is shorter than the 1500 ms hold, so open gives up while the file is still locked.
  c.busyTimeoutMs = 200;
  try {
    Database::open(c);
    FAIL() << "opened";
  } catch (const DbError& e) {
    // The native code is printed alongside the message to help diagnose a wrong classification.
    EXPECT_TRUE(e.isConflict()) << e.message().toStdString() << " " << e.nativeCode().toStdString();
  }
}

}  // namespace
}  // namespace hc
