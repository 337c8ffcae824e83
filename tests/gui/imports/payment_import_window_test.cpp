/*
 * Tests the payment import window and its entry from the payment ledger. The fixture starts from
 * customer 甲 owing 1000 on the 2025 heating item; workbook writes rows under nine fixed headings
 * and payment builds one such row. The tests cover staging, the three refusal panels, clearing and
 * applying; reading an already booked workbook again, which books nothing and says who booked it;
 * invoice numbers repeated within the file, asked about before anything is written; and the ledger
 * button that opens the window.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTableView>

#include "engine/core/session.h"
#include "gui/imports/shoufei_daoru.h"
#include "gui/ledger/shoufei_mingxi.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

template <typename T>
T* child(QWidget* parent, const char* name) {
  T* c = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}
void click(QWidget* parent, const char* button) { child<QPushButton>(parent, button)->click(); }

class PaymentImportWindowTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2025"_qs;
    setDatabaseYear(session().dangqian_niandu);
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,已缴费用) values ('甲','张三','是',0)"_qs);
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values ('甲','2025','供暖年费',10000000,10000000)"_qs);
  }
  // Rows of 客户姓名, 交费金额, 交费日期, 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址.
  QString workbook(const QList<QVariantList>& rows) {
    // The file name appears in the re-import note, which is why the second test looks for 收费.xlsx.
    const QString path = testDatabase().folder() + u"/收费.xlsx"_qs;
    QList<WorkbookColumn> columns;
    // Headings in the column order that payment() fills.
    for (const char16_t* h :
         {u"客户姓名", u"交费金额", u"交费日期", u"客户地区", u"收费备注", u"费用名称", u"操作员", u"发票号", u"联系地址"})
      columns.append({QString::fromUtf16(h)});
    WorkbookWriter::write(path, columns, rows);
    return path;
  }
  qint64 scalar(const QString& sql) { return db().scalar(sql).toLongLong(); }

  ScriptedPrompt prompt_;
};

// The invoice number is always 001, so any two payments in one workbook repeat it; the third test
// relies on that.
QVariantList payment(const QString& address, const QString& fee, const QString& amount) {
  return {u"张三"_qs, amount, u"2025/11/2"_qs, u"城东"_qs, QString(), fee, u"银行"_qs, u"001"_qs, address};
}

TEST_P(PaymentImportWindowTest, StagesListsRefusalsClearsAndApplies) {
  TFshoufei_daoru window(db());
  window.show();
  auto* staged = child<DataGrid>(&window, "DBGridEh1");
  for (const char* box : {"GroupBox2", "GroupBox3", "GroupBox4"}) EXPECT_FALSE(child<QGroupBox>(&window, box)->isVisible());

  // Data rows 2 to 5 of the sheet: a valid 400 for the heating fee, 物业费 for 甲, unknown address 乙,
  // and an amount written as text.
  prompt_.answerFile(workbook({payment(u"甲"_qs, u"供暖年费"_qs, u"400"_qs), payment(u"甲"_qs, u"物业费"_qs, u"10"_qs),
                               payment(u"乙"_qs, u"供暖年费"_qs, u"10"_qs), payment(u"甲"_qs, u"供暖年费"_qs, u"九百"_qs)}));
  click(&window, "Button1");
  // Five prompts while reading: the third is the file dialog, whose detail is its filter; the
  // fourth warns about the fee name on row 3; the last is the closing note.
  ASSERT_EQ(prompt_.messages().size(), 5u) << prompt_.texts().join(u'\n').toStdString();
  EXPECT_EQ(prompt_.messages()[2].detail, u"EXCEL文件 (*.xlsx *.xls)"_qs);
  EXPECT_TRUE(prompt_.texts()[3].startsWith(u"3行费用名称不是在"_qs)) << prompt_.texts()[3].toStdString();
  EXPECT_TRUE(prompt_.lastText().startsWith(u"导入完毕，遇到联系地址为空的记录已经停止"_qs));
  ASSERT_EQ(staged->rowCount(), 4);
  // The row of a fee name outside the three is sky-blue, the others keep the grid's colour.
  QAbstractItemModel* model = staged->view()->model();
  EXPECT_FALSE(model->data(model->index(0, 1), Qt::BackgroundRole).isValid());
  EXPECT_EQ(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(0xA6, 0xCA, 0xF0));

  prompt_.clear();
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"以下数据的联系地址不存在"_qs});
  // Each panel must hold exactly one row, whose EXCEL编号 is the sheet row: the heading is row 1, so
  // the n-th data row is n + 1.
  struct Panel {
    const char *box, *grid;
    int row;
  };
  for (const Panel& p : {Panel{"GroupBox2", "DBGridEh2", 4}, Panel{"GroupBox3", "DBGridEh3", 3},
                         Panel{"GroupBox4", "DBGridEh4", 5}}) {
    SCOPED_TRACE(p.grid);
    EXPECT_TRUE(child<QGroupBox>(&window, p.box)->isVisible());
    auto* grid = child<DataGrid>(&window, p.grid);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->value(0, u"EXCEL编号"_qs).toInt(), p.row);
  }
  // The reason quotes the raw cell text.
  EXPECT_EQ(child<DataGrid>(&window, "DBGridEh4")->value(0, u"错误原因"_qs).toString(),
            u"交费金额“九百”不是大于0的金额"_qs);
  EXPECT_EQ(scalar(u"select count(*) from 交费明细表"_qs), 0);

  prompt_.clear();
  click(&window, "Button3");
  EXPECT_EQ(prompt_.texts(), QStringList{u"清空完毕"_qs});
  EXPECT_EQ(staged->rowCount(), 0);

  prompt_.answerFile(workbook({payment(u"甲"_qs, u"供暖年费"_qs, u"400"_qs)}));
  click(&window, "Button1");
  prompt_.clear();
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(), QStringList{u"导入完毕，生成1条收费记录"_qs});
  // 1000 − 400 = 600, stored as 6000000.
  EXPECT_EQ(scalar(u"select 欠费金额 from 欠费明细表"_qs), 6000000);
  EXPECT_EQ(staged->value(0, u"已生成"_qs).toInt(), 1);
  for (const char* box : {"GroupBox2", "GroupBox3", "GroupBox4"}) EXPECT_FALSE(child<QGroupBox>(&window, box)->isVisible());

  prompt_.clear();
  // Applying again gives one information prompt and books no second payment.
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(Kind::Information).size(), 1);
  EXPECT_EQ(scalar(u"select count(*) from 交费明细表"_qs), 1);
}

// Read, 生成, read the same file again, 生成: the second time books nothing and
// the window says which rows were booked when and by whom.
TEST_P(PaymentImportWindowTest, TheSameWorkbookReadAgainBooksNothingAndSaysWhoBookedIt) {
  TFshoufei_daoru window(db());
  window.show();
  auto* staged = child<DataGrid>(&window, "DBGridEh1");
  // Two payments, 0.30 and 980.50, read and applied twice.
  const QString path = workbook({payment(u"甲"_qs, u"供暖年费"_qs, u"0.30"_qs), payment(u"甲"_qs, u"供暖年费"_qs, u"980.50"_qs)});
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    prompt_.clear();
    prompt_.answerFile(path);
    click(&window, "Button1");
    if (run == 1) {
      const QStringList told = prompt_.texts(Kind::Information);
      ASSERT_GE(told.size(), 2);
      // The second reading names sheet rows 2-3, the importer and the file in the prompt just
      // before the closing note.
      EXPECT_TRUE(told[told.size() - 2].contains(u"第2-3行已于"_qs)) << told.join(u'\n').toStdString();
      EXPECT_TRUE(told[told.size() - 2].contains(u"由admin导入（收费.xlsx）"_qs)) << told.join(u'\n').toStdString();
      EXPECT_EQ(staged->value(0, u"导入人"_qs).toString(), u"admin"_qs);
    }
    ASSERT_EQ(staged->rowCount(), 2);
    prompt_.clear();
    click(&window, "Button2");
  }
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{});
  EXPECT_EQ(scalar(u"select count(*) from 交费明细表"_qs), 2);
  // Only the first run is booked: 1000 − 0.30 − 980.50 = 19.20, stored as 192000.
  EXPECT_EQ(scalar(u"select 欠费金额 from 欠费明细表"_qs), 192000);
}

TEST_P(PaymentImportWindowTest, ARepeatedInvoiceNumberIsAskedBeforeAnythingIsBooked) {
  TFshoufei_daoru window(db());
  window.show();
  prompt_.answerFile(workbook({payment(u"甲"_qs, u"供暖年费"_qs, u"1"_qs), payment(u"甲"_qs, u"供暖年费"_qs, u"2"_qs)}));
  click(&window, "Button1");
  // First refuse, then agree, on the same staged rows; the refusal must leave nothing booked, so
  // the second apply starts clean.
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree);
    prompt_.clear();
    // The answer is scripted before the click that asks.
    prompt_.answerConfirm(agree);
    click(&window, "Button2");
    const QStringList asked = prompt_.texts(Kind::Confirm);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(u"第2行：发票号在文件中重复出现（001）"_qs)) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(u"第3行：发票号在文件中重复出现（001）"_qs)) << asked[0].toStdString();
    // Both payments are booked only once the repeat is agreed to.
    EXPECT_EQ(scalar(u"select count(*) from 交费明细表"_qs), agree ? 2 : 0);
  }
}

TEST_P(PaymentImportWindowTest, TheLedgersImportButtonOpensTheWindow) {
  bool opened = false;
  // Opens the ledger as a modal and, inside it, expects Button7 to open the import window as a
  // nested modal; both handlers simply let their windows close.
  EXPECT_TRUE(onModal<TFshoufei_mingxi>([&] { showLedger(nullptr, db(), testDatabase().folder()); },
                                        [&](TFshoufei_mingxi& ledger) {
                                          opened = onModal<TFshoufei_daoru>([&] { ledger.Button7->click(); },
                                                                            [](TFshoufei_daoru&) {});
                                        }));
  EXPECT_TRUE(opened);
}

// Instantiates the parameterised fixture for the parameters the macro supplies.
HC_ON_BOTH_ENGINES(PaymentImportWindowTest);

}  // namespace
}  // namespace hc::test
