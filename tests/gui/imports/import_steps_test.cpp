/*
 * Checks the steps that the import windows share, using the arrears import and the payment import
 * as examples. The fixture starts from customer 甲 with a 2025 heating item of 1000; pick writes a
 * workbook to a fixed path and scripts the next file dialog to choose it. The first test shows
 * that a reading is cut short without the closing note when rows are still waiting, when the file
 * cannot be read, and when the database step fails. The second test shows that the refusal panels
 * follow only the latest check and disappear when the rows are cleared.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>

#include "engine/core/session.h"
#include "gui/imports/qianfei_daoru.h"
#include "gui/imports/shoufei_daoru.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"
#include "support/window_controls.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

// isVisible only holds for a shown window, which is why each test shows its window first.
bool shown(QWidget* parent, const char* box) { return child<QGroupBox>(parent, box)->isVisible(); }

// The steps every import window shares, seen through two of them.
class ImportStepsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2025"_qs;
    setDatabaseYear(session().dangqian_niandu);
    addCustomer(u"甲"_qs);
  }
  // Adds a customer owing 1000 (10000000) on its 2025 heating item; the address goes straight into
  // the SQL text, and the tests only pass fixed literals to it.
  void addCustomer(const QString& address) {
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,已缴费用) values ('%1','张三','是',0)"_qs.arg(address));
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) "
              "values ('%1','2025','供暖年费',10000000,10000000)"_qs.arg(address));
  }
  // Writes the workbook and has the next file dialog pick it.
  void pick(const QStringList& headings, const QList<QVariantList>& rows) {
    // Every pick writes to the same path, so each workbook replaces the one before it.
    const QString path = testDatabase().folder() + u"/导入.xlsx"_qs;
    QList<WorkbookColumn> columns;
    for (const QString& h : headings) columns.append({h});
    WorkbookWriter::write(path, columns, rows);
    prompt_.answerFile(path);
  }
  // One arrears row for 甲: 300 of 物业费 for 2025.
  void pickArrears() {
    pick({u"客户姓名"_qs, u"欠费金额"_qs, u"欠费年度"_qs, u"客户地区"_qs, u"欠费备注"_qs, u"费用名称"_qs,
          u"操作员"_qs, u"联系地址"_qs},
         {{u"张三"_qs, u"300"_qs, u"2025"_qs, u"城东"_qs, QString(), u"物业费"_qs, u"王"_qs, u"甲"_qs}});
  }
  // Each inner list holds an address and a fee name, in that order, and needs both; every row pays
  // 10 with invoice number 001.
  void pickPayments(const QList<QStringList>& addressAndFee) {
    QList<QVariantList> rows;
    for (const QStringList& r : addressAndFee)
      rows.append({u"张三"_qs, u"10"_qs, u"2025/11/2"_qs, u"城东"_qs, QString(), r[1], u"银行"_qs, u"001"_qs, r[0]});
    pick({u"客户姓名"_qs, u"交费金额"_qs, u"交费日期"_qs, u"客户地区"_qs, u"收费备注"_qs, u"费用名称"_qs,
          u"操作员"_qs, u"发票号"_qs, u"联系地址"_qs},
         rows);
  }

  ScriptedPrompt prompt_;
};

TEST_P(ImportStepsTest, ReadingEndsWithoutTheClosingNoteWhenRefusedUnreadableOrTheDatabaseFails) {
  TFqianfei_daoru window(db());
  window.show();
  auto* staged = child<DataGrid>(&window, "DBGridEh1");
  const QString closingNote = u"导入完毕，遇到联系地址为空的记录已经停止"_qs;

  pickArrears();
  click(&window, "Button1");
  // The closing note is the last prompt of a complete reading; on failure the actual text is
  // printed.
  ASSERT_TRUE(prompt_.lastText().startsWith(closingNote)) << prompt_.lastText().toStdString();
  ASSERT_EQ(staged->rowCount(), 1);

  // Rows still waiting: the second reading is refused and the waiting rows stay shown.
  prompt_.clear();
  pickArrears();
  click(&window, "Button1");
  ASSERT_EQ(prompt_.texts(Kind::Warning).size(), 1);
  // The refusal is the final prompt, so the closing note was never shown.
  EXPECT_EQ(prompt_.lastText(), prompt_.texts(Kind::Warning).first());
  EXPECT_EQ(staged->rowCount(), 1);

  // Button3 clears the waiting row so the next reading is not refused for that reason.
  click(&window, "Button3");
  prompt_.clear();
  const QString damaged = testDatabase().folder() + u"/损坏.xlsx"_qs;
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file opens with a zip signature but holds no workbook, so reading fails after the file
    // has been chosen.
    file.write("PK\x03\x04 not a workbook at all");
  }
  prompt_.answerFile(damaged);
  click(&window, "Button1");
  ASSERT_EQ(prompt_.texts(Kind::Warning).size(), 1);
  EXPECT_TRUE(prompt_.lastText().contains(u"损坏.xlsx"_qs)) << prompt_.lastText().toStdString();
  // A failed reading stages nothing, and the warning names the file.
  EXPECT_EQ(staged->rowCount(), 0);

  prompt_.clear();
  // Dropping the staging table makes the database step fail while the workbook itself is valid.
  db().exec(u"drop table 欠费临时表"_qs);
  pickArrears();
  click(&window, "Button1");
  ASSERT_EQ(prompt_.texts(Kind::Error).size(), 1);
  EXPECT_TRUE(prompt_.lastText().startsWith(u"导入失败，请重新导入："_qs)) << prompt_.lastText().toStdString();
  // The error prompt carries more text after its fixed prefix.
  EXPECT_GT(prompt_.lastText().size(), QString(u"导入失败，请重新导入："_qs).size());
}

TEST_P(ImportStepsTest, RefusalPanelsFollowTheLatestCheckAndGoWhenCleared) {
  TFshoufei_daoru window(db());
  window.show();
  // 乙 has no customer and 物业费 is charged to 甲, so a check fills the address panel (GroupBox2) and
  // the panel of GroupBox3; the amounts are valid, so GroupBox4 stays hidden.
  pickPayments({{u"乙"_qs, u"供暖年费"_qs}, {u"甲"_qs, u"物业费"_qs}});
  click(&window, "Button1");

  click(&window, "Button2");
  EXPECT_TRUE(shown(&window, "GroupBox2"));
  EXPECT_TRUE(shown(&window, "GroupBox3"));
  EXPECT_FALSE(shown(&window, "GroupBox4"));

  // The missing customer is added: the address panel of the earlier check goes.
  addCustomer(u"乙"_qs);
  prompt_.clear();
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(Kind::Warning).size(), 1);
  EXPECT_FALSE(shown(&window, "GroupBox2"));
  EXPECT_TRUE(shown(&window, "GroupBox3"));
  EXPECT_EQ(child<DataGrid>(&window, "DBGridEh3")->rowCount(), 1);

  // Clearing hides all three panels whatever the last check showed.
  click(&window, "Button3");
  for (const char* box : {"GroupBox2", "GroupBox3", "GroupBox4"}) EXPECT_FALSE(shown(&window, box)) << box;
}

// Instantiates the parameterised fixture for the parameters the macro supplies.
HC_ON_BOTH_ENGINES(ImportStepsTest);

}  // namespace
}  // namespace hc::test
