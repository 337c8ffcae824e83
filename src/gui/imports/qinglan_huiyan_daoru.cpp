#include "gui/imports/qinglan_huiyan_daoru.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/imports/card_payment_import.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"
#include "platform/workbook/workbook_error.h"

namespace hc {
namespace {

const QStringList kRowColumns{u"excel编号"_qs, u"用户编码"_qs, u"用户名称"_qs, u"联系地址"_qs, u"收费面积"_qs,
                              u"单价"_qs,      u"应收金额"_qs, u"协议增加"_qs, u"计量退减"_qs, u"减免金额"_qs,
                              u"实收金额"_qs,  u"发票号码"_qs, u"发票张数"_qs};

DataGrid* rowGrid(QWidget* parent, const char* name, const QStringList& columns) {
  auto* grid = named(new DataGrid(parent), name);
  grid->setColumnKind(u"excel编号"_qs, ColumnKind::Integer);
  grid->setVisibleColumns(columns);
  grid->setFooterSumColumns({u"应收金额"_qs, u"实收金额"_qs});
  return grid;
}

}  // namespace

TFqinglan_huiyan_daoru::TFqinglan_huiyan_daoru(Database& main, Database& scratch, QWidget* parent)
    : QDialog(parent), main_(main), scratch_(scratch) {
  setObjectName(u"TFqinglan_huiyan_daoru"_qs);
  setWindowTitle(u"青澜汇岩热力数据导入模块"_qs);
  resize(1000, 680);

  GroupBox1 = named(new QGroupBox(u"操作"_qs, this), "GroupBox1");
  Button1 = named(new QPushButton(u"读取EXCLE文件到临时表"_qs, GroupBox1), "Button1");
  Button3 = named(new QPushButton(u"清空临时表"_qs, GroupBox1), "Button3");
  auto* readButtons = new QHBoxLayout(GroupBox1);
  readButtons->addWidget(Button1);
  readButtons->addWidget(Button3);
  readButtons->addStretch();
  GroupBox2 = named(new QGroupBox(u"导入"_qs, this), "GroupBox2");
  Button2 = named(new QPushButton(u"开始从临时表生成正式收费记录"_qs, GroupBox2), "Button2");
  (new QHBoxLayout(GroupBox2))->addWidget(Button2);

  DBGridEh1 = rowGrid(this, "DBGridEh1", kRowColumns + QStringList{u"已生成"_qs});
  GroupBox3 = named(new QGroupBox(u"不能生成的数据"_qs, this), "GroupBox3");
  DBGridEh2 = rowGrid(GroupBox3, "DBGridEh2",
                      {u"excel编号"_qs, u"用户编码"_qs, u"错误原因"_qs, u"用户名称"_qs, u"联系地址"_qs, u"应收金额"_qs,
                       u"协议增加"_qs, u"计量退减"_qs, u"减免金额"_qs, u"实收金额"_qs, u"发票号码"_qs});
  (new QVBoxLayout(GroupBox3))->addWidget(DBGridEh2);
  GroupBox3->setVisible(false);

  auto* top = new QHBoxLayout;
  top->addWidget(GroupBox1);
  top->addWidget(GroupBox2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(DBGridEh1, 2);
  layout->addWidget(GroupBox3, 1);

  connect(Button1, &QPushButton::clicked, this, &TFqinglan_huiyan_daoru::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFqinglan_huiyan_daoru::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFqinglan_huiyan_daoru::Button3Click);
  // Each opening starts from an empty scratch table.
  showErrors(this, [&] { clearCardScratch(scratch_); });
  showRows();
}

void TFqinglan_huiyan_daoru::showRows() {
  showErrors(this, [&] { DBGridEh1->setData(cardScratchRows(scratch_)); });
}

void TFqinglan_huiyan_daoru::Button1Click() {
  Prompt& prompt = Prompt::current();
  if (session().dangqian_niandu.isEmpty()) {
    prompt.information(this, u"当前年度未设置，不能导入数据"_qs);
    return;
  }
  prompt.information(this, u"再次提醒：用户编码不能为空，遇到联系地址为空的记录，自动导入会自动停止，"
                           "如果第一条记录为空，则会一条都导入不进去"_qs);
  const QString path = prompt.openFile(this, u"选择EXCEL文件"_qs, u"EXCEL文件 (*.xlsx *.xls)"_qs);
  if (path.isEmpty()) return;
  CardStaging staged;
  try {
    BusyNote busy(this, u"正在读取EXCEL文件，请稍候……"_qs);
    staged = stageCardWorkbook(scratch_, path, session());
  } catch (const WorkbookError& e) {
    prompt.warning(this, e.message());
    return;
  } catch (const DbError& e) {
    prompt.error(this, u"导入失败，请重新导入："_qs + e.message());
    return;
  }
  showRows();
  if (!staged.refusal.isEmpty()) {
    prompt.warning(this, staged.refusal);
    return;
  }
  GroupBox3->setVisible(false);
  prompt.information(this, u"导入完毕，遇到联系地址为空的记录已经停止，如果发现导入数据不全，"
                           "请检查EXCEL文件的中间某个客户的联系地址是否为空"_qs);
}

void TFqinglan_huiyan_daoru::Button2Click() {
  Button2->setEnabled(false);
  DBGridEh1->setEnabled(false);
  CardImportOutcome out;
  {
    BusyNote busy(this, u"正在生成收费记录，请稍候……"_qs);
    out = applyCardPayments(main_, scratch_, session(), QDate::currentDate());
  }
  DBGridEh1->setEnabled(true);
  Prompt& prompt = Prompt::current();
  if (out.kind == CardImportOutcome::Kind::Applied) {
    // Applying twice in one opening is not possible; reopening empties the rows.
    GroupBox3->setVisible(false);
    showRows();
    prompt.information(this, out.message);
    return;
  }
  Button2->setEnabled(true);
  DBGridEh2->setData(out.refused);
  GroupBox3->setVisible(out.refused.rowCount() > 0);
  if (out.kind == CardImportOutcome::Kind::Failed)
    prompt.error(this, out.message);
  else
    prompt.warning(this, out.message);
}

void TFqinglan_huiyan_daoru::Button3Click() {
  if (!showErrors(this, [&] { clearCardScratch(scratch_); })) return;
  GroupBox3->setVisible(false);
  showRows();
}

}  // namespace hc
