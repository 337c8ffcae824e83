/*
 * Builds the payment import window: the operator's staged rows above three refusal panels for
 * address, fee-name and other errors. Reading a workbook stages its rows and names any rows whose
 * fee name is not importable. Those rows are painted sky blue in the staged grid. Applying passes
 * the operator's confirmation to the engine. On success the panels hide, the grid reloads and
 * paymentsImported is emitted so the opener can reload; otherwise each panel lists its own
 * refusals. Clearing drops the operator's staged rows and reports 清空完毕.
 */
#include "gui/imports/shoufei_daoru.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/imports/payment_import.h"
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

// The colour of a row whose fee name none of the three (clSkyBlue).
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

// Row numbers sort as whole numbers, and only 交费金额 is summed.
const ImportGridKind kGrid{u"EXCEL编号"_qs, {u"交费金额"_qs}};
const QStringList kStagedColumns{u"EXCEL编号"_qs, u"客户姓名"_qs, u"交费金额"_qs, u"交费日期"_qs,
                                 u"客户地区"_qs,  u"收费备注"_qs, u"费用名称"_qs, u"操作员"_qs,
                                 u"发票号"_qs,    u"联系地址"_qs, u"客户类型"_qs};
// Refused rows show 交费年度, which the staged grid lacks, but not 客户类型.
const QStringList kRefusedColumns{u"EXCEL编号"_qs, u"客户姓名"_qs, u"交费金额"_qs, u"交费日期"_qs,
                                  u"交费年度"_qs,  u"客户地区"_qs, u"收费备注"_qs, u"费用名称"_qs,
                                  u"操作员"_qs,    u"发票号"_qs,   u"联系地址"_qs};

// The current year must be set, and the workbook's column order is shown before the reminder.
const WorkbookRead kRead{
    .needsCurrentYear = true,
    .columnOrder = u"请注意excel文件的列排序要遵循以下顺序:A客户姓名,B交费金额,C交费日期,D客户地区,E收费备注,"
                   "F费用名称,G操作员,H发票号,I联系地址,J小区名称,K大楼名称,L客户类型"_qs,
    .reminder = addressKeyReminder(),
    .fileTitle = u"选择收费记录EXCEL文件"_qs,
    .progressText = u"正在读取EXCEL文件到临时表"_qs,
};

}  // namespace

TFshoufei_daoru::TFshoufei_daoru(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFshoufei_daoru"_qs);
  setWindowTitle(u"收费记录EXCEL成批导入"_qs);
  fitToScreen(this, {1000, 680});

  GroupBox1 = addOperationsGroup(this);

  // Rows booked before say when and by whom.
  DBGridEh1 = importGrid(this, "DBGridEh1", kGrid,
                         kStagedColumns + QStringList{u"已生成"_qs, u"导入人"_qs, u"导入时间"_qs});
  // Each call looks up the row's own fee name in the grid's current table, so a reloaded table is
  // coloured by its new contents. An importable fee keeps the default background (an invalid
  // QColor), and any other fee gets sky blue.
  DBGridEh1->setCellBackground([this](int row, const QString&) {
    const ResultTable& t = DBGridEh1->table();
    const QString fee = t.rows.at(row).value(t.columnIndex(u"费用名称"_qs)).toString();
    return importablePaymentFees().contains(fee) ? QColor() : kSkyBlue;
  });
  // These grids are created with the window as parent, and then refusalPanel moves each one into
  // its panel.
  DBGridEh2 = importGrid(this, "DBGridEh2", kGrid, kRefusedColumns);
  GroupBox2 = refusalPanel(this, u"联系地址错误数据"_qs, "GroupBox2", DBGridEh2);
  DBGridEh3 = importGrid(this, "DBGridEh3", kGrid, kRefusedColumns);
  GroupBox3 = refusalPanel(this, u"费用名称错误数据"_qs, "GroupBox3", DBGridEh3);
  // The reason beside the row number, where it is seen without scrolling.
  DBGridEh4 = importGrid(this, "DBGridEh4", kGrid, QStringList{u"EXCEL编号"_qs, u"错误原因"_qs} + kRefusedColumns.mid(1));
  GroupBox4 = refusalPanel(this, u"其他错误数据"_qs, "GroupBox4", DBGridEh4);

  // The address and fee-name panels sit side by side, and the other-errors panel takes the full
  // width below them.
  auto* panels = new QHBoxLayout;
  panels->addWidget(GroupBox2);
  panels->addWidget(GroupBox3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  // Stretch factors 3, 2 and 2 give the staged grid the most height.
  layout->addWidget(DBGridEh1, 3);
  layout->addLayout(panels, 2);
  layout->addWidget(GroupBox4, 2);

  showStaged();
}

void TFshoufei_daoru::showStaged() {
  showErrors(this, [&] { DBGridEh1->setData(stagedPayments(db_, session().yonghuming)); });
}

void TFshoufei_daoru::Button1Click() {
  readWorkbook(
      this, kRead,
      [&](const QString& path, const ImportProgress& progress) {
        return stagePaymentWorkbook(db_, path, session(), progress);
      },
      [this] { showStaged(); },
      [this](const PaymentStaging& staged) {
        // No message when every fee name is known.
        if (staged.unknownFeeRows.isEmpty()) return;
        QStringList rows;
        // Workbook row numbers are joined by commas ahead of the message; for example, rows 3 and
        // 7 give "3,7".
        for (int r : staged.unknownFeeRows) rows.append(QString::number(r));
        Prompt::current().information(this, rows.join(u',') +
                                                u"行费用名称不是在（\"供暖年费\",\"开户费\",\"停供费\"）里面，将会以蓝色状态显示，"
                                                "请修改这些记录的费用名称"_qs);
      });
}

void TFshoufei_daoru::Button2Click() {
  applyStagedRows(
      this, u"正在从临时表生成正式收费记录"_qs,
      [&](const ImportProgress& progress, bool confirmed) {
        // The single confirmation answers both of the engine's confirmation flags.
        return applyStagedPayments(db_, session(), progress, {confirmed, confirmed});
      },
      [this](const PaymentImportOutcome&) {
        hidePanels({GroupBox2, GroupBox3, GroupBox4});
        showStaged();
        // Emitted only on success, after the grid has reloaded.
        Q_EMIT paymentsImported();
      },
      [this](const PaymentImportOutcome& out) {
        showRefusals(GroupBox2, DBGridEh2, out.addressErrors);
        showRefusals(GroupBox3, DBGridEh3, out.feeNameErrors);
        showRefusals(GroupBox4, DBGridEh4, out.otherErrors);
      });
}

void TFshoufei_daoru::Button3Click() {
  // The three panels are handed to clearStagedRows. When it returns false, no message follows and
  // the grid is not reloaded.
  if (!clearStagedRows(this, [&] { clearStagedPayments(db_, session().yonghuming); }, {GroupBox2, GroupBox3, GroupBox4}))
    return;
  Prompt::current().information(this, u"清空完毕"_qs);
  showStaged();
}

}  // namespace hc
