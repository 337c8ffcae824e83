#include "gui/imports/qianfei_daoru.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/imports/arrears_import.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"
#include "platform/workbook/workbook_error.h"

namespace hc {
namespace {

const QStringList kStagedColumns{u"excel编号"_qs, u"客户姓名"_qs, u"欠费金额"_qs, u"欠费年度"_qs, u"客户地区"_qs,
                                 u"欠费备注"_qs,  u"费用名称"_qs, u"操作员"_qs,   u"联系地址"_qs, u"大楼名称"_qs,
                                 u"客户类型"_qs,  u"操作人"_qs,   u"小区名称"_qs};

DataGrid* stagedGrid(QWidget* parent, const char* name, const QStringList& columns) {
  auto* grid = named(new DataGrid(parent), name);
  grid->setColumnKind(u"excel编号"_qs, ColumnKind::Integer);
  grid->setVisibleColumns(columns);
  grid->setFooterSumColumns({u"欠费金额"_qs});
  return grid;
}

QGroupBox* panel(QWidget* parent, const QString& title, const char* name, DataGrid* grid) {
  auto* box = named(new QGroupBox(title, parent), name);
  grid->setParent(box);
  (new QVBoxLayout(box))->addWidget(grid);
  box->setVisible(false);
  return box;
}

}  // namespace

TFqianfei_daoru::TFqianfei_daoru(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFqianfei_daoru"_qs);
  setWindowTitle(u"欠费信息导入"_qs);
  resize(1000, 680);

  GroupBox1 = named(new QGroupBox(u"操作"_qs, this), "GroupBox1");
  Button1 = named(new QPushButton(u"读取EXCLE文件到临时表"_qs, GroupBox1), "Button1");
  Button2 = named(new QPushButton(u"开始从临时表生成正式收费记录"_qs, GroupBox1), "Button2");
  Button3 = named(new QPushButton(u"清空临时表"_qs, GroupBox1), "Button3");
  auto* buttons = new QHBoxLayout(GroupBox1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  buttons->addStretch();

  DBGridEh1 = stagedGrid(this, "DBGridEh1", kStagedColumns + QStringList{u"已生成"_qs});
  DBGridEh2 = stagedGrid(nullptr, "DBGridEh2", kStagedColumns);
  GroupBox2 = panel(this, u"联系地址错误数据"_qs, "GroupBox2", DBGridEh2);
  DBGridEh3 = stagedGrid(nullptr, "DBGridEh3", QStringList{u"excel编号"_qs, u"错误原因"_qs} + kStagedColumns.mid(1));
  GroupBox3 = panel(this, u"不能生成的数据"_qs, "GroupBox3", DBGridEh3);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(DBGridEh1, 2);
  layout->addWidget(GroupBox2, 1);
  layout->addWidget(GroupBox3, 1);

  connect(Button1, &QPushButton::clicked, this, &TFqianfei_daoru::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFqianfei_daoru::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFqianfei_daoru::Button3Click);
  showStaged();
}

void TFqianfei_daoru::showStaged() {
  showErrors(this, [&] { DBGridEh1->setData(stagedArrears(db_, session().yonghuming)); });
}

void TFqianfei_daoru::hideRefusals() {
  GroupBox2->setVisible(false);
  GroupBox3->setVisible(false);
}

void TFqianfei_daoru::Button1Click() {
  Prompt& prompt = Prompt::current();
  prompt.information(this, u"请注意excel文件的列排序要遵循以下顺序:A客户姓名,B欠费金额,C交费年度,D客户地区,E欠费备注,"
                           "F费用名称,G操作员,H联系地址,I小区名称,J大楼名称,K客户类型,L收费标准,M面积"_qs);
  prompt.information(this, u"再次提醒：联系地址不能为空，遇到联系地址为空的记录，自动导入会自动停止，"
                           "如果第一条记录为空，则会一条都导入不进去"_qs);
  const QString path = prompt.openFile(this, u"选择欠费信息EXCEL文件"_qs, u"EXCEL文件 (*.xlsx *.xls)"_qs);
  if (path.isEmpty()) return;
  ArrearsStaging staged;
  try {
    BusyNote busy(this, u"正在读取EXCEL文件，请稍候……"_qs);
    staged = stageArrearsWorkbook(db_, path, session().yonghuming);
  } catch (const WorkbookError& e) {
    prompt.warning(this, e.message());
    return;
  } catch (const DbError& e) {
    prompt.error(this, u"导入失败，请重新导入："_qs + e.message());
    return;
  }
  showStaged();
  if (!staged.refusal.isEmpty()) {
    prompt.warning(this, staged.refusal);
    return;
  }
  hideRefusals();
  prompt.information(this, u"导入完毕，遇到联系地址为空的记录已经停止，如果发现导入数据不全，"
                           "请检查EXCEL文件的中间某个客户的联系地址是否为空"_qs);
}

void TFqianfei_daoru::Button2Click() {
  ArrearsImportOutcome out;
  {
    BusyNote busy(this, u"正在生成欠费记录，请稍候……"_qs);
    out = applyStagedArrears(db_, session());
  }
  Prompt& prompt = Prompt::current();
  switch (out.kind) {
    case ArrearsImportOutcome::Kind::Applied:
      hideRefusals();
      showStaged();
      prompt.information(this, out.message);
      return;
    case ArrearsImportOutcome::Kind::Refused:
      DBGridEh2->setData(out.addressErrors);
      GroupBox2->setVisible(out.addressErrors.rowCount() > 0);
      DBGridEh3->setData(out.otherErrors);
      GroupBox3->setVisible(out.otherErrors.rowCount() > 0);
      prompt.warning(this, out.message);
      return;
    case ArrearsImportOutcome::Kind::Nothing: prompt.information(this, out.message); return;
    case ArrearsImportOutcome::Kind::Failed: prompt.error(this, out.message); return;
  }
}

void TFqianfei_daoru::Button3Click() {
  if (!showErrors(this, [&] { clearStagedArrears(db_, session().yonghuming); })) return;
  hideRefusals();
  Prompt::current().information(this, u"清空完毕"_qs);
  showStaged();
}

}  // namespace hc
