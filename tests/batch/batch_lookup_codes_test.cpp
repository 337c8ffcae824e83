/*
 * Exercises the lookup-codes command against a small company fixture on both engines. It writes a
 * code for every household to a private workbook and refuses an existing file unless --force is
 * given. --renew replaces one household's code. Missing rights end with code 1 and command-line
 * mistakes with code 2. Each code is checked through lookupHouseholdAccount, and
 * expectNoCodeLogged confirms the run log never carries a code's digits.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>

#include "engine/lookup/household_lookup.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "support/batch_process.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

using test::BatchOutput;

// An address from the small company fixture, used for --renew.
const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;

class BatchLookupCodesTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    dataModule();  // kf.ini of the engine, temp.db
    test::fillSmallCompany(db());
  }
  QString file(const QString& name) { return QDir(testDatabase().folder()).filePath(name); }
  BatchOutput batch(const QStringList& args) {
    return test::runBatchProgram(QStringLiteral(HEATCHARGE_BATCH_PROGRAM),
                                 QStringList{u"lookup-codes"_qs} + args +
                                     QStringList{u"--operator"_qs, u"admin"_qs, u"--data"_qs, testDatabase().folder()},
                                 test::kAdminPassword);
  }
  int codeRows() { return db().scalar(u"select count(*) from 查询码"_qs).toInt(); }
  // True when lookupHouseholdAccount accepts the address and code at the current time.
  bool works(const QString& address, const QString& code) {
    return lookupHouseholdAccount(db(), address, code, QDateTime::currentDateTime()).has_value();
  }
  // No run-log row carries a code (its first eight digits, in any spacing).
  void expectNoCodeLogged(const QStringList& codes) {
    const ResultTable log = db().select(u"select 行为, 备注 from 运行日志"_qs);
    for (const QVariantList& r : log.rows) {
      // The action and note are joined and their spaces stripped. Each code is compared by its
      // first eight digits with spaces removed, so "1234 5678 9012" is looked for as "12345678".
      const QString row = QString(r[0].toString() + r[1].toString()).remove(u' ');
      for (const QString& code : codes) EXPECT_FALSE(row.contains(QString(code).remove(u' ').left(8))) << row.toStdString();
    }
  }
};

TEST_P(BatchLookupCodesTest, WritesEveryNewCodeToAPrivateWorkbookOnceAndNeverOverwritesUnasked) {
  const int households = db().scalar(u"select count(*) from 客户资料"_qs).toInt();
  const QString target = file(u"查询码.xlsx"_qs);
  const BatchOutput r = batch({target});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(u"已为%1户生成查询码"_qs.arg(households))) << r.out.toStdString();
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Each row read back holds the address in its first cell and the code in its second; there is
  // one row per household.
  const QList<QStringList> rows = WorkbookReader::readRows(target, 0, 2);
  ASSERT_EQ(rows.size(), households);
  QStringList codes;
  for (const QStringList& row : rows) {
    EXPECT_TRUE(works(row[0], row[1])) << row.join(u' ').toStdString();
    codes << row[1];
  }
  EXPECT_EQ(codeRows(), households);
  expectNoCodeLogged(codes);

  // The file is there: refused, untouched; with --force nothing is left to write.
  const QByteArray before = [&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  const BatchOutput again = batch({target});
  // An existing file gives code 1, and the message must point to --force.
  EXPECT_EQ(again.code, 1);
  EXPECT_TRUE(again.err.contains(u"已经存在"_qs) && again.err.contains(u"--force"_qs)) << again.err.toStdString();
  const BatchOutput forced = batch({target, u"--force"_qs});
  EXPECT_EQ(forced.code, 0) << forced.err.toStdString();
  // With --force the command runs but every household already has a code, so the file's bytes stay
  // the same and the first code still works.
  EXPECT_TRUE(forced.out.contains(u"每户都已有查询码"_qs)) << forced.out.toStdString();
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  EXPECT_TRUE(works(rows[0][0], rows[0][1]));
}

TEST_P(BatchLookupCodesTest, AWorkbookThatCannotBeWrittenLeavesEveryHouseholdWithoutACode) {
  const BatchOutput r = batch({file(u"没有这个文件夹/查询码.xlsx"_qs)});
  EXPECT_EQ(r.code, 3) << r.err.toStdString();
  // When the workbook cannot be written, no code is stored, so no household is left with a code it
  // was never given.
  EXPECT_EQ(codeRows(), 0);
}

TEST_P(BatchLookupCodesTest, RenewPrintsTheNewCodeAndLogsOnlyTheAddress) {
  const BatchOutput first = batch({u"--renew"_qs, kZhang});
  const BatchOutput second = batch({u"--renew"_qs, kZhang});
  ASSERT_EQ(second.code, 0) << second.err.toStdString();
  // A renewed code is printed as three groups of four digits. The code from the first renewal must
  // stop working once the second is made.
  const QRegularExpression shown(u"新查询码：(\\d{4} \\d{4} \\d{4})"_qs);
  const QString old = shown.match(first.out).captured(1);
  const QString now = shown.match(second.out).captured(1);
  ASSERT_FALSE(now.isEmpty()) << second.out.toStdString();
  EXPECT_FALSE(works(kZhang, old));
  EXPECT_TRUE(works(kZhang, now));
  // Each renewal logs one row whose note is the address alone.
  EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 行为='更换查询码' and 备注=:a"_qs, {{u"a"_qs, kZhang}}).toInt(), 2);
  expectNoCodeLogged({old, now});

  const BatchOutput unknown = batch({u"--renew"_qs, u"无此地址"_qs});
  EXPECT_EQ(unknown.code, 1);
  // An unknown address gives code 1 and is named in the message.
  EXPECT_TRUE(unknown.err.contains(u"客户资料里没有这个地址：无此地址"_qs)) << unknown.err.toStdString();
}

TEST_P(BatchLookupCodesTest, WithoutTheCustomerEditRightNothingIsMade) {
  // Clears the admin's right (1,7), which the expected message names as the current-year customer
  // edit right.
  setStoredRight(u"admin"_qs, 1, 7, false);
  for (const QStringList& args : {QStringList{file(u"码.xlsx"_qs)}, QStringList{u"--renew"_qs, kZhang}}) {
    const BatchOutput r = batch(args);
    EXPECT_EQ(r.code, 1) << args.join(u' ').toStdString();
    EXPECT_TRUE(r.err.contains(u"没有“当年客户资料修改”的权限"_qs)) << r.err.toStdString();
  }
  // Neither the workbook form nor the renewal form made a code or a file.
  EXPECT_EQ(codeRows(), 0);
  EXPECT_FALSE(QFile::exists(file(u"码.xlsx"_qs)));
}

TEST_P(BatchLookupCodesTest, CommandLineMistakesAreUsageErrors) {
  // No arguments, --renew combined with a file or with --force, and two files are each usage
  // errors with code 2.
  const QList<QStringList> wrong{{},
                                 {u"--renew"_qs, kZhang, file(u"码.xlsx"_qs)},
                                 {u"--renew"_qs, kZhang, u"--force"_qs},
                                 {u"a.xlsx"_qs, u"b.xlsx"_qs}};
  for (const QStringList& args : wrong) EXPECT_EQ(batch(args).code, 2) << args.join(u' ').toStdString();
  const BatchOutput misplaced = test::runBatchProgram(
      QStringLiteral(HEATCHARGE_BATCH_PROGRAM),
      {u"export"_qs, u"customers"_qs, file(u"客户.xlsx"_qs), u"--force"_qs, u"--operator"_qs, u"admin"_qs},
      test::kAdminPassword);
  // --force given to another command is also a usage error, and the message says it is only for
  // lookup-codes.
  EXPECT_EQ(misplaced.code, 2);
  EXPECT_TRUE(misplaced.err.contains(u"只用于 lookup-codes"_qs)) << misplaced.err.toStdString();
  EXPECT_EQ(codeRows(), 0);
}

HC_ON_BOTH_ENGINES(BatchLookupCodesTest);

}  // namespace
}  // namespace hc
