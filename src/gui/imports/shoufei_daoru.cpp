#include "gui/imports/shoufei_daoru.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/imports/payment_import.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/row_progress.h"
#include "gui/widgets/show_errors.h"
#include "platform/workbook/workbook_error.h"

namespace hc {
namespace {

// The colour of a row whose fee name none of the three (clSkyBlue).
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

const QStringList kStagedColumns{u"EXCEL编号"_qs, u"客户姓名"_qs, u"交费金额"_qs, u"交费日期"_qs,
                                 u"客户地区"_qs,  u"收费备注"_qs, u"费用名称"_qs, u"操作员"_qs,
                                 u"发票号"_qs,    u"联系地址"_qs, u"客户类型"_qs};
const QStringList kRefusedColumns{u"EXCEL编号"_qs, u"客户姓名"_qs, u"交费金额"_qs, u"交费日期"_qs,
                                  u"交费年度"_qs,  u"客户地区"_qs, u"收费备注"_qs, u"费用名称"_qs,
                                  u"操作员"_qs,    u"发票号"_qs,   u"联系地址"_qs};

DataGrid* grid(QWidget* parent, const char* name, const QStringList& columns) {
  auto* g = named(new DataGrid(parent), name);
  g->setColumnKind(u"EXCEL编号"_qs, ColumnKind::Integer);
  g->setVisibleColumns(columns);
  g->setFooterSumColumns({u"交费金额"_qs});
  return g;
}

QGroupBox* panel(QWidget* parent, const QString& title, const char* name, DataGrid* inside) {
  auto* box = named(new QGroupBox(title, parent), name);
  inside->setParent(box);
  (new QVBoxLayout(box))->addWidget(inside);
  box->setVisible(false);
  return box;
}

void showRefused(QGroupBox* box, DataGrid* g, const ResultTable& rows) {
  g->setData(rows);
  if (rows.rowCount() > 0) box->setVisible(true);
}

}  // namespace

TFshoufei_daoru::TFshoufei_daoru(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFshoufei_daoru"_qs);
  setWindowTitle(u"收费记录EXCEL成批导入"_qs);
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

  DBGridEh1 = grid(this, "DBGridEh1", kStagedColumns + QStringList{u"已生成"_qs});
  DBGridEh1->setCellBackground([this](int row, const QString&) {
    const ResultTable& t = DBGridEh1->table();
    const QString fee = t.rows.at(row).value(t.columnIndex(u"费用名称"_qs)).toString();
    return importablePaymentFees().contains(fee) ? QColor() : kSkyBlue;
  });
  DBGridEh2 = grid(this, "DBGridEh2", kRefusedColumns);
  GroupBox2 = panel(this, u"联系地址错误数据"_qs, "GroupBox2", DBGridEh2);
  DBGridEh3 = grid(this, "DBGridEh3", kRefusedColumns);
  GroupBox3 = panel(this, u"费用名称错误数据"_qs, "GroupBox3", DBGridEh3);
  // The reason beside the row number, where it is seen without scrolling.
  DBGridEh4 = grid(this, "DBGridEh4", QStringList{u"EXCEL编号"_qs, u"错误原因"_qs} + kRefusedColumns.mid(1));
  GroupBox4 = panel(this, u"其他错误数据"_qs, "GroupBox4", DBGridEh4);

  auto* panels = new QHBoxLayout;
  panels->addWidget(GroupBox2);
  panels->addWidget(GroupBox3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(DBGridEh1, 3);
  layout->addLayout(panels, 2);
  layout->addWidget(GroupBox4, 2);

  connect(Button1, &QPushButton::clicked, this, &TFshoufei_daoru::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFshoufei_daoru::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFshoufei_daoru::Button3Click);
  showStaged();
}

void TFshoufei_daoru::showStaged() {
  showErrors(this, [&] { DBGridEh1->setData(stagedPayments(db_, session().yonghuming)); });
}

void TFshoufei_daoru::Button1Click() {
  Prompt& prompt = Prompt::current();
  if (session().dangqian_niandu.isEmpty()) {
    prompt.information(this, u"当前年度未设置，不能导入数据"_qs);
    return;
  }
  prompt.information(this, u"请注意excel文件的列排序要遵循以下顺序:A客户姓名,B交费金额,C交费日期,D客户地区,E收费备注,"
                           "F费用名称,G操作员,H发票号,I联系地址,J小区名称,K大楼名称,L客户类型"_qs);
  prompt.information(this, u"再次提醒：联系地址不能为空，遇到联系地址为空的记录，自动导入会自动停止，"
                           "如果第一条记录为空，则会一条都导入不进去"_qs);
  const QString path = prompt.openFile(this, u"选择收费记录EXCEL文件"_qs, u"EXCEL文件 (*.xlsx *.xls)"_qs);
  if (path.isEmpty()) return;
  PaymentStaging staged;
  try {
    RowProgress progress(this, u"正在读取EXCEL文件到临时表"_qs);
    staged = stagePaymentWorkbook(db_, path, session(), progress.callback());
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
  if (!staged.unknownFeeRows.isEmpty()) {
    QStringList rows;
    for (int r : staged.unknownFeeRows) rows.append(QString::number(r));
    prompt.information(this, rows.join(u',') +
                                 u"行费用名称不是在（\"供暖年费\",\"开户费\",\"停供费\"）里面，将会以蓝色状态显示，"
                                 "请修改这些记录的费用名称"_qs);
  }
  prompt.information(this, u"导入完毕，遇到联系地址为空的记录已经停止，如果发现导入数据不全，"
                           "请检查EXCEL文件的中间某个客户的联系地址是否为空"_qs);
}

void TFshoufei_daoru::Button2Click() {
  Prompt& prompt = Prompt::current();
  PaymentImportOutcome out;
  {
    RowProgress progress(this, u"正在从临时表生成正式收费记录"_qs);
    out = applyStagedPayments(db_, session(), progress.callback());
  }
  switch (out.kind) {
    case PaymentImportOutcome::Kind::Applied:
      GroupBox2->setVisible(false);
      GroupBox3->setVisible(false);
      GroupBox4->setVisible(false);
      showStaged();
      Q_EMIT paymentsImported();
      prompt.information(this, out.message);
      return;
    case PaymentImportOutcome::Kind::Nothing: prompt.information(this, out.message); return;
    case PaymentImportOutcome::Kind::Failed: prompt.error(this, out.message); return;
    case PaymentImportOutcome::Kind::Refused:
      showRefused(GroupBox2, DBGridEh2, out.addressErrors);
      showRefused(GroupBox3, DBGridEh3, out.feeNameErrors);
      showRefused(GroupBox4, DBGridEh4, out.otherErrors);
      prompt.warning(this, out.message);
      return;
  }
}

void TFshoufei_daoru::Button3Click() {
  if (!showErrors(this, [&] { clearStagedPayments(db_, session().yonghuming); })) return;
  Prompt::current().information(this, u"清空完毕"_qs);
  showStaged();
}

}  // namespace hc
