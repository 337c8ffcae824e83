/*
 * Tests the TFyushou_gongnuanfei prepayment window and the TFyushou_shengyu_chaxun balance query
 * against one customer who owes a 2024 heating fee, on both engines. Receipts go to a
 * RecordingReportOutput, prompts are scripted, and the free helpers find, fill, read and click
 * named children. Money and area columns hold raw integers at 10000 per unit: 865000 is shown as
 * 86.5, and a payment of 1000 is stored as 10000000.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "engine/core/session.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/prepay/yushou_gongnuanfei.h"
#include "gui/prepay/yushou_shengyu_chaxun.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/modal_poll.h"
#include "support/fixtures.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

const QString kAddress = u"幸福小区1-1-101"_qs;

template <typename T>
T* child(QWidget* parent, const char* name) {
  T* c = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}
void fill(QWidget* parent, const char* edit, const QString& text) { child<QLineEdit>(parent, edit)->setText(text); }
QString text(QWidget* parent, const char* edit) { return child<QLineEdit>(parent, edit)->text(); }
void click(QWidget* parent, const char* button) { child<QPushButton>(parent, button)->click(); }

class PrepayWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2025"_qs;
    // The single customer, with an area of 86.5 and a heating fee of 2162.5, still marked as
    // owing.
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,联系电话,手机号码,客户地区,小区名称,大楼名称,房间号,手工编码,客户类型,"
              "供热面积,供热标准,热费金额,是否欠费,已缴费用) values (:a,'王秀兰','6612345','13800000000','一区','幸福小区',"
              "'1号楼','101','K-7','居民',865000,250000,21625000,'是',0)"_qs,
              {{u"a"_qs, kAddress}});
    // The outstanding 2024 fee is the one row the window's arrears grid shows.
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金) "
              "values (:a,'2024','供暖年费',21625000,21625000,0)"_qs,
              {{u"a"_qs, kAddress}});
  }

  qint64 scalar(const QString& sql) { return db().scalar(sql).toLongLong(); }

  // The temporary folder is handed to the window through setDataFolder.
  QTemporaryDir data_;
  RecordingReportOutput output_;
  ScriptedPrompt prompt_;
};

TEST_P(PrepayWindowsTest, APrepaymentIsRecordedPreviewedAndShownInTheBalances) {
  session().dayin_moshi = u"直接打印"_qs;  // a prepayment's receipt is previewed all the same
  TFyushou_gongnuanfei window(db());
  window.setDataFolder(data_.path());
  window.setAddress(kAddress);
  window.show();
  EXPECT_EQ(window.windowTitle(), u"预收供暖费"_qs);
  EXPECT_EQ(text(&window, "Edit1"), u"王秀兰"_qs);
  EXPECT_EQ(text(&window, "Edit3"), kAddress);
  EXPECT_EQ(text(&window, "Edit4"), u"86.5"_qs);
  EXPECT_EQ(text(&window, "Edit39"), u"13800000000"_qs);
  EXPECT_EQ(child<DataGrid>(&window, "DBGridEh1")->rowCount(), 1);

  fill(&window, "Edit7", u"-300"_qs);
  click(&window, "Button2");
  // Only the first eight characters of the warning are compared, and nothing is written to the
  // payment table.
  EXPECT_EQ(prompt_.texts(Kind::Warning).value(0).left(8), u"预收费用必须是大"_qs);
  EXPECT_EQ(scalar(u"select count(*) from 交费明细表"_qs), 0);

  prompt_.clear();
  fill(&window, "Edit7", u"1000"_qs);
  fill(&window, "Edit16", u"FP-1"_qs);
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(), QStringList{u"预收成功"_qs});
  ASSERT_EQ(output_.sent().size(), 1);
  EXPECT_FALSE(output_.sent()[0].printed);
  // Only the end of the receipt title is checked.
  EXPECT_TRUE(output_.sent()[0].title.endsWith(u"0000001"_qs)) << output_.sent()[0].title.toStdString();
  const QString receipt = RecordingReportOutput::texts(output_.sent()[0].doc).join(u'|');
  for (const QString& shown : {u"预收供暖费"_qs, u"1000.00"_qs, u"壹仟圆整"_qs, u"王秀兰"_qs})
    EXPECT_TRUE(receipt.contains(shown)) << shown.toStdString() << " not in " << receipt.toStdString();
  EXPECT_EQ(text(&window, "Edit7"), QString());  // a second press takes nothing
  // 1000 entered becomes 10000000 raw, both in the remaining balance and in the payment row.
  EXPECT_EQ(scalar(u"select 剩余金额 from 预收剩余表"_qs), 10000000);
  EXPECT_EQ(scalar(u"select 交费金额 from 交费明细表 where 费用名称='预收供暖费'"_qs), 10000000);

  auto* pages = child<QTabWidget>(&window, "PageControl1");
  pages->setCurrentWidget(child<QWidget>(&window, "TabSheet2"));
  auto* balances = child<DataGrid>(&window, "DBGridEh2");
  ASSERT_EQ(balances->rowCount(), 1);
  // The balances tab sums the new balance to 1000 in the grid footer.
  EXPECT_EQ(balances->footerSum(u"剩余金额"_qs), Money::fromInteger(1000));
}

TEST_P(PrepayWindowsTest, ACustomerChosenFromTheListFillsTheWindow) {
  TFyushou_gongnuanfei window(db());
  window.show();
  QString mode;
  // onModal clicks Button1 and then handles the customer list shown modally: it reads the list's
  // mode, then picks row 0 and double-clicks it, which returns that customer to the window.
  onModal<Tkehu_list>([&] { click(&window, "Button1"); },
                      [&](Tkehu_list& list) {
                        mode = list.selectionMode();
                        list.Button5Click();
                        list.DBGrid1->setCurrentRow(0);
                        list.DBGrid1DblClick();
                      });
  EXPECT_EQ(mode, u"预收"_qs);
  EXPECT_EQ(text(&window, "Edit3"), kAddress);
  EXPECT_EQ(text(&window, "Edit1"), u"王秀兰"_qs);
  EXPECT_EQ(child<DataGrid>(&window, "DBGridEh1")->rowCount(), 1);
}

TEST_P(PrepayWindowsTest, TheBalanceQueryFiltersByTheExactNameWhenTicked) {
  // The names hold a quote and a percent sign, so an exact match must take them literally. 10000
  // raw is 1, the balance of a1.
  db().exec(u"insert into 预收剩余表 (联系地址,客户姓名,剩余金额) values ('a1','王''五',10000), ('a2','王五',20000), "
            "('a3','王%',30000)"_qs);
  TFyushou_shengyu_chaxun window(db());
  window.show();
  auto* grid = child<DataGrid>(&window, "DBGridEh1");
  EXPECT_EQ(grid->rowCount(), 3);

  fill(&window, "Edit1", u"王'五"_qs);
  click(&window, "Button1");
  EXPECT_EQ(grid->rowCount(), 3);  // the name counts only when ticked
  child<QCheckBox>(&window, "CheckBox1")->setChecked(true);
  click(&window, "Button1");
  // With the box ticked, only a1's 王'五 matches; neither the plain name nor the one with % does.
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->value(0, u"联系地址"_qs).toString(), u"a1"_qs);
  EXPECT_EQ(grid->footerSum(u"剩余金额"_qs), Money::fromInteger(1));
  EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(u'\n').toStdString();
}

HC_ON_BOTH_ENGINES(PrepayWindowsTest);

}  // namespace
}  // namespace hc::test
