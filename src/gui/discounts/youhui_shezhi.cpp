/*
 * Builds the 优惠设置 window: a grid of the discount settings from discountSettingRows, with 新增 and 删除
 * below it. 新增 runs a TFyouhui_add modally and reloads only when it was accepted. 删除 identifies
 * the current row by type, ratio and end date, asks deleteDiscountSetting to remove it, then
 * reloads whatever happened.
 */
#include "gui/discounts/youhui_shezhi.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/discounts/discount_settings.h"
#include "gui/discounts/youhui_add.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {

TFyouhui_shezhi::TFyouhui_shezhi(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFyouhui_shezhi"_qs);
  setWindowTitle(u"优惠设置"_qs);
  fitToScreen(this, {520, 400});

  DBGridEh1 = named(new DataGrid(this), "DBGridEh1");
  // A ratio is no sum of money.
  DBGridEh1->setFooterSumColumns({});
  Button1 = named(new QPushButton(u"新增"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"删除"_qs, this), "Button2");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DBGridEh1);
  layout->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, &TFyouhui_shezhi::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFyouhui_shezhi::Button2Click);
  refresh();
}

// A read failure is shown and the grid keeps its earlier rows.
void TFyouhui_shezhi::refresh() { showErrors(this, [&] { DBGridEh1->setData(discountSettingRows(db_)); }); }

void TFyouhui_shezhi::Button1Click() {
  // A new editor each time, so its showEvent builds a fresh type list.
  TFyouhui_add editor(db_, this);
  if (editor.exec() == QDialog::Accepted) refresh();
}

void TFyouhui_shezhi::Button2Click() {
  const int row = DBGridEh1->currentRow();
  // With no current row nothing happens and nothing is shown.
  if (row < 0) return;
  QString refusal;
  showErrors(this, [&] {
    // The ratio cell is read as an integer and given to Money::fromRaw as Money's raw value, not
    // as the displayed decimal.
    refusal = deleteDiscountSetting(db_, DBGridEh1->value(row, u"客户类型"_qs).toString(),
                                    Money::fromRaw(DBGridEh1->value(row, u"优惠比率"_qs).toLongLong()),
                                    DBGridEh1->value(row, u"截止日期"_qs).toString(), session());
  });
  // The grid reloads after a refusal and also after an error that showErrors has shown.
  if (!refusal.isEmpty()) Prompt::current().warning(this, refusal);
  refresh();
}

}  // namespace hc
