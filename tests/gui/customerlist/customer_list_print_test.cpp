/*
 * Checks the printout of the customer list: the grid's search result is run through the
 * customer-list report template, and the resulting document goes to a RecordingReportOutput. That
 * output keeps each document sent, so a test can inspect its texts, its title and its page. SetUp
 * puts the year 2026 and a company full name in the session and points the window's data folder at
 * a temporary directory. writeUserCopy saves a template copy in that directory, which the print
 * then uses instead of the shipped one that shippedJson reads. printOwingOfStationOne repeats the
 * search for owing customers of 一区 and the print click.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "engine/core/session.h"
#include "gui/customerlist/customer_list_printout.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/report/template_store.h"
#include "gui/widgets/data_grid.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_template_loader.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

class CustomerListPrintTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    session().gongsi_quancheng = u"城南热力公司"_qs;
    window_ = std::make_unique<Tkehu_list>(db());
    window_->setDataFolder(dataDir_.path());
    window_->show();
  }
  void TearDown() override {
    window_.reset();
    SchemaTest::TearDown();
  }
  void click(const char* name) { window_->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
  // Searches the owing customers of 一区 and prints them; the texts of what was sent.
  QStringList printOwingOfStationOne() {
    QComboBox* station = window_->ComboBox1;
    station->setCurrentIndex(station->findText(u"一区"_qs));
    window_->ComboBox6->setEditText(u"欠费"_qs);
    click("Button5");
    click("Button26");
    // An empty result lets callers tell a refused print from one that sent a document, and it
    // keeps last() off an empty list.
    if (output_.sent().isEmpty()) return {};
    return RecordingReportOutput::texts(output_.sent().last().doc);
  }
  void writeUserCopy(const QByteArray& json) {
    const QString path = savedTemplatePath(dataDir_.path(), kCustomerListTemplate);
    // The temporary data folder starts empty, so the folders of the saved template path are
    // created first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
  }
  QByteArray shippedJson() {
    QFile f(shippedTemplatePath(kCustomerListTemplate));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  QTemporaryDir dataDir_;
  ScriptedPrompt prompt_;
  RecordingReportOutput output_;
  std::unique_ptr<Tkehu_list> window_;
};

TEST_P(CustomerListPrintTest, ThePreviewCarriesTheListedRowsInGridOrderWithCountAndExactSums) {
  // Largest area first, as the clerk sorted the grid.
  window_->ComboBox1->setCurrentIndex(window_->ComboBox1->findText(u"一区"_qs));
  window_->ComboBox6->setEditText(u"欠费"_qs);
  click("Button5");
  DataGrid* grid = window_->DBGrid1;
  const int area = grid->visibleColumns().indexOf(u"供热面积"_qs) + 1;
  // The sort is applied twice to the same column so its order flips to the largest area first. The
  // position passed is the column's index in visibleColumns plus one.
  grid->biaoti_paixu(area);
  grid->biaoti_paixu(area);
  click("Button26");
  ASSERT_EQ(output_.sent().size(), 1) << prompt_.texts().join(u'\n').toStdString();
  const RecordingReportOutput::Sent& sent = output_.sent().first();
  EXPECT_FALSE(sent.printed);
  EXPECT_EQ(sent.title, u"2026年度客户资料"_qs);
  EXPECT_DOUBLE_EQ(sent.doc.page.width, 297);  // A4 landscape
  const QStringList texts = RecordingReportOutput::texts(sent.doc);
  EXPECT_TRUE(texts.contains(u"城南热力公司2026年度客户资料"_qs));
  QList<qsizetype> at;
  // Each name's position in the document's texts is collected. A sorted list whose first entry is
  // not negative proves that all five names were found, in the grid's order.
  for (const QString& name : {u"百分%之"_qs, u"张三"_qs, u"赵六"_qs, u"周八"_qs, u"郑十"_qs}) at << texts.indexOf(name);
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.first() >= 0) << texts.join(u' ').toStdString();
  EXPECT_TRUE(texts.contains(u"合计：共 5 户"_qs));
  EXPECT_TRUE(texts.contains(u"370.00"_qs));   // 供热面积: 110 + 80 + 70 + 60 + 50
  // 370 square metres at 25 each gives 370 × 25 = 9250.
  EXPECT_TRUE(texts.contains(u"9250.00"_qs));  // 热费金额: 25 a square metre
  EXPECT_TRUE(texts.contains(u"第 1 页，共 1 页"_qs));
  EXPECT_TRUE(prompt_.messages().isEmpty());

  // HEATCHARGE_REPORT_KEEP names a folder to look at the printout in; never the repository.
  const QString keep = qEnvironmentVariable("HEATCHARGE_REPORT_KEEP");
  // A PDF is written only when the variable names a folder, so a normal run leaves no file behind.
  if (!keep.isEmpty()) writeReportPdf(sent.doc, keep + u"/客户资料.pdf"_qs);
}

TEST_P(CustomerListPrintTest, TheUsersCopyWinsABrokenOneIsNamedAndABadSumPrintsNothing) {
  // Replacing the title placeholder makes the user's copy recognisable in the printed texts.
  writeUserCopy(shippedJson().replace("[公司名称][标题]", "本公司客户清单"));
  EXPECT_TRUE(printOwingOfStationOne().contains(u"本公司客户清单"_qs));

  // An unparseable copy still prints through the shipped template, as the total of 5 households
  // shows. A single warning names the template file.
  writeUserCopy("{ not json");
  EXPECT_TRUE(printOwingOfStationOne().contains(u"合计：共 5 户"_qs));
  ASSERT_EQ(prompt_.texts(Kind::Warning).size(), 1);
  EXPECT_TRUE(prompt_.lastText().contains(kCustomerListTemplate)) << prompt_.lastText().toStdString();

  // A sum over a text column cannot be printed: the clerk is told, nothing is shown.
  writeUserCopy(shippedJson().replace("[SUM(供热面积)]", "[SUM(客户姓名)]"));
  const qsizetype sentBefore = output_.sent().size();
  // Clearing the prompt means the warning count below covers only this print attempt.
  prompt_.clear();
  printOwingOfStationOne();
  EXPECT_EQ(output_.sent().size(), sentBefore);
  ASSERT_EQ(prompt_.texts(Kind::Warning).size(), 1);
  EXPECT_TRUE(prompt_.lastText().contains(u"客户姓名"_qs)) << prompt_.lastText().toStdString();
}

TEST_P(CustomerListPrintTest, WithoutAnyTemplateTheClerkIsToldTheReportIsMissing) {
  QTemporaryDir emptyResources;
  // The previous value is saved, and the variable points at an empty folder so no shipped template
  // is found. The value is restored right after the print, before the checks.
  const QByteArray before = qgetenv("HEATCHARGE_RESOURCES");
  qputenv("HEATCHARGE_RESOURCES", emptyResources.path().toLocal8Bit());
  printOwingOfStationOne();
  qputenv("HEATCHARGE_RESOURCES", before);
  EXPECT_TRUE(output_.sent().isEmpty());
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"客户资料报表不存在"_qs});
}

HC_ON_BOTH_ENGINES(CustomerListPrintTest);

}  // namespace
}  // namespace hc::test
