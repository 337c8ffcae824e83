/*
 * Opens the customer list, selects a household by its address, and triggers the list's popup entry
 * N1. It then drives the modal address-change window that entry opens, with `onModal` running the
 * checks while the dialog is up. After the dialog closes, the test checks three things: the
 * completion prompt, that the list was searched again (old address gone, new one present), and
 * that payment details and archived rows now carry the new address.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "engine/core/session.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/customers/dizhi_biangeng.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

const QString kOld = u"幸福小区 1号楼-1单元-102"_qs;
const QString kNew = u"幸福小区 1号楼-1单元-902"_qs;

class AddressChangeWindowTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Seeding is skipped when the base fixture was skipped or failed.
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
  }

  int rowOf(DataGrid* grid, const QString& address) {
    // Linear search by the displayed address column. It returns -1 when the address is not in the
    // grid, which the assertions after the change rely on.
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->value(row, u"联系地址"_qs).toString() == address) return row;
    return -1;
  }

  ScriptedPrompt prompt_;
};

TEST_P(AddressChangeWindowTest, TheListsPopupEntryMovesTheCustomerAndSearchesAgain) {
  Tkehu_list list(db());
  list.show();
  // Button5 fills the grid; without this search there are no rows to select.
  list.findChild<QPushButton*>(u"Button5"_qs)->click();
  auto* grid = list.findChild<DataGrid*>(u"DBGrid1"_qs);
  const int row = rowOf(grid, kOld);
  ASSERT_GE(row, 0);
  // The popup entry works on the current row, so the row must be chosen before it is triggered.
  grid->setCurrentRow(row);

  // `onModal` returns whether the modal window appeared, and runs the lambda against it while it
  // is open.
  const bool shown = onModal<TFdizhi_biangeng>([&] { list.findChild<QAction*>(u"N1"_qs)->trigger(); },
                                               [&](TFdizhi_biangeng& w) {
                                                 auto* from = w.findChild<QLineEdit*>(u"Edit1"_qs);
                                                 auto* to = w.findChild<QLineEdit*>(u"Edit2"_qs);
                                                 EXPECT_TRUE(from->isReadOnly());
                                                 EXPECT_EQ(from->text(), kOld);
                                                 // The target field starts as a copy of the old
                                                 // address.
                                                 EXPECT_EQ(to->text(), kOld);
                                                 to->setText(kNew);
                                                 w.findChild<QPushButton*>(u"Button2"_qs)->click();
                                                 // After applying, the source field shows the new
                                                 // address, so a further change would start from it.
                                                 EXPECT_EQ(from->text(), kNew);
                                                 // Button3 closes the window, which returns control
                                                 // to the list.
                                                 w.findChild<QPushButton*>(u"Button3"_qs)->click();
                                               });
  ASSERT_TRUE(shown);
  EXPECT_EQ(prompt_.texts(), QStringList{u"地址变更完毕"_qs});
  EXPECT_EQ(rowOf(grid, kOld), -1);
  EXPECT_GE(rowOf(grid, kNew), 0);
  const QVariantMap moved{{u"a"_qs, kNew}};
  // The customer's payment details moved to the new address along with the customer.
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表 where 联系地址=:a"_qs, moved).toInt(), 1);
  EXPECT_EQ(db().scalar(u"select count(*) from 历史客户资料 where 联系地址=:a"_qs, moved).toInt(), 1);
}

}  // namespace

HC_ON_BOTH_ENGINES(AddressChangeWindowTest);

}  // namespace hc::test
