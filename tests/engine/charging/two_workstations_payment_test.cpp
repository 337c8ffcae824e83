// Two workstations, each a process of its own with its own connection, charge
// the same households at once, part by part, the way clerks do. Whatever the
// interleaving, no payment may be lost, doubled or numbered twice, and every
// item and customer total must add up afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>

#include "engine/charging/payment_service.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "support/fixtures.h"

namespace hc {
namespace {

const QDate kToday(2025, 11, 1);
const QString kCurrentYear = u"2025"_qs;
const QString kArchivedYear = u"2024"_qs;
constexpr int kCustomers = 20;
// What each workstation's clerk types for every part; the second one's leaves cents behind.
const char* const kPartTyped[2] = {"400", "333.33"};

struct Item {
  qint64 number = 0;
  QString address;
  QString year;
  QString feeName;
  Money fee;
};

// A payment a workstation reported as taken.
struct Reported {
  qint64 serial = 0;
  Money paid;
  qint64 item = 0;
};

struct WorkstationLog {
  QList<Reported> taken;
  QStringList problems;  // Failed or Refused outcomes, exceptions, a clerk who never got done
  int stale = 0;
};

QString customerAddress(int i) { return u"并发小区%1号"_qs.arg(i, 2, 10, QLatin1Char('0')); }

// The clerk at one workstation with one item: reads it, takes one part
// against the arrears it shows, and goes on until the item is gone; a stale
// item is read again. Writes one line per outcome to `out`.
void chargeItem(Database& db, const PaymentSession& session, const char* typed, const Item& item, QFile& out) {
  const auto write = [&out](const QString& line) { out.write((line + u'\n').toUtf8()); };
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const ResultTable shown =
        db.select(u"select 欠费金额 from 欠费明细表 where 编号=:编号"_qs, {{u"编号"_qs, item.number}});
    if (shown.rows.isEmpty()) return;  // settled, here or at the other workstation
    PaymentRequest r;
    r.address = item.address;
    r.customerName = u"客户"_qs;
    r.itemNumber = item.number;
    r.chargeYear = item.year;
    r.shownArrears = Money::fromRaw(shown.rows[0][0].toLongLong());
    r.feeAmount = item.fee;
    r.amountText = QString::fromLatin1(typed);
    r.chargeDate = kToday;
    const PaymentOutcome outcome = takePayment(db, r, session);
    switch (outcome.kind) {
      case PaymentOutcome::Kind::Taken:
        write(u"T %1 %2 %3"_qs.arg(outcome.payment->serial).arg(outcome.payment->paid.raw()).arg(item.number));
        break;
      case PaymentOutcome::Kind::Stale:
        write(u"S"_qs);
        break;
      case PaymentOutcome::Kind::Refused:
      case PaymentOutcome::Kind::Failed:
        write(u"E item %1: %2"_qs.arg(item.number).arg(outcome.message));
        return;
    }
  }
  write(u"E item %1 never got done"_qs.arg(item.number));
}

// The second clerk takes the items two by two in swapped order, so the two
// are often at different items at once (racing for serial numbers) and as
// often at the same one (one paying what the other just changed).
void chargeEverything(Database& db, int workstation, const QList<Item>& items, QFile& out) {
  const PaymentSession session{u"收费员%1"_qs.arg(workstation), kCurrentYear, kToday};
  for (int i = 0; i < items.size(); ++i) {
    const int next = workstation == 0 ? i : std::min<int>(i ^ 1, items.size() - 1);
    chargeItem(db, session, kPartTyped[workstation], items[next], out);
  }
}

WorkstationLog readLog(const QString& path) {
  WorkstationLog log;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    log.problems.append(u"no log at "_qs + path);
    return log;
  }
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw);
    if (line.isEmpty()) continue;
    if (line == u"S") {
      ++log.stale;
    } else if (line.startsWith(u"T ")) {
      const QStringList f = line.split(u' ');
      log.taken.append({f[1].toLongLong(), Money::fromRaw(f[2].toLongLong()), f[3].toLongLong()});
    } else {
      log.problems.append(line);
    }
  }
  return log;
}

class TwoWorkstationsTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    setDatabaseYear(kCurrentYear);
    addOperatorWithEveryRight(u"收费员0"_qs);
    addOperatorWithEveryRight(u"收费员1"_qs);
    // Every customer owes this year's heating fee; every other one the opening
    // fee as well, every fifth one last year's heating fee on its archived row.
    for (int i = 0; i < kCustomers; ++i) {
      const QString address = customerAddress(i);
      const QVariantMap a{{u"a"_qs, address}};
      db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,是否欠开户费,已缴费用) values (:a,'客户','是','是',0)"_qs, a);
      addItem(address, kCurrentYear, u"供暖年费"_qs, Money::fromText(u"1000.55"_qs) + Money::fromRaw(i * 374'500));
      if (i % 2 == 0) addItem(address, kCurrentYear, u"开户费"_qs, Money::fromText(u"300"_qs));
      if (i % 5 == 0) {
        db().exec(u"insert into 历史客户资料 (联系地址,年度,客户姓名,是否欠费,是否欠开户费,已缴费用) "
                  "values (:a,'2024','客户','是','否',0)"_qs, a);
        addItem(address, kArchivedYear, u"供暖年费"_qs, Money::fromText(u"888.88"_qs));
      }
    }
  }

  void addItem(const QString& address, const QString& year, const QString& name, Money fee) {
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金) "
              "values (:a,:y,:n,:x,:x,0,0)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, name}, {u"x"_qs, fee.toVariant()}});
    const qint64 number = db().scalar(u"select max(编号) from 欠费明细表"_qs).toLongLong();
    items_.append({number, address, year, name, fee});
  }

  QString logPath(int workstation) {
    return QDir(testDatabase().folder())
        .filePath(u"workstation-%1.log"_qs.arg(workstation));
  }

  // Forks both workstations; they start charging together once both are connected.
  void runBothWorkstations() {
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
      children[w] = fork();
      ASSERT_GE(children[w], 0);
      if (children[w] == 0) {
        // Only _exit from here on: the parent's connection must not be closed by the child.
        close(ready[0]);
        close(go[1]);
        int code = 0;
        QFile out(logPath(w));
        try {
          if (!out.open(QIODevice::WriteOnly)) _exit(3);
          const std::unique_ptr<Database> own = testDatabase().connect();
          char byte = 1;
          // Closing its end at once lets the parent see a workstation that never got here.
          const bool told = write(ready[1], &byte, 1) == 1;
          close(ready[1]);
          if (!told || read(go[0], &byte, 1) != 0) _exit(4);
          chargeEverything(*own, w, items_, out);
        } catch (const DbError& e) {
          out.write((u"E "_qs + e.message() + u'\n').toUtf8());
          code = 1;
        } catch (...) {
          code = 2;
        }
        out.close();
        _exit(code);
      }
    }
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    for (int w = 0; w < 2; ++w) EXPECT_EQ(read(ready[0], &byte, 1), 1) << "workstation " << w << " never connected";
    close(go[1]);  // both read end-of-file at once: go
    close(ready[0]);
    for (int w = 0; w < 2; ++w) {
      int status = 0;
      ASSERT_EQ(waitpid(children[w], &status, 0), children[w]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "workstation " << w << " status " << status;
    }
  }

  Money sumOf(const QString& sql, const QVariantMap& params) {
    return Money::fromRaw(db().scalar(sql, params).toLongLong());
  }

  QList<Item> items_;
};

TEST_P(TwoWorkstationsTest, PartPaymentsOfTheSameHouseholdsAtOnceAllAddUp) {
  runBothWorkstations();
  if (HasFatalFailure()) return;

  // Nothing failed or was refused: waiting for the other workstation is not an error.
  QList<Reported> taken;
  int stale = 0;
  for (int w = 0; w < 2; ++w) {
    const WorkstationLog log = readLog(logPath(w));
    EXPECT_TRUE(log.problems.isEmpty()) << "workstation " << w << ": " << log.problems.join(u" | ").toStdString();
    taken += log.taken;
    stale += log.stale;
  }
  RecordProperty("stale", stale);  // how often the clerks met, for a reader of the results

  // Every taken payment is a row with its serial, amount and item; no row is
  // unaccounted for; the serials, drawn under the payment lock, run 1..N.
  const ResultTable rows = db().select(u"select 流水号2,流水号,交费金额,联系地址,交费年度,费用名称 from 交费明细表"_qs);
  ASSERT_EQ(rows.rowCount(), taken.size());
  QMap<qint64, QVariantList> bySerial;
  for (const QVariantList& r : rows.rows) bySerial.insert(r[0].toLongLong(), r);
  ASSERT_EQ(bySerial.size(), rows.rowCount()) << "a serial number was drawn twice";
  EXPECT_EQ(bySerial.firstKey(), 1);
  EXPECT_EQ(bySerial.lastKey(), rows.rowCount());
  QMap<qint64, const Item*> itemByNumber;
  for (const Item& i : items_) itemByNumber.insert(i.number, &i);
  for (const Reported& t : taken) {
    ASSERT_TRUE(bySerial.contains(t.serial)) << "taken payment " << t.serial << " is not in the ledger";
    const QVariantList& r = bySerial[t.serial];
    const Item& item = *itemByNumber.value(t.item);
    EXPECT_EQ(r[1].toString(), paymentSerialText(t.serial));
    EXPECT_EQ(Money::fromRaw(r[2].toLongLong()), t.paid) << "serial " << t.serial;
    EXPECT_EQ(r[3].toString(), item.address) << "serial " << t.serial;
    EXPECT_EQ(r[4].toString(), item.year) << "serial " << t.serial;
    EXPECT_EQ(r[5].toString(), item.feeName) << "serial " << t.serial;
  }

  // Both clerks walked every item to the end, so each is gone and its
  // payments add up to its fee exactly.
  EXPECT_EQ(db().scalar(u"select count(*) from 欠费明细表"_qs).toLongLong(), 0);
  for (const Item& item : items_) {
    const Money paid = sumOf(u"select coalesce(sum(交费金额),0) from 交费明细表 "
                             "where 联系地址=:a and 交费年度=:y and 费用名称=:n"_qs,
                             {{u"a"_qs, item.address}, {u"y"_qs, item.year}, {u"n"_qs, item.feeName}});
    EXPECT_EQ(paid, item.fee) << item.address.toStdString() << ' ' << item.year.toStdString() << ' '
                              << item.feeName.toStdString();
  }

  // The customers' paid totals are the sums of their payments of the year, and nothing is owed.
  for (int i = 0; i < kCustomers; ++i) {
    const QVariantMap a{{u"a"_qs, customerAddress(i)}};
    const Money current = sumOf(u"select coalesce(sum(交费金额),0) from 交费明细表 where 联系地址=:a and 交费年度='2025'"_qs, a);
    EXPECT_EQ(sumOf(u"select 已缴费用 from 客户资料 where 联系地址=:a"_qs, a), current) << i;
    EXPECT_EQ(db().scalar(u"select 是否欠费 from 客户资料 where 联系地址=:a"_qs, a).toString(), u"否"_qs) << i;
    if (i % 5 != 0) continue;
    const Money archived = sumOf(u"select coalesce(sum(交费金额),0) from 交费明细表 where 联系地址=:a and 交费年度='2024'"_qs, a);
    EXPECT_EQ(sumOf(u"select 已缴费用 from 历史客户资料 where 联系地址=:a and 年度='2024'"_qs, a), archived) << i;
    EXPECT_EQ(db().scalar(u"select 是否欠费 from 历史客户资料 where 联系地址=:a and 年度='2024'"_qs, a).toString(),
              u"否"_qs) << i;
  }
}

HC_ON_BOTH_ENGINES(TwoWorkstationsTest);

}  // namespace
}  // namespace hc
