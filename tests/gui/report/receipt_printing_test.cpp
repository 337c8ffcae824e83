/*
 * Tests receipt printing against a recording output and a scripted prompt. It covers which
 * template file a receipt kind and style pick, how print-mode setting texts map to modes, how a
 * broken saved template falls back to the shipped one with a warning, how a failed print offers a
 * PDF instead, and how amounts too large for the receipt stop printing. The fixture saves and
 * restores the session's receipt style so each test may change it. Two fixture-free tests check
 * the shipped templates themselves: between them they place exactly the known receipt variables,
 * and each renders to a PDF whose text pdftotext extracts.
 */
#include "gui/report/receipt_printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "engine/charging/amount_in_capitals.h"
#include "engine/charging/receipt_facts.h"
#include "engine/charging/receipt_variables.h"
#include "engine/core/session.h"
#include "gui/report/template_store.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_template_loader.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

// Every non-ASCII literal in these tests goes through this helper to reach QString as UTF-8.
QString s(const char* text) { return QString::fromUtf8(text); }

// The five shipped receipt template files; both fixture-free tests iterate all of them, and the
// style test writes a marker copy of each into the data folder.
const QStringList kShippedReceipts{s("收票报表2.json"), s("收票报表2样式2.json"), s("收票报表2样式3.json"),
                                   s("收票报表物业.json"), s("收票报表其他样式.json")};

// A payment with every fact a receipt can show.
ReceiptFacts fullPayment() {
  ReceiptFacts f;
  f.unitName = s("城南机械厂");
  f.customerName = s("王秀兰");
  f.address = s("幸福小区3号楼2单元501");
  f.customerType = s("居民");
  f.station = s("城南换热站");
  f.district = s("幸福小区");
  f.building = s("3号楼");
  f.room = s("2-501");
  f.telephone = s("0471-6612345");
  f.mobile = s("13904711234");
  f.otherInfo = s("老住户");
  f.manualCode = s("XF-0301");
  f.remark = s("现金");
  f.area = Money::fromText(u"86.5");
  f.standard = Money::fromText(u"22.8");
  f.chargeStandard = Money::fromText(u"22.8");
  f.heatingFee = Money::fromText(u"1972.2");
  f.openingFee = Money::fromText(u"0");
  f.stopFee = Money::fromText(u"0");
  f.feeName = s("供暖年费");
  f.chargeYear = s("2026");
  f.periodFrom = s("2026-11-01");
  f.periodTo = s("2027-03-31");
  f.cutoffDate = s("2026-12-31");
  f.arrearsBefore = Money::fromText(u"1980.5");
  f.lateFee = Money::fromText(u"8.3");
  f.discount = Money::fromText(u"0");
  f.reduction = Money::fromText(u"0");
  f.arrearsAfter = Money::fromText(u"0");
  // The print tests later look for this serial as NO.0000042 on the receipt and inside the
  // suggested PDF file name.
  f.serialText = s("0000042");
  f.operatorName = s("李明");
  f.chargeDate = QDate(2026, 12, 13);
  // The amount 1980.5 is what the print tests expect to see rendered as ￥1980.50 and as the
  // capitals text.
  f.amount = Money::fromText(u"1980.5");
  return f;
}

// The [变量] names a template file places.
QSet<QString> placedVariables(const QString& path) {
  // A file that fails to open is only a non-fatal failure, so the caller still gets a set, built
  // from whatever was read.
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  // Captures a run between [ and ] that itself holds no bracket, so "[a[b]" yields only "b";
  // static so the pattern is compiled once.
  static const QRegularExpression placeholder(QStringLiteral("\\[([^\\[\\]]+)\\]"));
  QSet<QString> names;
  for (const QRegularExpressionMatch& m : placeholder.globalMatch(QString::fromUtf8(file.readAll())))
    names.insert(m.captured(1));
  return names;
}

// Runs the external pdftotext tool with "-" as the output so the text arrives on stdout, which
// needs pdftotext on the PATH. A timeout after 30 s or a non-zero exit is recorded as a non-fatal
// failure with stderr shown, and whatever stdout holds is still returned.
QString pdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Parent folders are made first, so a saved-template path under a folder that does not exist yet
// can be written. ASSERT in a void helper returns only from the helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A one-line template that prints the name of the file it stands in.
QByteArray markerTemplate(const QString& marker) {
  return (QStringLiteral(R"({"format":"heatcharge-report","version":1,"page":{"width":100,"height":50},)"
                         R"("objects":[{"type":"text","x":0,"y":0,"width":80,"height":8,"text":"%1 [客户姓名]"}]})")
              .arg(marker))
      .toUtf8();
}

// Each test gets its own empty temporary data folder, plus output and prompt members that the
// tests read to see what was sent and what was asked.
class ReceiptPrintingTest : public ::testing::Test {
 protected:
  // The session's receipt style is global state, so it is saved here and put back in TearDown,
  // keeping one test's style from leaking into the next.
  void SetUp() override { savedStyle_ = session().shouju_yangshi; }
  void TearDown() override { session().shouju_yangshi = savedStyle_; }

  QString dataFolder() const { return data_.path(); }
  // at() requires that at least i+1 documents were sent, so callers check the sent count first.
  QStringList sentTexts(int i = 0) const { return test::RecordingReportOutput::texts(output_.sent().at(i).doc); }

  QTemporaryDir data_;
  test::RecordingReportOutput output_;
  test::ScriptedPrompt prompt_;

 private:
  QString savedStyle_;
};

TEST_F(ReceiptPrintingTest, TheTemplateFollowsTheKindAndTheStyle) {
  struct Case {
    ReceiptKind kind;
    const char *style, *file;
  };
  // An unknown style and an empty style both fall back to the first style's file, while the
  // property-fee and other-style kinds pick their own file even with a style set.
  const QList<Case> cases{
      {ReceiptKind::ByStyle, "样式一", "收票报表2.json"},
      {ReceiptKind::ByStyle, "样式二", "收票报表2样式2.json"},
      {ReceiptKind::ByStyle, "样式三", "收票报表2样式3.json"},
      {ReceiptKind::ByStyle, "样式九", "收票报表2.json"},
      {ReceiptKind::ByStyle, "", "收票报表2.json"},
      {ReceiptKind::PropertyFee, "样式二", "收票报表物业.json"},
      {ReceiptKind::OtherStyle, "样式三", "收票报表其他样式.json"},
  };
  // Every file gets a saved copy that names itself, so the printout shows which one was used.
  for (const QString& file : kShippedReceipts) writeFile(savedTemplatePath(dataFolder(), file), markerTemplate(file));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " -> " + c.file);
    EXPECT_EQ(receiptTemplateFile(c.kind, s(c.style)), s(c.file));
    // printReceipt takes no style argument, so the session's style is set to match the case before
    // printing.
    session().shouju_yangshi = s(c.style);
    // Counting from the size before each print lets the loop check that every case adds exactly
    // one document.
    const qsizetype before = output_.sent().size();
    EXPECT_TRUE(printReceipt(nullptr, dataFolder(), fullPayment(), c.kind, PrintMode::Preview));
    ASSERT_EQ(output_.sent().size(), before + 1);
    // Preview mode sends the document without printing it.
    EXPECT_FALSE(output_.sent().last().printed);
    EXPECT_EQ(test::RecordingReportOutput::texts(output_.sent().last().doc), QStringList{s(c.file) + s(" 王秀兰")});
  }
  // Every marker copy loads, so no prompt at all may appear over the whole loop.
  EXPECT_TRUE(prompt_.messages().isEmpty()) << prompt_.texts().join(u'\n').toStdString();
}

TEST_F(ReceiptPrintingTest, PrintModesAndTheirTexts) {
  EXPECT_EQ(printModeOf(s("不打印")), PrintMode::None);
  EXPECT_EQ(printModeOf(s("直接打印")), PrintMode::Direct);
  EXPECT_EQ(printModeOf(s("打印预览")), PrintMode::Preview);
  // An empty setting text defaults to preview.
  EXPECT_EQ(printModeOf(QString()), PrintMode::Preview);

  // Mode None returns false and sends nothing to the output.
  EXPECT_FALSE(printReceipt(nullptr, dataFolder(), fullPayment(), ReceiptKind::ByStyle, PrintMode::None));
  EXPECT_TRUE(output_.sent().isEmpty());

  EXPECT_TRUE(printReceipt(nullptr, dataFolder(), fullPayment(), ReceiptKind::ByStyle, PrintMode::Direct));
  ASSERT_EQ(output_.sent().size(), 1);
  EXPECT_TRUE(output_.sent().at(0).printed);
  const QStringList texts = sentTexts();
  // Each expected string must appear as a whole text object, not as part of one, because
  // contains() is called on the list.
  for (const char* expected : {"王秀兰", "￥1980.50", "壹仟玖佰捌拾圆伍角", "NO.0000042", "收款员：李明"})
    EXPECT_TRUE(texts.contains(s(expected))) << expected << "\n" << texts.join(u'|').toStdString();
  EXPECT_TRUE(prompt_.messages().isEmpty());
}

TEST_F(ReceiptPrintingTest, ABrokenSavedTemplateIsNamedAndTheShippedOnePrints) {
  const QString saved = savedTemplatePath(dataFolder(), s("收票报表2.json"));
  // The saved copy is cut off mid-JSON, so it cannot load.
  writeFile(saved, "{\"format\":\"heatcharge-report\",");
  EXPECT_TRUE(printReceipt(nullptr, dataFolder(), fullPayment(), ReceiptKind::ByStyle, PrintMode::Preview));
  // Printing still succeeds, with exactly one warning, and that warning names the saved file's
  // path.
  ASSERT_EQ(prompt_.texts(test::ScriptedPrompt::Kind::Warning).size(), 1);
  EXPECT_TRUE(prompt_.lastText().contains(saved)) << prompt_.lastText().toStdString();
  ASSERT_EQ(output_.sent().size(), 1);
  // This title comes from the shipped template, which shows the fallback was printed rather than
  // the broken copy.
  EXPECT_TRUE(sentTexts().contains(s("供暖收费收据")));
  EXPECT_TRUE(sentTexts().contains(s("王秀兰")));
}

TEST_F(ReceiptPrintingTest, AFailedPrintOffersTheReceiptAsPdf) {
  QTemporaryDir out;
  const QString pdf = out.filePath(s("收据.pdf"));
  output_.failPrinting(s("没有找到默认打印机"));
  prompt_.answerConfirm(true);
  prompt_.answerFile(pdf);
  // A failed direct print returns false and records no sent document, even though a PDF is then
  // written.
  EXPECT_FALSE(printReceipt(nullptr, dataFolder(), fullPayment(), ReceiptKind::ByStyle, PrintMode::Direct));
  EXPECT_TRUE(output_.sent().isEmpty());
  const QList<test::ScriptedPrompt::Message>& asked = prompt_.messages();
  ASSERT_GE(asked.size(), 2);
  EXPECT_EQ(asked.at(0).kind, test::ScriptedPrompt::Kind::Confirm);
  EXPECT_TRUE(asked.at(0).text.contains(s("没有找到默认打印机")));
  // The confirmation carries both the printer's error text and the note that the charge is already
  // recorded.
  EXPECT_TRUE(asked.at(0).text.contains(s("本次收费已经记录")));
  EXPECT_EQ(asked.at(1).kind, test::ScriptedPrompt::Kind::SaveFile);
  // The suggested file name is built from the serial text.
  EXPECT_EQ(asked.at(1).detail, s("收据0000042.pdf"));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_TRUE(pdfText(pdf).contains(s("王秀兰")));

  // Declined: no file dialog, nothing written.
  prompt_.clear();
  output_.failPrinting(s("打印机“柜台”打印失败。"));
  prompt_.answerConfirm(false);
  EXPECT_FALSE(printReceipt(nullptr, dataFolder(), fullPayment(), ReceiptKind::ByStyle, PrintMode::Direct));
  ASSERT_EQ(prompt_.messages().size(), 1);
  EXPECT_EQ(prompt_.messages().at(0).kind, test::ScriptedPrompt::Kind::Confirm);
}

TEST_F(ReceiptPrintingTest, AnAmountTheReceiptCannotHoldPrintsNothing) {
  const struct {
    const char16_t* amount;
    QString message;
  } cases[] = {{u"2147483647", kCapitalDigitsLimitMessage}, {u"1000000", kDigitBoxesLimitMessage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.amount).toStdString());
    prompt_.clear();
    ReceiptFacts f = fullPayment();
    f.amount = Money::fromText(QString::fromUtf16(c.amount));
    EXPECT_FALSE(printReceipt(nullptr, dataFolder(), f, ReceiptKind::ByStyle, PrintMode::Direct));
    // output_ is shared across cases, so an empty list after each case means no case sent
    // anything.
    EXPECT_TRUE(output_.sent().isEmpty());
    // Only the matching limit message may be shown, with no other prompt.
    EXPECT_EQ(prompt_.texts(), QStringList{c.message});
  }
}

// The known names come from receiptVariables. Each shipped file may place only known names, and
// every known name must be placed in at least one file.
TEST(ShippedReceipts, BetweenThemEveryReceiptVariableIsPlacedAndNoOther) {
  QSet<QString> known;
  for (const QString& name : receiptVariables(fullPayment()).keys()) known.insert(name);
  QSet<QString> placed;
  for (const QString& file : kShippedReceipts) {
    const QSet<QString> here = placedVariables(shippedTemplatePath(file));
    for (const QString& name : here) EXPECT_TRUE(known.contains(name)) << file.toStdString() << ": [" << name.toStdString() << "]";
    placed |= here;
  }
  for (const QString& name : known) EXPECT_TRUE(placed.contains(name)) << "[" << name.toStdString() << "] placed nowhere";
}

TEST(ShippedReceipts, EachPdfCarriesTheCustomerTheAmountAndTheSerial) {
  QTemporaryDir dir;
  const QString keep = qEnvironmentVariable("HEATCHARGE_REPORT_KEEP");  // a folder to look at the output in
  // The variables go straight through layout and the PDF writer, bypassing printReceipt and any
  // saved copy of the templates.
  const ReportData data{reportVariablesFrom(receiptVariables(fullPayment())), {}};
  for (const QString& file : kShippedReceipts) {
    SCOPED_TRACE(file.toStdString());
    const QString pdf = dir.filePath(QFileInfo(file).completeBaseName() + s(".pdf"));
    writeReportPdf(layoutReport(loadReportTemplate(shippedTemplatePath(file)), data), pdf);
    // Copying is best-effort: its result is ignored.
    if (!keep.isEmpty()) QFile::copy(pdf, keep + u'/' + QFileInfo(pdf).fileName());
    const QString text = pdfText(pdf);
    for (const char* expected : {"王秀兰", "1980.50", "壹仟玖佰捌拾圆伍角", "0000042"})
      EXPECT_TRUE(text.contains(s(expected))) << expected << "\n" << text.toStdString();
  }
}

}  // namespace
}  // namespace hc
