// The receipt's [查询码]: made when a receipt first prints it, then only said to be issued.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "engine/charging/receipt_facts.h"
#include "engine/core/session.h"
#include "engine/lookup/household_lookup.h"
#include "engine/lookup/lookup_codes.h"
#include "gui/report/receipt_printing.h"
#include "gui/report/template_store.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

// kZhang is one of the company fixture's households, as the successful lookups below show.
const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;
const QString kLi = u"幸福小区 1号楼-1单元-102"_qs;

class ReceiptLookupCodeTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    // The style chosen here makes the printing read the template that useTemplate saves.
    session().shouju_yangshi = u"样式一"_qs;
  }
  // The receipt of 样式一 as saved by the user, with `texts` as its lines.
  void useTemplate(const QStringList& texts) {
    // Each line becomes a text object placed 10 units below the one before it. The texts go into
    // the JSON unescaped, so they must hold no quote or backslash.
    QString objects;
    for (int i = 0; i < texts.size(); ++i)
      objects += (i ? u","_qs : QString()) +
                 uR"({"type":"text","x":0,"y":%1,"width":80,"height":8,"text":"%2"})"_qs.arg(i * 10).arg(texts[i]);
    // The template is saved where savedTemplatePath points under the test folder, with its
    // directories created first.
    const QString path = savedTemplatePath(folder_.path(), u"收票报表2.json"_qs);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((uR"({"format":"heatcharge-report","version":1,"page":{"width":100,"height":50},"objects":[)"_qs +
                objects + u"]}"_qs)
                   .toUtf8());
  }
  QStringList printFor(const QString& address) {
    ReceiptFacts facts;
    facts.address = address;
    facts.amount = Money::fromInteger(10);
    // The count taken before printing lets a print that sends no document return an empty list.
    const int before = int(output_.sent().size());
    EXPECT_TRUE(printReceipt(nullptr, folder_.path(), facts, ReceiptKind::ByStyle, PrintMode::Preview, &db()));
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(u'\n').toStdString();
    if (output_.sent().size() == before) return {};
    return test::RecordingReportOutput::texts(output_.sent().last().doc);
  }
  int codeRows() { return db().scalar(u"select count(*) from 查询码"_qs).toInt(); }

  QTemporaryDir folder_;
  test::RecordingReportOutput output_;
  test::ScriptedPrompt prompt_;
};

TEST_P(ReceiptLookupCodeTest, TheFirstReceiptShowsANewCodeAndLaterOnesSayItWasIssued) {
  useTemplate({u"查询码：[查询码]"_qs, u"再次：[查询码]"_qs});
  const QStringList first = printFor(kZhang);
  // The code is printed as three groups of four digits separated by spaces.
  const QRegularExpressionMatch m = QRegularExpression(u"^查询码：(\\d{4} \\d{4} \\d{4})$"_qs).match(first.value(0));
  ASSERT_TRUE(m.hasMatch()) << first.join(u" | "_qs).toStdString();
  EXPECT_EQ(first.value(1), u"再次："_qs + m.captured(1));  // one code, however often it is placed
  // The printed code opens the household's lookup. A later print only reports the code as issued,
  // and the same code still works.
  EXPECT_TRUE(lookupHouseholdAccount(db(), kZhang, m.captured(1), QDateTime::currentDateTime()));
  EXPECT_EQ(printFor(kZhang).value(0), u"查询码：已发放，遗失请到柜台更换"_qs);
  EXPECT_TRUE(lookupHouseholdAccount(db(), kZhang, m.captured(1), QDateTime::currentDateTime()));
  EXPECT_EQ(codeRows(), 1);
}

TEST_P(ReceiptLookupCodeTest, AReceiptThatDoesNotPlaceTheCodeMakesNone) {
  useTemplate({u"户名：[客户姓名]"_qs});
  EXPECT_FALSE(printFor(kLi).isEmpty());
  EXPECT_EQ(codeRows(), 0);
  // An address that is no household prints nothing in its place.
  useTemplate({u"查询码：[查询码]"_qs});
  // For an address that is no household, the placeholder is replaced with nothing and no code row
  // is made.
  EXPECT_EQ(printFor(u"无此地址"_qs).value(0), u"查询码："_qs);
  EXPECT_EQ(codeRows(), 0);
}

HC_ON_BOTH_ENGINES(ReceiptLookupCodeTest);

}  // namespace
}  // namespace hc
