/*
 * Builds the arrears import window: a grid of the operator's staged rows above two refusal panels,
 * one for rows with a bad contact address and one for the other refused rows. Reading a workbook
 * stages its rows under the session's user name and then reloads the grid. Applying hands the
 * staged rows to the engine, which either reloads the grid and hides both panels or fills the
 * panels with what it refused. Clearing drops the staged rows. Each step reloads the grid from the
 * database through showStaged, so the grid shows the stored staging rather than what was last
 * read.
 */
#include "gui/imports/qianfei_daoru.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/imports/arrears_import.h"
#include "gui/imports/apply_step.h"
#include "gui/imports/clear_step.h"
#include "gui/imports/import_buttons.h"
#include "gui/imports/import_grid.h"
#include "gui/imports/refusal_panel.h"
#include "gui/imports/workbook_read.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Row numbers sort as whole numbers, and only 欠费金额 is summed in each grid's footer.
const ImportGridKind kGrid{u"excel编号"_qs, {u"欠费金额"_qs}};
// The staged columns in their shown order. The main grid adds whether a row was generated and who
// staged it and when. The grid of other refusals drops this list's first entry so that 错误原因 can
// sit right after excel编号.
const QStringList kStagedColumns{u"excel编号"_qs, u"客户姓名"_qs, u"欠费金额"_qs, u"欠费年度"_qs, u"客户地区"_qs,
                                 u"欠费备注"_qs,  u"费用名称"_qs, u"操作员"_qs,   u"联系地址"_qs, u"大楼名称"_qs,
                                 u"客户类型"_qs,  u"操作人"_qs,   u"小区名称"_qs};

// With needsCurrentYear false, askForWorkbook does not refuse while the session has no current
// year.
const WorkbookRead kRead{
    .needsCurrentYear = false,  // the rows carry their own years
    .columnOrder = u"请注意excel文件的列排序要遵循以下顺序:A客户姓名,B欠费金额,C交费年度,D客户地区,E欠费备注,"
                   "F费用名称,G操作员,H联系地址,I小区名称,J大楼名称,K客户类型,L收费标准,M面积"_qs,
    .reminder = addressKeyReminder(),
    .fileTitle = u"选择欠费信息EXCEL文件"_qs,
    .progressText = u"正在读取EXCEL文件，请稍候……"_qs,
};

}  // namespace

TFqianfei_daoru::TFqianfei_daoru(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFqianfei_daoru"_qs);
  setWindowTitle(u"欠费信息导入"_qs);
  fitToScreen(this, {1000, 680});

  GroupBox1 = addOperationsGroup(this);

  DBGridEh1 = importGrid(this, "DBGridEh1", kGrid,
                         kStagedColumns + QStringList{u"已生成"_qs, u"导入人"_qs, u"导入时间"_qs});
  // Created without a parent because refusalPanel reparents the grid into its panel.
  DBGridEh2 = importGrid(nullptr, "DBGridEh2", kGrid, kStagedColumns);
  GroupBox2 = refusalPanel(this, u"联系地址错误数据"_qs, "GroupBox2", DBGridEh2);
  DBGridEh3 = importGrid(nullptr, "DBGridEh3", kGrid, QStringList{u"excel编号"_qs, u"错误原因"_qs} + kStagedColumns.mid(1));
  GroupBox3 = refusalPanel(this, u"不能生成的数据"_qs, "GroupBox3", DBGridEh3);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(DBGridEh1, 2);
  layout->addWidget(GroupBox2, 1);
  layout->addWidget(GroupBox3, 1);

  showStaged();
}

void TFqianfei_daoru::showStaged() {
  showErrors(this, [&] { DBGridEh1->setData(stagedArrears(db_, session().yonghuming)); });
}

void TFqianfei_daoru::hideRefusals() { hidePanels({GroupBox2, GroupBox3}); }

void TFqianfei_daoru::Button1Click() {
  readWorkbook(
      this, kRead,
      [&](const QString& path, const ImportProgress& progress) {
        // Rows are staged under the session's user name, the same name showStaged reads by and
        // Button3Click clears by.
        return stageArrearsWorkbook(db_, path, session().yonghuming, progress);
      },
      [this] { showStaged(); }, [this](const ArrearsStaging&) { hideRefusals(); });
}

void TFqianfei_daoru::Button2Click() {
  applyStagedRows(
      this, u"正在生成欠费记录，请稍候……"_qs,
      [&](const ImportProgress& progress, bool) { return applyStagedArrears(db_, session(), progress); },
      [this](const ArrearsImportOutcome&) {
        // On success the earlier refusals no longer apply, so both panels hide before the grid
        // reloads.
        hideRefusals();
        showStaged();
      },
      [this](const ArrearsImportOutcome& out) {
        // Each panel shows only while its list has rows, so a panel left from an earlier attempt
        // disappears once that kind of refusal is gone.
        showRefusals(GroupBox2, DBGridEh2, out.addressErrors);
        showRefusals(GroupBox3, DBGridEh3, out.otherErrors);
      });
}

void TFqianfei_daoru::Button3Click() {
  // When clearStagedRows returns false the clear did not go ahead, and neither the message nor the
  // reload follows.
  if (!clearStagedRows(this, [&] { clearStagedArrears(db_, session().yonghuming); }, {GroupBox2, GroupBox3})) return;
  Prompt::current().information(this, u"清空完毕"_qs);
  showStaged();
}

}  // namespace hc
