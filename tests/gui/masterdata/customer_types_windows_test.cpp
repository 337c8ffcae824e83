/*
 * Tests the TFkehu_leixing customer-type window and its TFbiaozhun_xiugai change dialog while
 * acting as an administrator, on both engines. SetUp swaps the workbook opener for a recorder that
 * collects paths, and TearDown restores it after destroying the window. The helpers find named
 * children, fill and read line edits, and read the grid back as "name|heating|opening|property"
 * lines, with money cells stored as raw integers and printed through Money. reopen hides and shows
 * the window again so that changed session settings and rights take effect.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "engine/core/session.h"
#include "engine/masterdata/customer_types.h"
#include "gui/masterdata/biaozhun_xiugai.h"
#include "gui/masterdata/kehu_leixing.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/workbook_export.h"
#include "platform/db/database.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

// The refusal given once a new year exists. The change and delete tests compare against it.
const QString kYearRefusal = u"新年度已经创建，供热标准不能改变，热费标准必须在创建新年度（生成欠费）之前确定"_qs;

class CustomerTypeWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    // setWorkbookOpener returns the opener it replaces. The lambda records each path and reports
    // success, so no workbook program is started.
    previousOpener = setWorkbookOpener([this](const QString& path) {
      opened.append(path);
      return true;
    });
    window = std::make_unique<TFkehu_leixing>(db());
    window->show();
    // The grid belongs to the window and is valid only while the window lives.
    grid = child<DataGrid>(window.get(), "DBGrid1");
  }

  void TearDown() override {
    // The window goes first, before the opener it may use is put back and before the base fixture
    // tears down the database the window was built on.
    window.reset();
    setWorkbookOpener(previousOpener);
    SchemaTest::TearDown();
  }

  template <typename T>
  static T* child(QWidget* parent, const char* name) {
    // EXPECT rather than ASSERT lets this be used inside expressions. A missing child records a
    // failure that names it, and nullptr is returned.
    T* c = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static void click(QWidget* parent, const char* button) { child<QPushButton>(parent, button)->click(); }
  static void fill(QWidget* parent, const char* edit, const QString& text) {
    child<QLineEdit>(parent, edit)->setText(text);
  }
  static QString text(QWidget* parent, const char* edit) { return child<QLineEdit>(parent, edit)->text(); }

  // The grid as "name|standard|opening|property" lines, in its order.
  QStringList gridRows() const {
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
      QStringList cells{grid->value(r, u"客户类型"_qs).toString()};
      for (const QString& c : {u"热费标准"_qs, u"开户费单价"_qs, u"物业费标准"_qs})
        cells.append(Money::fromRaw(grid->value(r, c).toLongLong()).toString());
      rows.append(cells.join(u'|'));
    }
    return rows;
  }

  void choose(const QString& name) {
    for (int r = 0; r < grid->rowCount(); ++r)
      if (grid->value(r, u"客户类型"_qs).toString() == name) return grid->setCurrentRow(r);
    ADD_FAILURE() << "no row " << name.toStdString();
  }

  void reopen() {
    // Showing again reruns the window's setup, which applies changed session settings such as
    // kaihufei_leixing_danjia and right1.
    window->hide();
    window->show();
  }

  TFbiaozhun_xiugai* changeDialog() const { return window->findChild<TFbiaozhun_xiugai*>(); }
  static void dropClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void addType(const QString& name, const QString& standard, const QString& opening = {},
               const QString& property = {}) {
    // addCustomerType returns an empty message on success. Opening and property default to empty
    // and are read as 0.
    ASSERT_EQ(addCustomerType(db(), {name, standard, opening, property}, session()), QString());
  }

  ScriptedPrompt prompt;
  WorkbookOpener previousOpener;
  QStringList opened;
  std::unique_ptr<TFkehu_leixing> window;
  DataGrid* grid = nullptr;
};

TEST_P(CustomerTypeWindowsTest, AddShowsTheTypeAndTheSettingsShapeTheWindow) {
  EXPECT_EQ(window->windowTitle(), u"客户类型设置"_qs);
  // Without prices per type the opening-fee price is neither shown nor asked.
  EXPECT_EQ(text(window.get(), "Edit3"), u"0"_qs);
  EXPECT_FALSE(child<QLineEdit>(window.get(), "Edit3")->isVisible());
  EXPECT_FALSE(child<QLabel>(window.get(), "Label3")->isVisible());
  EXPECT_FALSE(grid->visibleColumns().contains(u"开户费单价"_qs));

  fill(window.get(), "Edit1", u"居民"_qs);
  fill(window.get(), "Edit2", u"25.5"_qs);
  click(window.get(), "Button1");
  EXPECT_EQ(text(window.get(), "Edit4"), u"0"_qs);
  EXPECT_EQ(gridRows(), QStringList{u"居民|25.5|0|0"_qs});
  EXPECT_TRUE(prompt.texts().isEmpty());

  // A second add of 居民 and then an empty name each give one warning, in that order.
  click(window.get(), "Button1");
  fill(window.get(), "Edit1", QString());
  click(window.get(), "Button1");
  EXPECT_EQ(prompt.texts(Kind::Warning), (QStringList{u"已有重复的客户类型！！"_qs, u"请输入添加的客户类型"_qs}));

  session().kaihufei_leixing_danjia = u"是"_qs;
  reopen();
  EXPECT_TRUE(child<QLineEdit>(window.get(), "Edit3")->isVisible());
  EXPECT_TRUE(grid->visibleColumns().contains(u"开户费单价"_qs));
  fill(window.get(), "Edit1", u"商业"_qs);
  fill(window.get(), "Edit2", u"30"_qs);
  fill(window.get(), "Edit3", u"4.5"_qs);
  fill(window.get(), "Edit4", u"1.2"_qs);
  click(window.get(), "Button1");
  // Rows are listed with 商业 first, and the new type becomes the current row.
  EXPECT_EQ(gridRows(), (QStringList{u"商业|30|4.5|1.2"_qs, u"居民|25.5|0|0"_qs}));
  EXPECT_EQ(grid->value(grid->currentRow(), u"客户类型"_qs).toString(), u"商业"_qs);

  // Without the right "客户类型设置" only the export is left.
  session().right1 = u"110"_qs;
  reopen();
  for (const char* b : {"Button1", "Button2", "Button3", "Button5"})
    EXPECT_FALSE(child<QPushButton>(window.get(), b)->isEnabled()) << b;
  EXPECT_TRUE(child<QPushButton>(window.get(), "Button4")->isEnabled());
}

TEST_P(CustomerTypeWindowsTest, ARefusedPriceSaysWhatIsWrongWithIt) {
  struct Case {
    QString heating, property, refusal;
  };
  // At most four decimals are allowed per price, and the message names the field. Text that is not
  // a number is reported as such before its decimals are counted.
  const Case cases[] = {
      {u"25.12345"_qs, u"0"_qs, u"热费标准最多保留4位小数"_qs},
      {u"25"_qs, u"1.00001"_qs, u"物业费单价最多保留4位小数"_qs},
      // A malformed text is not a number, however many decimals it has.
      {u"1.23456x"_qs, u"0"_qs, u"热费标准“1.23456x”不是有效的金额"_qs},
  };
  for (const Case& c : cases) {
    fill(window.get(), "Edit1", u"居民"_qs);
    fill(window.get(), "Edit2", c.heating);
    fill(window.get(), "Edit4", c.property);
    click(window.get(), "Button1");
    EXPECT_EQ(prompt.lastText(), c.refusal);
  }
  EXPECT_TRUE(gridRows().isEmpty());
  // Zeros beyond the fourth decimal change nothing and are taken.
  fill(window.get(), "Edit2", u"25.123400"_qs);
  click(window.get(), "Button1");
  EXPECT_EQ(gridRows(), QStringList{u"居民|25.1234|0|0"_qs});
}

TEST_P(CustomerTypeWindowsTest, ChangeDialogRenamesAndRepricesAndTheGridFollows) {
  addType(u"甲"_qs, u"20"_qs, u"2"_qs, u"1"_qs);
  addType(u"乙"_qs, u"21"_qs);
  db().exec(u"insert into 客户资料 (联系地址,客户类型,当前状态,供热面积) values ('1号', '甲', '使用', 100000)"_qs);
  window->reloadTypes();
  choose(u"甲"_qs);
  click(window.get(), "Button3");
  TFbiaozhun_xiugai* dialog = changeDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), u"客户类型及收费标准修改"_qs);
  QStringList shown;
  // Edit1, Edit2, Edit5 and Edit7 show the current name and prices; Edit3, Edit4, Edit6 and Edit8
  // start as copies and take the new values.
  for (const char* e : {"Edit1", "Edit2", "Edit5", "Edit7", "Edit3", "Edit4", "Edit6", "Edit8"})
    shown.append(text(dialog, e));
  EXPECT_EQ(shown, (QStringList{u"甲"_qs, u"20"_qs, u"2"_qs, u"1"_qs, u"甲"_qs, u"20"_qs, u"2"_qs, u"1"_qs}));
  EXPECT_TRUE(child<QLineEdit>(dialog, "Edit1")->isReadOnly());

  fill(dialog, "Edit3", u"乙"_qs);
  click(dialog, "Button1");
  EXPECT_EQ(prompt.lastText(), u"已有名为“乙”的客户类型，客户类型不能重复"_qs);
  EXPECT_TRUE(dialog->isVisible());

  fill(dialog, "Edit3", u"丙"_qs);
  fill(dialog, "Edit4", u"22.85"_qs);
  // An emptied property price is saved as 0.
  fill(dialog, "Edit8", QString());
  click(dialog, "Button1");
  EXPECT_EQ(prompt.lastText(), u"修改完毕"_qs);
  dropClosedWindows();
  EXPECT_EQ(changeDialog(), nullptr);
  EXPECT_EQ(gridRows(), (QStringList{u"丙|22.85|2|0"_qs, u"乙|21|0|0"_qs}));
  EXPECT_EQ(db().scalar(u"select 客户类型 from 客户资料"_qs).toString(), u"丙"_qs);
  // The customer's area is 100000 raw, that is 10 m², so 10 × 22.85 = 228.5, which is saved as 229
  // under the default rounding.
  EXPECT_EQ(Money::fromRaw(db().scalar(u"select 热费金额 from 客户资料"_qs).toLongLong()), Money::fromInteger(229));

  choose(u"乙"_qs);
  click(window.get(), "Button3");
  click(changeDialog(), "Button2");  // 取消
  dropClosedWindows();
  EXPECT_EQ(changeDialog(), nullptr);
  EXPECT_EQ(gridRows(), (QStringList{u"丙|22.85|2|0"_qs, u"乙|21|0|0"_qs}));

  prompt.clear();
  // Once dangqian_niandu is set, Button3 refuses before any dialog opens.
  session().dangqian_niandu = u"2026"_qs;
  click(window.get(), "Button3");
  EXPECT_EQ(changeDialog(), nullptr);
  EXPECT_EQ(prompt.texts(), QStringList{kYearRefusal});
}

TEST_P(CustomerTypeWindowsTest, EachRoundingModeRepricesTheRenamedTypesCustomers) {
  // 10.1 m² × 22.85 = 230.785
  struct Case { const char16_t* mode; const char* fee; };
  const Case cases[] = {{u"取整", "231"}, {u"四舍五入", "231"}, {u"角", "230.8"}, {u"角分", "230.79"}};
  addType(u"类0"_qs, u"20"_qs);
  // 101000 raw is the 10.1 m² used in the product above.
  db().exec(u"insert into 客户资料 (联系地址,客户类型,当前状态,供热面积) values ('1号', '类0', '使用', 101000)"_qs);
  // Each round renames 类n to 类n+1, so the next round chooses the name given in the round before
  // it.
  int n = 0;
  for (const Case& c : cases) {
    session().jisuan_jingdu = QString::fromUtf16(c.mode);
    window->reloadTypes();
    choose(u"类%1"_qs.arg(n));
    click(window.get(), "Button3");
    TFbiaozhun_xiugai* dialog = changeDialog();
    ASSERT_NE(dialog, nullptr);
    fill(dialog, "Edit3", u"类%1"_qs.arg(++n));
    fill(dialog, "Edit4", u"22.85"_qs);
    click(dialog, "Button1");
    EXPECT_EQ(prompt.lastText(), u"修改完毕"_qs) << c.fee;
    dropClosedWindows();
    EXPECT_EQ(db().scalar(u"select 客户类型 from 客户资料"_qs).toString(), u"类%1"_qs.arg(n));
    EXPECT_EQ(Money::fromRaw(db().scalar(u"select 热费金额 from 客户资料"_qs).toLongLong()),
              Money::fromText(QString::fromLatin1(c.fee)))
        << QString::fromUtf16(c.mode).toStdString();
  }
}

TEST_P(CustomerTypeWindowsTest, DeleteAsksOnlyWhenTheTypeMayGo) {
  addType(u"甲"_qs, u"20"_qs);
  addType(u"乙"_qs, u"21"_qs);
  window->reloadTypes();

  choose(u"乙"_qs);
  // Only this confirmation is answered no; the delete after the year is cleared proceeds on the
  // default answer.
  prompt.answerConfirm(false);
  click(window.get(), "Button2");
  EXPECT_EQ(prompt.texts(Kind::Confirm), QStringList{u"确实要删除[乙]吗？"_qs});
  EXPECT_EQ(grid->rowCount(), 2);

  // The database's current year decides, also one opened after the log-in.
  const auto setYear = [&](const QString& year) {
    db().exec(u"update 当前收费年度 set 当前收费年度=:年度"_qs, {{u"年度"_qs, year}});
  };
  setYear(u"2026"_qs);
  prompt.clear();
  click(window.get(), "Button2");
  EXPECT_EQ(prompt.texts(), QStringList{kYearRefusal});

  // Clearing the database year allows the delete again.
  setYear(QString());
  prompt.clear();
  click(window.get(), "Button2");
  EXPECT_EQ(prompt.texts(Kind::Confirm), QStringList{u"确实要删除[乙]吗？"_qs});
  EXPECT_EQ(gridRows(), QStringList{u"甲|20|0|0"_qs});
}

TEST_P(CustomerTypeWindowsTest, ExportedWorkbookImportsBack) {
  addType(u"居民"_qs, u"25.5"_qs, u"3"_qs, u"0.85"_qs);
  addType(u"商业"_qs, u"30"_qs);
  window->reloadTypes();
  const QStringList exported = gridRows();
  QTemporaryDir dir;
  const QString path = dir.filePath(u"收费标准.xlsx"_qs);

  // The chosen name has no suffix, and the export saves to the .xlsx path before offering to open
  // it through the recording opener.
  prompt.answerFile(dir.filePath(u"收费标准"_qs));  // the suffix is completed
  click(window.get(), "Button4");
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(prompt.texts(Kind::Confirm), QStringList{u"导出完毕，是否用Excel打开？"_qs});
  EXPECT_EQ(opened, QStringList{path});

  db().exec(u"delete from 客户类型"_qs);
  window->reloadTypes();
  ASSERT_EQ(grid->rowCount(), 0);
  prompt.clear();
  // Cancelling the file choice comes after the column-order notice and imports nothing.
  prompt.answerFile(QString());  // cancelled
  click(window.get(), "Button5");
  EXPECT_EQ(prompt.texts(Kind::Information),
            QStringList{u"请注意excel文件的列排序要遵循以下顺序:A编号,B客户类型,C热费标准,D开户费单价,E物业费标准"_qs});
  EXPECT_EQ(grid->rowCount(), 0);

  prompt.clear();
  prompt.answerFile(path);
  click(window.get(), "Button5");
  EXPECT_EQ(prompt.lastText(), u"导入完毕，共导入2个客户类型"_qs);
  EXPECT_EQ(gridRows(), exported);

  prompt.answerFile(path);
  click(window.get(), "Button5");
  // Importing the same workbook again is refused as a whole, with the failing row named, and the
  // grid is unchanged.
  EXPECT_EQ(prompt.lastText(), u"第2行：已有名为“商业”的客户类型，客户类型不能重复。没有导入任何数据。"_qs);
  EXPECT_EQ(gridRows(), exported);
}

HC_ON_BOTH_ENGINES(CustomerTypeWindowsTest);

}  // namespace
}  // namespace hc::test
