#include "gui/discounts/youhui_daoru.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/discounts/discount_import.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"
#include "platform/workbook/workbook_error.h"

namespace hc {
namespace {

const QStringList kStagedColumns{u"EXCEL编号"_qs, u"客户姓名"_qs, u"优惠比例"_qs, u"优惠金额"_qs,
                                 u"减免金额"_qs,  u"减免年度"_qs, u"联系地址"_qs};

DataGrid* stagedGrid(QWidget* parent, const char* name) {
  auto* grid = named(new DataGrid(parent), name);
  grid->setColumnKind(u"EXCEL编号"_qs, ColumnKind::Integer);
  grid->setVisibleColumns(kStagedColumns);
  grid->setFooterSumColumns({u"优惠金额"_qs, u"减免金额"_qs});
  return grid;
}

}  // namespace

TFyouhui_daoru::TFyouhui_daoru(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFyouhui_daoru"_qs);
  setWindowTitle(u"优惠信息导入"_qs);
  resize(900, 620);

  Button1 = named(new QPushButton(u"成批从EXCEL导入到临时表"_qs, this), "Button1");
  Button3 = named(new QPushButton(u"清空临时表"_qs, this), "Button3");
  Button2 = named(new QPushButton(u"开始从临时表生成正式收费记录"_qs, this), "Button2");
  DBGridEh1 = stagedGrid(this, "DBGridEh1");
  DBGridEh1->setVisibleColumns(kStagedColumns + QStringList{u"已生成"_qs});
  GroupBox1 = named(new QGroupBox(u"联系地址错误数据"_qs, this), "GroupBox1");
  DBGridEh2 = stagedGrid(GroupBox1, "DBGridEh2");
  (new QVBoxLayout(GroupBox1))->addWidget(DBGridEh2);
  GroupBox1->setVisible(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button2);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(DBGridEh1, 2);
  layout->addWidget(GroupBox1, 1);

  connect(Button1, &QPushButton::clicked, this, &TFyouhui_daoru::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFyouhui_daoru::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFyouhui_daoru::Button3Click);
  showStaged();
}

void TFyouhui_daoru::showStaged() {
  showErrors(this, [&] { DBGridEh1->setData(stagedDiscounts(db_, session().yonghuming)); });
}

void TFyouhui_daoru::Button1Click() {
  Prompt& prompt = Prompt::current();
  if (session().dangqian_niandu.isEmpty()) {
    prompt.information(this, u"当前年度未设置，不能导入数据"_qs);
    return;
  }
  prompt.information(this, u"请注意excel文件的列排序要遵循以下顺序:客户姓名,优惠比例,优惠金额,减免金额,联系地址"_qs);
  prompt.information(this, u"再次提醒：联系地址不能为空，遇到联系地址为空的记录，自动导入会自动停止，"
                           "如果第一条记录为空，则会一条都导入不进去"_qs);
  const QString path = prompt.openFile(this, u"选择优惠信息EXCEL文件"_qs, u"EXCEL文件 (*.xlsx *.xls)"_qs);
  if (path.isEmpty()) return;
  DiscountStaging staged;
  try {
    staged = stageDiscountWorkbook(db_, path, session().yonghuming, session().dangqian_niandu);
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
  prompt.information(this, u"导入完毕，遇到联系地址为空的记录已经停止，如果发现导入数据不全，"
                           "请检查EXCEL文件的中间某个客户的联系地址是否为空"_qs);
}

void TFyouhui_daoru::Button3Click() {
  if (!showErrors(this, [&] { clearStagedDiscounts(db_, session().yonghuming); })) return;
  GroupBox1->setVisible(false);
  Prompt::current().information(this, u"清空完毕"_qs);
  showStaged();
}

void TFyouhui_daoru::Button2Click() {
  DiscountApplication out;
  if (!showErrors(
          this, [&] { out = applyStagedDiscounts(db_, session().yonghuming, session().dangqian_niandu); },
          u"导入失败，请重新导入："_qs))
    return;
  switch (out.kind) {
    case DiscountApplication::Kind::UnknownAddresses:
      DBGridEh2->setData(out.unknown);
      GroupBox1->setVisible(true);
      Prompt::current().information(this, out.message);
      return;
    case DiscountApplication::Kind::Refused: Prompt::current().warning(this, out.message); return;
    case DiscountApplication::Kind::Applied: break;
  }
  GroupBox1->setVisible(false);
  showStaged();
  Prompt::current().information(this, u"导入完毕"_qs);
}

}  // namespace hc
