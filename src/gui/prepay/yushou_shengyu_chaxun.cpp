/*
 * A dialog that lists prepaid balances with a footer sum of the remaining amounts. When the
 * checkbox is ticked, the list is filtered by the customer name in the edit. The query runs once
 * at construction and again on each press of the query button.
 */
#include "gui/prepay/yushou_shengyu_chaxun.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/prepay/prepayment.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {

TFyushou_shengyu_chaxun::TFyushou_shengyu_chaxun(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFyushou_shengyu_chaxun"_qs);
  setWindowTitle(u"预收费剩余查询"_qs);
  fitToScreen(this, {860, 520});

  CheckBox1 = named(new QCheckBox(u"客户姓名"_qs, this), "CheckBox1");
  Edit1 = named(new QLineEdit(this), "Edit1");
  Button1 = named(new QPushButton(u"查询"_qs, this), "Button1");
  DBGridEh1 = named(new DataGrid(this), "DBGridEh1");
  DBGridEh1->setFooterSumColumns({u"剩余金额"_qs});

  auto* tools = new QHBoxLayout;
  tools->addWidget(CheckBox1);
  tools->addWidget(Edit1);
  tools->addWidget(Button1);
  tools->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(DBGridEh1);

  connect(Button1, &QPushButton::clicked, this, &TFyushou_shengyu_chaxun::Button1Click);
  Button1Click();
}

void TFyushou_shengyu_chaxun::Button1Click() {
  showErrors(this, [&] {
    // An unticked box passes no name even if the edit holds text. A ticked box passes the text as
    // typed, and that includes an empty one.
    DBGridEh1->setData(prepaidBalances(db_, CheckBox1->isChecked() ? std::optional(Edit1->text()) : std::nullopt));
  });
}

}  // namespace hc
