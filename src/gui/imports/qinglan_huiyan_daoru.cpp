/*
 * Builds the card-payment import window, which stages rows in a separate scratch database that is
 * emptied each time the window opens. Reading a workbook stages its rows into the scratch table,
 * checked against the main database and the session. Applying turns the scratch rows into payments
 * dated today and passes the operator's confirmation through. It then either reloads the grid or
 * lists the refused rows in the single refusal panel. The apply button stays disabled after a
 * successful apply, and the main grid is disabled while an apply runs.
 */
#include "gui/imports/qinglan_huiyan_daoru.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/imports/card_payment_import.h"
#include "gui/imports/apply_step.h"
#include "gui/imports/clear_step.h"
#include "gui/imports/import_buttons.h"
#include "gui/imports/import_grid.h"
#include "gui/imports/refusal_panel.h"
#include "gui/imports/workbook_read.h"
#include "gui/widgets/button_row.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Both the due amount and the paid amount are summed in the footers.
const ImportGridKind kGrid{u"excel编号"_qs, {u"应收金额"_qs, u"实收金额"_qs}};
const QStringList kRowColumns{u"excel编号"_qs, u"用户编码"_qs, u"用户名称"_qs, u"联系地址"_qs, u"收费面积"_qs,
                              u"单价"_qs,      u"应收金额"_qs, u"协议增加"_qs, u"计量退减"_qs, u"减免金额"_qs,
                              u"实收金额"_qs,  u"发票号码"_qs, u"发票张数"_qs};

// The current year must be set. No column-order note is shown, only the reminder that an empty key
// ends the rows.
const WorkbookRead kRead{
    .needsCurrentYear = true,
    .columnOrder = {},
    .reminder = u"再次提醒：用户编码不能为空，遇到联系地址为空的记录，自动导入会自动停止，"
                "如果第一条记录为空，则会一条都导入不进去"_qs,
    .fileTitle = u"选择EXCEL文件"_qs,
    .progressText = u"正在读取EXCEL文件，请稍候……"_qs,
};

}  // namespace

TFqinglan_huiyan_daoru::TFqinglan_huiyan_daoru(Database& main, Database& scratch, QWidget* parent)
    : QDialog(parent), main_(main), scratch_(scratch) {
  setObjectName(u"TFqinglan_huiyan_daoru"_qs);
  setWindowTitle(u"青澜汇岩热力数据导入模块"_qs);
  fitToScreen(this, {1000, 680});

  GroupBox1 = named(new QGroupBox(u"操作"_qs, this), "GroupBox1");
  GroupBox2 = named(new QGroupBox(u"导入"_qs, this), "GroupBox2");
  addImportButtons(this, GroupBox1);
  // Button1 and Button3 sit in the 操作 box, and Button2 sits alone in the 导入 box.
  buttonRow(GroupBox1, {Button1, Button3});
  (new QHBoxLayout(GroupBox2))->addWidget(Button2);

  DBGridEh1 = importGrid(this, "DBGridEh1", kGrid, kRowColumns + QStringList{u"已生成"_qs});
  // The refusal grid has its own column set, with 错误原因 third, after the user code.
  DBGridEh2 = importGrid(nullptr, "DBGridEh2", kGrid,
                         {u"excel编号"_qs, u"用户编码"_qs, u"错误原因"_qs, u"用户名称"_qs, u"联系地址"_qs,
                          u"应收金额"_qs, u"协议增加"_qs, u"计量退减"_qs, u"减免金额"_qs, u"实收金额"_qs,
                          u"发票号码"_qs});
  GroupBox3 = refusalPanel(this, u"不能生成的数据"_qs, "GroupBox3", DBGridEh2);

  auto* top = new QHBoxLayout;
  top->addWidget(GroupBox1);
  top->addWidget(GroupBox2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(DBGridEh1, 2);
  layout->addWidget(GroupBox3, 1);

  // Each opening starts from an empty scratch table.
  showErrors(this, [&] { clearCardScratch(scratch_); });
  // The grid then loads the scratch table that was just emptied.
  showRows();
}

void TFqinglan_huiyan_daoru::showRows() {
  showErrors(this, [&] { DBGridEh1->setData(cardScratchRows(scratch_)); });
}

void TFqinglan_huiyan_daoru::Button1Click() {
  readWorkbook(
      this, kRead,
      [&](const QString& path, const ImportProgress& progress) {
        return stageCardWorkbook(main_, scratch_, path, session(), progress);
      },
      [this] { showRows(); }, [this](const CardStaging&) { GroupBox3->setVisible(false); });
}

void TFqinglan_huiyan_daoru::Button2Click() {
  // Disabling the button and the grid keeps both from taking input while the apply runs.
  Button2->setEnabled(false);
  DBGridEh1->setEnabled(false);
  const CardImportOutcome out = applyStagedRows(
      this, u"正在生成收费记录，请稍候……"_qs,
      [&](const ImportProgress& progress, bool confirmed) {
        // The confirmed flag comes from applyStagedRows. The payment date is today's date, read at
        // the moment of applying.
        return applyCardPayments(main_, scratch_, session(), QDate::currentDate(), progress, confirmed);
      },
      [this](const CardImportOutcome&) {
        GroupBox3->setVisible(false);
        showRows();
      },
      [this](const CardImportOutcome& out) { showRefusals(GroupBox3, DBGridEh2, out.refused); });
  // The grid is enabled again whatever the outcome. The button is enabled again only when the
  // outcome is not Applied.
  DBGridEh1->setEnabled(true);
  // Applying twice in one opening is not possible; reopening empties the rows.
  Button2->setEnabled(out.kind != CardImportOutcome::Kind::Applied);
}

void TFqinglan_huiyan_daoru::Button3Click() {
  // A clear here reloads the rows with no 清空完毕 message, unlike the other import windows.
  if (clearStagedRows(this, [&] { clearCardScratch(scratch_); }, {GroupBox3})) showRows();
}

}  // namespace hc
