/*
 * Runs the built batch program as a child process against a temporary company folder, then checks
 * its exit code, its stdout and stderr text, its JSON and the database. SetUp seeds charge year
 * 2026 and two customers owing 1000 and 800. Each test writes payment or arrears workbooks into
 * the same folder and runs a command through batch(). It then compares books() snapshots taken
 * before and after the run. Some tests also call the engine's staging and apply functions with a
 * Session, to show that the window and the batch refuse the same rows and share one register of
 * imported rows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "engine/access/password_hash.h"
#include "engine/admin/maintenance_password.h"
#include "engine/core/session.h"
#include "engine/imports/payment_import.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"
#include "support/batch_process.h"
#include "support/fixtures.h"
#include "support/payment_workbook.h"

namespace hc {
namespace {

// The charge year every fixture row and session uses; SetUp makes it both the current year and a
// listed charge year.
const QString kYear = u"2026"_qs;

// Turns decimal text into the stored money value, so inserts and comparisons use the engine's own
// representation; e.g. raw("400") is what an item owing 1000 should read after two payments of
// 300.
QVariant raw(const char* amount) { return Money::fromText(QString::fromUtf8(amount)).toVariant(); }

using test::BatchOutput;

// Runs the built program the way a timer does: no terminal, the password in
// the environment, the company's data folder named.
class BatchProgramTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops if the base fixture skipped this engine or already failed, since the seeding below
    // needs a working database.
    if (IsSkipped() || HasFailure()) return;
    dataModule();  // kf.ini of the engine, temp.db
    // Sets the current charge year and registers it as a charge year, so the customers' 2026 fee
    // items belong to a year that exists.
    db().exec(u"update 当前收费年度 set 当前收费年度=:y"_qs, {{u"y"_qs, kYear}});
    db().exec(u"insert into 收费年度 (收费年度) values (:y)"_qs, {{u"y"_qs, kYear}});
    // Two customers owing 1000 and 800; the import tests pay 300 against the first and overpay the
    // second with 900.
    addCustomer(u"幸福小区1-101"_qs, "1000");
    addCustomer(u"幸福小区1-102"_qs, "800");
  }

  // The test database's own folder, which is also what --data names, so workbooks and exports land
  // beside the company's data.
  QString folder() { return testDatabase().folder(); }
  QString file(const QString& name) { return QDir(folder()).filePath(name); }

  // A customer in use owing its heating fee, whose charges add up.
  void addCustomer(const QString& address, const char* fee) {
    // The customer row: in use, marked as owing, nothing paid yet, its heating fee equal to the
    // fee item below.
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,当前状态,热费金额,开户费,优惠金额,减免金额,已缴费用,是否欠费,"
              "小区名称,供热面积,供热标准,优惠比例) values (:a,'户主','使用',:f,0,0,0,0,'是','幸福小区',0,0,0)"_qs,
              {{u"a"_qs, address}, {u"f"_qs, raw(fee)}});
    // The matching 供暖年费 item for kYear; fee and owed amount both start at the full fee, so each
    // payment lowers 欠费金额 from there.
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,优惠金额,减免金额,滞纳金,上次收取滞纳金,"
              "小区名称) values (:a,:y,'供暖年费',:f,:f,0,0,0,0,'幸福小区')"_qs,
              {{u"a"_qs, address}, {u"y"_qs, kYear}, {u"f"_qs, raw(fee)}});
  }

  // Every run gets --data and the fixture folder appended after the given arguments; the password
  // defaults to the admin's and goes with any extra NAME=value entries to runBatchProgram.
  BatchOutput batch(QStringList args, const QString& password = test::kAdminPassword,
                    const QStringList& extraEnvironment = {}) {
    args << u"--data"_qs << folder();
    return test::runBatchProgram(QStringLiteral(HEATCHARGE_BATCH_PROGRAM), args, password, extraEnvironment);
  }

  QString paymentWorkbook(const QString& name, const QList<QVariantList>& rows) {
    return test::writePaymentWorkbook(file(name), rows);
  }
  // One payment workbook row in column order. The program reports rows by sheet row, one more than
  // the position in the list because the header is row 1, so the first payment is reported as row
  // 2.
  static QVariantList payment(const QString& address, double amount, const QString& invoice = {},
                              const QString& date = u"2026-11-02"_qs) {
    return {u"户主"_qs, amount, date,    u"一区"_qs, u"银行代收"_qs, u"供暖年费"_qs, u"银行"_qs, invoice,
            address,    u"幸福小区"_qs, u"1号楼"_qs, u"居民"_qs};
  }
  // Flattens a JSON array of findings into "row:reason:detail" strings, so a whole list compares
  // in one EXPECT_EQ; `detail` names the field, such as invoice or date.
  static QStringList listOf(const QJsonObject& o, const QString& key, const QString& detail) {
    QStringList out;
    for (const QJsonValue& v : o[key].toArray())
      out.append(u"%1:%2:%3"_qs.arg(v[u"row"_qs].toInt()).arg(v[u"reason"_qs].toString(), v[detail].toString()));
    return out;
  }

  // Thirteen columns in the order arrears() fills them; only 欠费金额 is written as a number, every
  // other column as text.
  QString arrearsWorkbook(const QString& name, const QList<QVariantList>& rows) {
    QList<WorkbookColumn> columns;
    for (const char16_t* h : {u"客户姓名", u"欠费金额", u"欠费年度", u"客户地区", u"欠费备注", u"费用名称", u"操作员",
                              u"联系地址", u"小区名称", u"大楼名称", u"客户类型", u"收费标准", u"面积"})
      columns.append({QString::fromUtf16(h), h == std::u16string_view(u"欠费金额") ? WorkbookCellKind::Number
                                                                                    : WorkbookCellKind::Text});
    WorkbookWriter::write(file(name), columns, rows);
    return file(name);
  }
  // One arrears row matching arrearsWorkbook's columns: a 物业费 item of the given amount for 2026年.
  static QVariantList arrears(const QString& address, double amount) {
    return {u"户主"_qs, amount, u"2026年"_qs, u"一区"_qs, u""_qs, u"物业费"_qs, u"物业"_qs, address, u"幸福小区"_qs,
            u"1号楼"_qs, u"居民"_qs, u"0"_qs, u"0"_qs};
  }

  // Each result row becomes its cells joined by '|', so whole tables compare as string lists.
  QStringList rowsOf(Database& d, const QString& sql) {
    QStringList out;
    for (const QVariantList& r : d.select(sql).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      out.append(cells.join(u'|'));
    }
    return out;
  }
  // A snapshot of the payment ledger, the fee items and the customers, each in key order; equal
  // snapshots before and after a run mean the run booked nothing.
  QStringList books(Database& d) {
    return rowsOf(d, u"select * from 交费明细表 order by 编号"_qs) + rowsOf(d, u"select * from 欠费明细表 order by 编号"_qs) +
           rowsOf(d, u"select * from 客户资料 order by Id"_qs);
  }

  // Parses stdout as one JSON object; output that is not JSON yields an empty object, so the field
  // checks after it fail.
  static QJsonObject jsonOf(const BatchOutput& r) { return QJsonDocument::fromJson(r.out.toUtf8()).object(); }
  static QStringList refusalsOf(const QJsonObject& o) {
    QStringList out;
    for (const QJsonValue& v : o[u"refusals"_qs].toArray())
      out.append(u"%1:%2"_qs.arg(v[u"row"_qs].toInt()).arg(v[u"reason"_qs].toString()));
    return out;
  }
};

TEST_P(BatchProgramTest, RefusalsEndWithTheirExitCodeAndAChineseMessage) {
  // A clerk lacking the ledger-query and backup rights that the cases below ask for.
  db().exec(u"insert into 登陆 (用户,密码,权限,right1,right2,right3,right4,right5,right6,right7,right8,right9) values "
            "('查询员',:pw,'总部','1111111111111111','11111111','011111','111','01','11','1','1','1')"_qs,
            {{u"pw"_qs, hashPassword(u"pw"_qs)}});
  // Neither 收费 nor 权限管理.
  db().exec(u"insert into 登陆 (用户,密码,权限,right1,right2,right3,right4,right5,right6,right7,right8,right9) values "
            "('营业员',:pw,'总部','1111111111111111','01111111','111111','101','11','11','1','1','1')"_qs,
            {{u"pw"_qs, hashPassword(u"pw"_qs)}});
  // A valid workbook, so the "no operator" case can fail only for the missing --operator.
  const QString workbook = paymentWorkbook(u"收费.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 100)});
  // Each case holds the arguments, the password placed in the environment, the expected exit code
  // and a piece of the expected stderr text.
  struct Case {
    const char* what;
    QStringList args;
    QString password;
    int code;
    QString text;
  };
  const QString admin = u"admin"_qs;
  // As these cases show, exit code 1 means a refused log-in or right, 2 a bad command line, and 3
  // a file or folder that cannot be used.
  const QList<Case> cases{
      {"wrong password", {u"verify"_qs, u"--operator"_qs, admin}, u"wrong"_qs, 1, u"您无权登陆本系统"_qs},
      {"no ledger right", {u"export"_qs, u"ledger"_qs, file(u"l.xlsx"_qs), u"--operator"_qs, u"查询员"_qs}, u"pw"_qs, 1,
       u"没有“收费明细查询”的权限"_qs},
      {"no backup right", {u"backup"_qs, file(u"b.db"_qs), u"--operator"_qs, u"查询员"_qs}, u"pw"_qs, 1,
       u"没有“数据备份”的权限"_qs},
      {"no charging right for late fees", {u"late-fees"_qs, u"2025"_qs, u"--operator"_qs, u"营业员"_qs}, u"pw"_qs, 1,
       u"没有“收费”的权限"_qs},
      {"no SMS right", {u"sms-send"_qs, u"--operator"_qs, u"营业员"_qs}, u"pw"_qs, 1, u"没有“权限管理”的权限"_qs},
      {"missing workbook", {u"import-payments"_qs, file(u"没有.xlsx"_qs), u"--operator"_qs, admin},
       test::kAdminPassword, 3, u"不存在"_qs},
      {"not a workbook", {u"import-arrears"_qs, file(u"gn.db"_qs), u"--operator"_qs, admin}, test::kAdminPassword, 3,
       u"gn.db"_qs},
      {"password as an argument", {u"verify"_qs, u"--password=123"_qs, u"--operator"_qs, admin}, test::kAdminPassword,
       2, u"密码不能写在命令行上"_qs},
      {"no operator", {u"import-payments"_qs, workbook}, test::kAdminPassword, 2, u"--operator"_qs},
      {"unknown command", {u"restore"_qs, u"--operator"_qs, admin}, test::kAdminPassword, 2, u"未知的命令"_qs},
      {"half a date range", {u"export"_qs, u"ledger"_qs, file(u"l.xlsx"_qs), u"--from"_qs, u"2026-01-01"_qs,
                             u"--operator"_qs, admin},
       test::kAdminPassword, 2, u"同时给出"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BatchOutput r = batch(c.args, c.password);
    EXPECT_EQ(r.code, c.code);
    EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    // A refusal prints nothing on stdout, so a timer's captured output stays empty when a run
    // fails.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  // A folder without a company is never given a new one.
  QTemporaryDir empty;
  // Started directly, not through batch(), because batch() always names the fixture's folder; no
  // password is set here.
  QProcess p;
  p.start(QStringLiteral(HEATCHARGE_BATCH_PROGRAM), {u"verify"_qs, u"--operator"_qs, admin, u"--data"_qs, empty.path()});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 3);
  // The failed run must not have created gn.db in the empty folder.
  EXPECT_FALSE(QFileInfo::exists(empty.filePath(u"gn.db"_qs)));
}

TEST_P(BatchProgramTest, EachRunWritesItsRunLogRowUnderTheOperator) {
  const BatchOutput r = batch({u"export"_qs, u"customers"_qs, file(u"客户.xlsx"_qs), u"--operator"_qs, u"admin"_qs});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Off a terminal: the summary line and nothing else.
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  // One summary line naming the file and the customer count, 2 from SetUp.
  EXPECT_EQ(r.out.trimmed(), u"导出完毕：%1，客户资料2条"_qs.arg(file(u"客户.xlsx"_qs)));
  EXPECT_TRUE(QFileInfo(file(u"客户.xlsx"_qs)).size() > 0);
  QStringList log = rowsOf(db(), u"select 用户名,行为 from 运行日志"_qs);
  // Sorted because the query fixes no order for the two log rows.
  log.sort();
  EXPECT_EQ(log, (QStringList{u"admin|批处理数据导出"_qs, u"admin|登录"_qs}));
}

TEST_P(BatchProgramTest, ImportCheckBooksNothingAndListsWhatTheWindowRefuses) {
  const QString workbook = paymentWorkbook(
      u"收费.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 300), payment(u"无此地址"_qs, 50), payment(u"幸福小区1-102"_qs, 900)});
  // Snapshot to compare after each --check run below.
  const QStringList before = books(db());
  const BatchOutput r = batch({u"import-payments"_qs, workbook, u"--check"_qs, u"--json"_qs, u"--operator"_qs, u"admin"_qs});
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  const QJsonObject o = jsonOf(r);
  EXPECT_EQ(o[u"result"_qs].toString(), u"refused"_qs);
  // Row 3 has an unknown address and row 4 pays 900 against 800 owed; row 2's 300 against 1000
  // passes.
  EXPECT_EQ(refusalsOf(o), (QStringList{u"3:联系地址不存在"_qs, u"4:交费金额超过欠费金额"_qs}));
  EXPECT_EQ(books(db()), before);
  // --check also leaves no rows behind in the staging table.
  EXPECT_EQ(db().scalar(u"select count(*) from 收费临时表"_qs).toInt(), 0);

  // The window's own steps on the same workbook refuse the same rows.
  addOperatorWithEveryRight(u"窗口"_qs);
  // The window's session: another operator with every right, the same year, and right2 set as
  // shown.
  Session window;
  window.yonghuming = u"窗口"_qs;
  window.dangqian_niandu = kYear;
  window.right2 = u"11111111"_qs;
  ASSERT_TRUE(stagePaymentWorkbook(db(), workbook, window).refusal.isEmpty());
  const PaymentImportOutcome shown = applyStagedPayments(db(), window);
  ASSERT_EQ(shown.kind, PaymentImportOutcome::Kind::Refused);
  QStringList windowRefusals;
  // Address errors carry only the row number, other errors end with their reason in the last cell;
  // both are put into the batch's "row:reason" form to compare.
  for (const QVariantList& row : shown.addressErrors.rows) windowRefusals.append(row[0].toString() + u":联系地址不存在"_qs);
  for (const QVariantList& row : shown.otherErrors.rows) windowRefusals.append(row[0].toString() + u':' + row.last().toString());
  EXPECT_EQ(windowRefusals, refusalsOf(o));
  EXPECT_EQ(shown.feeNameErrors.rowCount(), 0);
  // Clears what the window staged, so the later runs start from an empty staging table.
  clearStagedPayments(db(), window.yonghuming);

  // Once the address is right, the overpaid row is what remains, in plain text.
  const QString second = paymentWorkbook(
      u"收费2.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 300), payment(u"幸福小区1-102"_qs, 900)});
  // Without --json the same refusal is printed as a 第N行 line, still with exit code 1.
  const BatchOutput plain = batch({u"import-payments"_qs, second, u"--check"_qs, u"--operator"_qs, u"admin"_qs});
  EXPECT_EQ(plain.code, 1);
  EXPECT_TRUE(plain.out.contains(u"第3行：交费金额超过欠费金额 幸福小区1-102"_qs)) << plain.out.toStdString();
  EXPECT_EQ(books(db()), before);

  // A clean workbook: what would be booked, and still nothing written.
  const QString clean = paymentWorkbook(u"收费3.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 300.5), payment(u"幸福小区1-102"_qs, 800)});
  // 300.5 plus 800 gives a total of 1100.50; each amount comes back as two-decimal text.
  const BatchOutput ok = batch({u"import-payments"_qs, clean, u"--check"_qs, u"--json"_qs, u"--operator"_qs, u"admin"_qs});
  EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
  EXPECT_EQ(jsonOf(ok)[u"booked"_qs].toInt(), 2);
  QStringList listed;
  for (const QJsonValue& b : jsonOf(ok)[u"bookings"_qs].toArray())
    listed.append(u"%1:%2:%3"_qs.arg(b[u"row"_qs].toInt()).arg(b[u"address"_qs].toString(), b[u"amount"_qs].toString()));
  EXPECT_EQ(listed, (QStringList{u"2:幸福小区1-101:300.50"_qs, u"3:幸福小区1-102:800.00"_qs}));
  EXPECT_EQ(jsonOf(ok)[u"total"_qs].toString(), u"1100.50"_qs);
  EXPECT_EQ(books(db()), before);
}

TEST_P(BatchProgramTest, AnImportRunTwiceOrTwiceAtOnceBooksOnce) {
  struct Case {
    const char* command;
    QString workbook;
    QString bookedRows;  // the rows each import adds
  };
  // bookedRows counts only what the import adds: every ledger row for payments, or only 物业费 items
  // for arrears, since the fixture's items are 供暖年费.
  const QList<Case> cases{
      {"import-payments",
       paymentWorkbook(u"收费.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 300), payment(u"幸福小区1-101"_qs, 300, u"F-2"_qs)}),
       u"select count(*) from 交费明细表"_qs},
      {"import-arrears", arrearsWorkbook(u"欠费.xlsx"_qs, {arrears(u"幸福小区1-101"_qs, 120), arrears(u"幸福小区1-102"_qs, 90)}),
       u"select count(*) from 欠费明细表 where 费用名称='物业费'"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const QStringList args{QString::fromLatin1(c.command), c.workbook, u"--operator"_qs, u"admin"_qs};
    // Two at once: one books, the other waits for the lock and finds the rows booked.
    QProcess a, b;
    // Both processes start before either is waited on, so their runs overlap; the password goes
    // through the environment, as batch() passes it.
    for (QProcess* p : {&a, &b}) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(u"HEATCHARGE_PASSWORD"_qs, test::kAdminPassword);
      p->setProcessEnvironment(env);
      p->start(QStringLiteral(HEATCHARGE_BATCH_PROGRAM), args + QStringList{u"--data"_qs, folder()});
    }
    ASSERT_TRUE(a.waitForFinished(120000) && b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    // Two rows after both runs, not four: the second process books none of the rows the first
    // booked.
    EXPECT_EQ(db().scalar(c.bookedRows).toInt(), 2);

    // A third run, one after the other, reports both rows as already imported and adds none.
    const BatchOutput again = batch(args);
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(u"2行以前已经导入过"_qs)) << again.out.toStdString();
    EXPECT_EQ(db().scalar(c.bookedRows).toInt(), 2);
  }
  // The two payments on one item lowered it once each.
  EXPECT_EQ(db().scalar(u"select 欠费金额 from 欠费明细表 where 联系地址='幸福小区1-101' and 费用名称='供暖年费'"_qs),
            raw("400"));
}

// The register is shared with the window: a workbook the window booked books
// nothing here, and the batch's own rows do not stay in the staging table.
TEST_P(BatchProgramTest, AWorkbookTheWindowBookedBooksNothingAndAnotherFileBooksEveryRow) {
  const QString morning = paymentWorkbook(u"上午.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 100)});
  Session window;
  window.yonghuming = u"admin"_qs;
  window.dangqian_niandu = kYear;
  window.right2 = u"11111111"_qs;
  // The window stages and applies the morning workbook as admin, so its rows enter the shared
  // register.
  ASSERT_TRUE(stagePaymentWorkbook(db(), morning, window).refusal.isEmpty());
  ASSERT_EQ(applyStagedPayments(db(), window).kind, PaymentImportOutcome::Kind::Applied);
  // 清空临时表 in the window forgets nothing.
  clearStagedPayments(db(), window.yonghuming);

  const QStringList args{u"--operator"_qs, u"admin"_qs};
  // The same file through the batch is recognised as imported and books its one row again nowhere.
  const BatchOutput again = batch(QStringList{u"import-payments"_qs, morning} + args);
  EXPECT_EQ(again.code, 0) << again.err.toStdString();
  EXPECT_TRUE(again.out.contains(u"1行以前已经导入过"_qs)) << again.out.toStdString();
  // The afternoon's file repeats the morning's row: a second, genuine payment.
  const QString afternoon = paymentWorkbook(u"下午.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 100), payment(u"幸福小区1-102"_qs, 5)});
  const BatchOutput second = batch(QStringList{u"import-payments"_qs, afternoon} + args);
  EXPECT_EQ(second.code, 0) << second.err.toStdString();
  // 1000 less the morning's 100 and the afternoon's 100 leaves 800; the ledger holds three rows,
  // one from the morning and two from the afternoon.
  EXPECT_EQ(db().scalar(u"select 欠费金额 from 欠费明细表 where 联系地址='幸福小区1-101'"_qs), raw("800"));
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表"_qs).toInt(), 3);
  EXPECT_EQ(db().scalar(u"select count(*) from 收费临时表"_qs).toInt(), 0);
}

TEST_P(BatchProgramTest, RepeatedInvoicesAndOldDatesAreListedAndBookedOnlyWithTheirOption) {
  // A 2025 ledger row with invoice A-1, so the workbook's A-1 repeats an invoice already booked.
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,交费金额,发票号,流水号2) values ('旧','2025',1,'A-1',1)"_qs);
  const QString workbook = paymentWorkbook(
      u"收费.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 10, u"A-1"_qs), payment(u"幸福小区1-101"_qs, 20, u"B-2"_qs),
                       payment(u"幸福小区1-102"_qs, 30, u"B-2"_qs), payment(u"幸福小区1-102"_qs, 40, {}, u"2024-12-31"_qs)});
  const QStringList args{u"import-payments"_qs, workbook, u"--operator"_qs, u"admin"_qs};
  const QStringList before = books(db());

  const BatchOutput check = batch(args + QStringList{u"--check"_qs, u"--json"_qs});
  EXPECT_EQ(check.code, 0) << check.err.toStdString();
  const QJsonObject o = jsonOf(check);
  // Row 2 repeats the ledger's invoice; rows 3 and 4 share B-2, so both are listed; row 5 is dated
  // before 2025-01-01 and is listed separately.
  EXPECT_EQ(listOf(o, u"duplicateInvoices"_qs, u"invoice"_qs),
            (QStringList{u"2:发票号已经有收费记录:A-1"_qs, u"3:发票号在文件中重复出现:B-2"_qs, u"4:发票号在文件中重复出现:B-2"_qs}));
  EXPECT_EQ(listOf(o, u"oldDates"_qs, u"date"_qs), QStringList{u"5:交费日期早于2025年1月1日:2024-12-31"_qs});
  // The check still counts all four rows as bookable and exits 0; the options matter only when
  // booking.
  EXPECT_EQ(o[u"booked"_qs].toInt(), 4);

  // Old dates are allowed but repeated invoices are not: the three rows with invoice findings
  // refuse the whole file and nothing is booked.
  const BatchOutput refused = batch(args + QStringList{u"--allow-old-dates"_qs});
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE((refused.out + refused.err).contains(u"3行发票号可能重复（--allow-duplicate-invoices）"_qs))
      << refused.out.toStdString() << refused.err.toStdString();
  EXPECT_TRUE(refused.out.contains(u"第2行：需要确认：发票号已经有收费记录 A-1"_qs)) << refused.out.toStdString();
  EXPECT_EQ(books(db()), before);

  const BatchOutput booked = batch(args + QStringList{u"--allow-old-dates"_qs, u"--allow-duplicate-invoices"_qs});
  EXPECT_EQ(booked.code, 0) << booked.out.toStdString() << booked.err.toStdString();
  // The fixture's one ledger row plus the four booked rows gives 5.
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表"_qs).toInt(), 5);
}

// A row refused for two reasons is one row that cannot be imported.
TEST_P(BatchProgramTest, TheSummaryCountsRefusedRowsAndListsEachRowsReasons) {
  // Row 2 has an unknown address and a future date; row 3 pays 5000 against 1000 owed; row 4 is
  // fine.
  const QString workbook = paymentWorkbook(
      u"收费.xlsx"_qs, {payment(u"无此地址"_qs, 10, {}, u"2099-01-01"_qs), payment(u"幸福小区1-101"_qs, 5000),
                       payment(u"幸福小区1-102"_qs, 10)});
  const BatchOutput r = batch({u"import-payments"_qs, workbook, u"--operator"_qs, u"admin"_qs});
  EXPECT_EQ(r.code, 1);
  // Two refused rows are counted although there are three reasons among them.
  EXPECT_TRUE(r.out.contains(u"2行不能导入"_qs)) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(u"第2行：联系地址不存在；交费日期晚于明天，不能收费"_qs)) << r.out.toStdString();
}

TEST_P(BatchProgramTest, VerifyFindsAPlantedFaultAndPassesACleanCompany) {
  // The maintenance password is passed through the environment, beside the operator's password.
  const QStringList env{u"HEATCHARGE_MAINTENANCE_PASSWORD=450618"_qs};
  const QStringList args{u"verify"_qs, u"--json"_qs, u"--operator"_qs, u"admin"_qs};
  const BatchOutput clean = batch(args, test::kAdminPassword, env);
  EXPECT_EQ(clean.code, 0) << clean.out.toStdString() << clean.err.toStdString();
  EXPECT_EQ(jsonOf(clean)[u"findings"_qs].toInt(), 0);

  // A fee item of an address no customer has.
  db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,优惠金额,减免金额,滞纳金) "
            "values ('幸福小区9-999',:y,'供暖年费',100,100,0,0,0)"_qs,
            {{u"y"_qs, kYear}});
  const BatchOutput found = batch(args, test::kAdminPassword, env);
  EXPECT_EQ(found.code, 1) << found.err.toStdString();
  const QJsonObject o = jsonOf(found);
  QStringList failing;
  // Collects the names of checks whose count is above zero; only the address check may appear.
  for (const QJsonValue& check : o[u"checks"_qs].toArray())
    if (check[u"count"_qs].toInt() > 0) failing.append(check[u"check"_qs].toString());
  EXPECT_EQ(failing, QStringList{u"查找欠费表里联系地址错误的记录"_qs});

  // A wrong maintenance password fails the run with exit code 1 and a message on stderr.
  const BatchOutput wrong = batch(args, test::kAdminPassword, {u"HEATCHARGE_MAINTENANCE_PASSWORD=1"_qs});
  EXPECT_EQ(wrong.code, 1);
  EXPECT_TRUE(wrong.err.contains(u"维护密码错误"_qs));
}

TEST_P(BatchProgramTest, VerifyWarnsOfTheDefaultPasswordAndRefusesItOnceChanged) {
  const QStringList args{u"verify"_qs, u"--operator"_qs, u"admin"_qs};
  const QString notice = u"维护密码仍是程序的默认密码"_qs;
  const BatchOutput open = batch(args, test::kAdminPassword, {u"HEATCHARGE_MAINTENANCE_PASSWORD=450618"_qs});
  EXPECT_EQ(open.code, 0) << open.err.toStdString();
  EXPECT_TRUE(open.err.contains(notice)) << open.err.toStdString();

  // An empty returned string means the change was accepted.
  ASSERT_EQ(changeMaintenancePassword(db(), u"admin"_qs, u"450618"_qs, u"换了的维护密码"_qs, u"换了的维护密码"_qs), QString());
  const BatchOutput old = batch(args, test::kAdminPassword, {u"HEATCHARGE_MAINTENANCE_PASSWORD=450618"_qs});
  EXPECT_EQ(old.code, 1);
  EXPECT_TRUE(old.err.contains(u"维护密码错误"_qs)) << old.err.toStdString();
  const BatchOutput changed = batch(args, test::kAdminPassword, {u"HEATCHARGE_MAINTENANCE_PASSWORD=换了的维护密码"_qs});
  EXPECT_EQ(changed.code, 0) << changed.err.toStdString();
  EXPECT_FALSE(changed.err.contains(notice)) << changed.err.toStdString();
}

TEST_P(BatchProgramTest, AFailedLogInIsLoggedAndFiveMakeTheNextTryWait) {
  const QStringList args{u"verify"_qs, u"--operator"_qs, u"admin"_qs};
  // Five failed log-ins in a row, each refused with exit code 1 and each logged as 登录失败.
  for (int i = 0; i < 5; ++i) {
    const BatchOutput r = batch(args, u"错的"_qs);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"您无权登陆本系统！！"_qs)) << r.err.toStdString();
  }
  EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 用户名='admin' and 行为='登录失败'"_qs).toInt(), 5);
  // The right password on the sixth try is still refused because of the five failures.
  const BatchOutput waiting = batch(args, test::kAdminPassword);
  EXPECT_EQ(waiting.code, 1);
  EXPECT_TRUE(waiting.err.contains(u"登陆失败次数过多"_qs)) << waiting.err.toStdString();
}

TEST_P(BatchProgramTest, VerifyAfterTheLateFeesIsSilentAndFindsAPaymentOnTheWrongYearsCustomerRow) {
  // The formula table keeps one annual percentage of 3, the only formula late-fees runs by.
  db().exec(u"delete from 滞纳金公式"_qs);
  db().exec(u"insert into 滞纳金公式 (公式类型,百分比) values ('年费百分比',:p)"_qs, {{u"p"_qs, raw("3")}});
  // Late fees are charged first, so a clean verify shows their bookings raise no finding.
  ASSERT_EQ(batch({u"late-fees"_qs, kYear, u"--operator"_qs, u"admin"_qs}).code, 0);
  const QStringList env{u"HEATCHARGE_MAINTENANCE_PASSWORD=450618"_qs};
  const QStringList args{u"verify"_qs, u"--json"_qs, u"--operator"_qs, u"admin"_qs};
  const BatchOutput clean = batch(args, test::kAdminPassword, env);
  EXPECT_EQ(clean.code, 0) << clean.out.toStdString() << clean.err.toStdString();
  EXPECT_EQ(jsonOf(clean)[u"findings"_qs].toInt(), 0) << clean.out.toStdString();

  // A 2025 payment of 100 added to the 2026 customer row instead of the archived one.
  db().exec(u"insert into 历史客户资料 (联系地址,年度,当前状态,已缴费用) values ('幸福小区1-101','2025','停供',0)"_qs);
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,流水号2) values ('幸福小区1-101','2025','供暖年费',:p,7)"_qs,
            {{u"p"_qs, raw("100")}});
  // The 2026 customer row claims the 100 as paid, though no 2026 payment matches it.
  db().exec(u"update 客户资料 set 已缴费用=:p where 联系地址='幸福小区1-101'"_qs, {{u"p"_qs, raw("100")}});
  const BatchOutput found = batch(args, test::kAdminPassword, env);
  EXPECT_EQ(found.code, 1) << found.err.toStdString();
  // Only the paid-totals check reports, with a count of 2; every other check must report 0.
  for (const QJsonValue& check : jsonOf(found)[u"checks"_qs].toArray()) {
    const bool paidTotals = check[u"check"_qs].toString() == u"查找已缴费用与收费明细不符的客户";
    EXPECT_EQ(check[u"count"_qs].toInt(), paidTotals ? 2 : 0) << check[u"check"_qs].toString().toStdString();
  }
}

TEST_P(BatchProgramTest, LateFeesRunByTheAnnualFormulaOnly) {
  const QStringList args{u"late-fees"_qs, kYear, u"--operator"_qs, u"admin"_qs};
  // With no annual-percentage formula the run fails, naming 年费百分比.
  const BatchOutput none = batch(args);
  EXPECT_EQ(none.code, 1);
  EXPECT_TRUE(none.err.contains(u"年费百分比"_qs)) << none.err.toStdString();

  db().exec(u"delete from 滞纳金公式"_qs);
  db().exec(u"insert into 滞纳金公式 (公式类型,百分比) values ('年费百分比',:p)"_qs, {{u"p"_qs, raw("3")}});
  const BatchOutput first = batch(args);
  EXPECT_EQ(first.code, 0) << first.err.toStdString();
  EXPECT_TRUE(first.out.contains(u"更新2条"_qs)) << first.out.toStdString();
  // 3% of 1000 and of 800 is 30 plus 24, 54 over the two items.
  EXPECT_EQ(db().scalar(u"select sum(滞纳金) from 欠费明细表"_qs), raw("54"));
  // A second run for the same year updates no item.
  EXPECT_TRUE(batch(args).out.contains(u"更新0条"_qs));
  // A year that is not a charge year here is refused with exit code 1.
  EXPECT_EQ(batch({u"late-fees"_qs, u"1999"_qs, u"--operator"_qs, u"admin"_qs}).code, 1);
}

TEST_P(BatchProgramTest, LedgerExportTakesTheDateRange) {
  const QString workbook = paymentWorkbook(u"收费.xlsx"_qs, {payment(u"幸福小区1-101"_qs, 300)});
  // payment()'s default date, 2026-11-02, falls inside the November range below.
  ASSERT_EQ(batch({u"import-payments"_qs, workbook, u"--operator"_qs, u"admin"_qs}).code, 0);
  const BatchOutput in = batch({u"export"_qs, u"ledger"_qs, file(u"l.xlsx"_qs), u"--from"_qs, u"2026-11-01"_qs, u"--to"_qs,
                        u"2026-11-30"_qs, u"--operator"_qs, u"admin"_qs});
  EXPECT_EQ(in.code, 0) << in.err.toStdString();
  // The November range holds that one payment of 300.00.
  EXPECT_TRUE(in.out.contains(u"收费记录1条，交费金额合计300.00元"_qs)) << in.out.toStdString();
  const BatchOutput out = batch({u"export"_qs, u"ledger"_qs, file(u"l2.xlsx"_qs), u"--from"_qs, u"2026-12-01"_qs, u"--to"_qs,
                         u"2026-12-31"_qs, u"--operator"_qs, u"admin"_qs});
  // A December range with no payments fails with exit code 1 and writes no file.
  EXPECT_EQ(out.code, 1);
  EXPECT_FALSE(QFileInfo::exists(file(u"l2.xlsx"_qs)));
}

HC_ON_BOTH_ENGINES(BatchProgramTest);

}  // namespace
}  // namespace hc
