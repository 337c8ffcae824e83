/*
 * Drives the batch program's import-customers command on workbooks built by the test, on both
 * engines. A current-year import must place computed or given fees and composed addresses in the
 * tables, and a history workbook must land in the archive. A refused workbook must write nothing
 * and print exactly the notes and warning that the window's own import function returns for the
 * same file. Missing rights end with code 1, bad command lines with code 2, and a missing workbook
 * with code 3. The written() snapshot is compared before and after each of these to show nothing
 * changed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>

#include "engine/access/password_hash.h"
#include "engine/core/session.h"
#include "engine/customerlist/customer_import.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"
#include "support/batch_process.h"
#include "support/fixtures.h"

namespace hc {
namespace {

using test::BatchOutput;
using Row = QMap<char, QString>;  // cells by column letter

class BatchCustomerImportTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    dataModule();  // kf.ini of the engine, temp.db
    // The current year and its year row are both 2026, matching the session year used in the
    // refused-workbook test.
    db().exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);
    db().exec(u"insert into 收费年度 (收费年度) values ('2026')"_qs);
    // An existing household, so a workbook row with the same address can be refused as a
    // duplicate.
    db().exec(u"insert into 客户资料 (联系地址, 客户姓名) values ('老户', '老王')"_qs);
  }

  QString file(const QString& name) { return QDir(testDatabase().folder()).filePath(name); }

  // A workbook of columns A–Z with headings in row 1 and these rows below.
  QString workbook(const QString& name, const QList<Row>& rows) {
    // Every row gets all 26 cells. A letter absent from the Row becomes an empty cell, because
    // QMap::value returns a default QString.
    QList<WorkbookColumn> columns;
    for (char c = 'A'; c <= 'Z'; ++c) columns.append({QString(QChar(c))});
    QList<QVariantList> cells;
    for (const Row& r : rows) {
      QVariantList line;
      for (char c = 'A'; c <= 'Z'; ++c) line.append(r.value(c));
      cells.append(line);
    }
    WorkbookWriter::write(file(name), columns, cells);
    return file(name);
  }

  // Appends --data. The default password is the admin's; the rights test passes the clerk's
  // instead.
  BatchOutput batch(QStringList args, const QString& password = test::kAdminPassword) {
    args << u"--data"_qs << testDatabase().folder();
    return test::runBatchProgram(QStringLiteral(HEATCHARGE_BATCH_PROGRAM), args, password, {});
  }

  QStringList rowsOf(const QString& sql) {
    QStringList out;
    for (const QVariantList& r : db().select(sql).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      out.append(cells.join(u'|'));
    }
    return out;
  }
  // Everything an import writes.
  QStringList written() {
    // Five tables are snapshotted together; equality before and after shows an import wrote
    // nothing anywhere.
    return rowsOf(u"select * from 客户资料 order by Id"_qs) + rowsOf(u"select * from 欠费明细表 order by 编号"_qs) +
           rowsOf(u"select * from 历史客户资料 order by 联系地址"_qs) + rowsOf(u"select * from 小区信息"_qs) +
           rowsOf(u"select * from 区域"_qs);
  }
};

TEST_P(BatchCustomerImportTest, AWorkbookIsImportedWithTheWindowsLayoutOptions) {
  const QString book = workbook(
      u"客户.xlsx"_qs,
      {{{'A', u"张三"_qs}, {'C', u"一区"_qs}, {'I', u"40"_qs}, {'J', u"20"_qs}, {'K', u"1"_qs}, {'L', u"使用"_qs},
        {'M', u"幸福小区"_qs}, {'N', u"1号楼"_qs}, {'O', u"2"_qs}, {'Q', u"301"_qs}},
       {{'A', u"李四"_qs}, {'C', u"一区"_qs}, {'I', u"50"_qs}, {'J', u"20"_qs}, {'K', u"1"_qs}, {'L', u"使用"_qs},
        {'M', u"幸福小区"_qs}, {'N', u"1号楼"_qs}, {'O', u"2"_qs}, {'Q', u"302"_qs}}});
  // The expected addresses show the layout joining M, N, O and Q, with 单元 after the unit. For
  // example, 幸福小区, 1号楼, 2 and 301 give 幸福小区1号楼2单元301.
  const BatchOutput r = batch({u"import-customers"_qs, book, u"--address"_qs, u"district-building-unit-room"_qs,
                               u"--address-words"_qs, u"--operator"_qs, u"admin"_qs});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.trimmed(), u"已经成功导入：2条"_qs);
  // The heating fee computed from area × standard, the window's default.
  EXPECT_EQ(rowsOf(u"select 联系地址, 热费金额 from 客户资料 where 联系地址<>'老户' order by 联系地址"_qs),
            (QStringList{u"幸福小区1号楼2单元301|%1"_qs.arg(Money::fromText(u"800"_qs).raw()),
                         u"幸福小区1号楼2单元302|%1"_qs.arg(Money::fromText(u"1000"_qs).raw())}));
  EXPECT_EQ(rowsOf(u"select 联系地址, 费用名称 from 欠费明细表 order by 联系地址"_qs),
            (QStringList{u"幸福小区1号楼2单元301|供暖年费"_qs, u"幸福小区1号楼2单元302|供暖年费"_qs}));
  // Besides logins, exactly one run-log row is written for the whole import, under the operator.
  EXPECT_EQ(rowsOf(u"select 用户名, 行为 from 运行日志 where 行为<>'登录'"_qs), QStringList{u"admin|批处理客户资料导入"_qs});

  // Column K as given, and column D as the address, when asked.
  const BatchOutput given = batch({u"import-customers"_qs,
                                   workbook(u"K.xlsx"_qs, {{{'D', u"光明-1"_qs}, {'I', u"40"_qs}, {'J', u"20"_qs},
                                                            {'K', u"700"_qs}, {'L', u"使用"_qs}}}),
                                   u"--heating-fee-as-given"_qs, u"--operator"_qs, u"admin"_qs});
  ASSERT_EQ(given.code, 0) << given.err.toStdString();
  EXPECT_EQ(rowsOf(u"select 热费金额 from 客户资料 where 联系地址='光明-1'"_qs),
            QStringList{QString::number(Money::fromText(u"700"_qs).raw())});
}

TEST_P(BatchCustomerImportTest, HistoryWorkbookGoesToTheArchive) {
  QList<WorkbookColumn> columns;
  for (char c = 'A'; c <= 'V'; ++c) columns.append({QString(QChar(c))});
  QVariantList row;
  for (char c = 'A'; c <= 'V'; ++c) row.append(QString());
  // Index 3 is column D, the address, and index 19 is column T, the year. All other cells of the
  // 22 columns are empty.
  row[3] = u"旧户-1"_qs, row[19] = u"2024"_qs;
  WorkbookWriter::write(file(u"历史.xlsx"_qs), columns, {row});
  const BatchOutput r = batch({u"import-customers"_qs, file(u"历史.xlsx"_qs), u"--history"_qs, u"--operator"_qs, u"admin"_qs});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.trimmed(), u"已经成功导入：1条"_qs);
  EXPECT_EQ(rowsOf(u"select 联系地址, 年度 from 历史客户资料"_qs), QStringList{u"旧户-1|2024"_qs});
}

TEST_P(BatchCustomerImportTest, ARefusedWorkbookWritesNothingAndSaysWhatTheWindowSays) {
  // Three bad rows: a new address with district 三区, a duplicate of the seeded 老户, and a standard
  // written as 二十 instead of a number.
  const QString book = workbook(u"客户.xlsx"_qs, {{{'D', u"新户-1"_qs}, {'C', u"三区"_qs}, {'L', u"使用"_qs}},
                                                  {{'D', u"老户"_qs}},
                                                  {{'D', u"新户-2"_qs}, {'J', u"二十"_qs}}});
  const QStringList before = written();
  const BatchOutput r = batch({u"import-customers"_qs, book, u"--operator"_qs, u"admin"_qs});
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_EQ(written(), before);

  // The window's own call on the same workbook: its notes, then its warning.
  actAsAdministrator();
  session().dangqian_niandu = u"2026"_qs;
  const CustomerImportOutcome window = importCurrentYearCustomers(db(), book, AddressOptions{}, session());
  ASSERT_EQ(window.kind, CustomerImportOutcome::Kind::Refused);
  // The batch stdout lines must be the window's refusal notes, in order, followed by its warning
  // message.
  EXPECT_EQ(r.out.trimmed().split(u'\n'), refusalTexts(window) << window.message);
  EXPECT_EQ(written(), before);
}

TEST_P(BatchCustomerImportTest, RefusedOperatorsAndCommandLinesEndWithTheirCodeAndWriteNothing) {
  addOperatorWithEveryRight(u"录入员"_qs);
  // The clerk has every right except the two at (1,9) and (1,10), which the first two cases hit.
  setStoredRight(u"录入员"_qs, 1, 9, false);
  setStoredRight(u"录入员"_qs, 1, 10, false);
  // A hashed password is stored, so the batch program can log the clerk in with "pw".
  db().exec(u"update 登陆 set 密码=:pw where 用户='录入员'"_qs, {{u"pw"_qs, hashPassword(u"pw"_qs)}});
  const QString book = workbook(u"客户.xlsx"_qs, {{{'D', u"新户-1"_qs}, {'L', u"停供"_qs}}});
  const QStringList before = written();
  struct Case {
    const char* what;
    QStringList args;
    int code;
    QString text;
  };
  const QString clerk = u"录入员"_qs;
  const QList<Case> cases{
      {"no right to import customers", {book, u"--operator"_qs, clerk}, 1, u"您没有导入客户资料的权限"_qs},
      {"no right to import history", {book, u"--history"_qs, u"--operator"_qs, clerk}, 1,
       u"您没有导入历史客户资料的权限"_qs},
      {"unknown layout", {book, u"--address"_qs, u"room"_qs, u"--operator"_qs, u"admin"_qs}, 2, u"--address 只能是"_qs},
      {"layout with history", {book, u"--history"_qs, u"--address-words"_qs, u"--operator"_qs, u"admin"_qs}, 2,
       u"不能与"_qs},
      {"missing workbook", {file(u"没有.xlsx"_qs), u"--operator"_qs, u"admin"_qs}, 3, u"不存在"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the code-1 cases log in as the clerk. The usage and missing-file cases run as admin, so
    // rights cannot be why they fail.
    const BatchOutput r = batch(QStringList{u"import-customers"_qs} + c.args, c.code == 1 ? u"pw"_qs : test::kAdminPassword);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    // Each case, whatever its code, leaves all five tables as before.
    EXPECT_EQ(written(), before);
  }
}

HC_ON_BOTH_ENGINES(BatchCustomerImportTest);

}  // namespace
}  // namespace hc
