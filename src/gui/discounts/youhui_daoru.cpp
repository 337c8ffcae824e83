/*
 * Builds the 优惠信息导入 window, which works in three steps on staged rows kept per operator
 * (session().yonghuming): read a workbook into staging, clear staging, or apply the staged rows
 * for the current charge year. DBGridEh1 shows the operator's staged rows and is reloaded after
 * each step that succeeds. DBGridEh2 sits in GroupBox1 and receives the rows whose address matched
 * no customer when applying.
 */
#include "gui/discounts/youhui_daoru.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/discounts/discount_import.h"
#include "gui/imports/clear_step.h"
#include "gui/imports/import_buttons.h"
#include "gui/imports/import_grid.h"
#include "gui/imports/refusal_panel.h"
#include "gui/imports/workbook_read.h"
#include "gui/widgets/button_row.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/money_changes.h"

namespace hc {
namespace {

// Names the row-number column and the money columns summed in the footer; the ratio and year are
// not summed.
const ImportGridKind kGrid{u"EXCEL编号"_qs, {u"优惠金额"_qs, u"减免金额"_qs}};
// Both grids show these columns, and the staging grid adds 已生成.
const QStringList kStagedColumns{u"EXCEL编号"_qs, u"客户姓名"_qs, u"优惠比例"_qs, u"优惠金额"_qs,
                                 u"减免金额"_qs,  u"减免年度"_qs, u"联系地址"_qs};

// Texts readWorkbook uses when reading a discount workbook: the column order and reminder, the
// file dialog title and the progress text.
const WorkbookRead kRead{
    .needsCurrentYear = true,
    .columnOrder = u"请注意excel文件的列排序要遵循以下顺序:客户姓名,优惠比例,优惠金额,减免金额,联系地址"_qs,
    .reminder = addressKeyReminder(),
    .fileTitle = u"选择优惠信息EXCEL文件"_qs,
    .progressText = u"正在读取EXCEL文件，请稍候……"_qs,
};

}  // namespace

TFyouhui_daoru::TFyouhui_daoru(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFyouhui_daoru"_qs);
  setWindowTitle(u"优惠信息导入"_qs);
  fitToScreen(this, {900, 620});

  Button1 = named(new QPushButton(u"成批从EXCEL导入到临时表"_qs, this), "Button1");
  Button3 = named(new QPushButton(u"清空临时表"_qs, this), "Button3");
  Button2 = named(new QPushButton(u"开始从临时表生成正式收费记录"_qs, this), "Button2");
  DBGridEh1 = importGrid(this, "DBGridEh1", kGrid, kStagedColumns + QStringList{u"已生成"_qs});
  // Created without a parent; refusalPanel receives it for GroupBox1.
  DBGridEh2 = importGrid(nullptr, "DBGridEh2", kGrid, kStagedColumns);
  GroupBox1 = refusalPanel(this, u"联系地址错误数据"_qs, "GroupBox1", DBGridEh2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttonRow(nullptr, {Button1, Button3, Button2}));
  layout->addWidget(DBGridEh1, 2);
  layout->addWidget(GroupBox1, 1);

  // Must come after the three buttons exist, since it reads their pointers.
  connectImportButtons(this);
  showStaged();
}

void TFyouhui_daoru::showStaged() {
  showErrors(this, [&] { DBGridEh1->setData(stagedDiscounts(db_, session().yonghuming)); });
}

void TFyouhui_daoru::Button1Click() {
  // The discount staging checks every row before it writes one; it reports no rows as it goes.
  readWorkbook(
      this, kRead,
      [&](const QString& path, const ImportProgress&) {
        // Staging is keyed by operator and current year. The lambda after this one reloads the
        // grid, and the last lambda does nothing with the staging result.
        return stageDiscountWorkbook(db_, path, session().yonghuming, session().dangqian_niandu);
      },
      [this] { showStaged(); }, [](const DiscountStaging&) {});
}

void TFyouhui_daoru::Button3Click() {
  // A failed clear returns before the message and reload. On success, clearStagedRows has already
  // hidden GroupBox1.
  if (!clearStagedRows(this, [&] { clearStagedDiscounts(db_, session().yonghuming); }, {GroupBox1})) return;
  Prompt::current().information(this, u"清空完毕"_qs);
  showStaged();
}

void TFyouhui_daoru::Button2Click() {
  DiscountApplication out;
  // An exception is shown after the prefix 导入失败，请重新导入 and ends the click with nothing else
  // changed.
  if (!showErrors(
          this, [&] { out = applyStagedDiscounts(db_, session().yonghuming, session().dangqian_niandu); },
          u"导入失败，请重新导入："_qs))
    return;
  switch (out.kind) {
    // Unknown addresses list their rows in GroupBox1 and report as information. The staging grid
    // is not reloaded in this case.
    case DiscountApplication::Kind::UnknownAddresses:
      showRefusals(GroupBox1, DBGridEh2, out.unknown);
      Prompt::current().information(this, out.message);
      return;
    case DiscountApplication::Kind::Refused: Prompt::current().warning(this, out.message); return;
    case DiscountApplication::Kind::Applied: break;
  }
  // Only a commit gets here. The refusal panel is hidden because its rows no longer apply, then
  // the staging grid reloads.
  MoneyChanges::announceMany();
  GroupBox1->setVisible(false);
  showStaged();
  Prompt::current().information(this, u"导入完毕"_qs);
}

}  // namespace hc
