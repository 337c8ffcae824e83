/*
 * Builds the 新开户查询 dialog and runs its query, export and delete. Button1 builds a NewAccountFilter
 * from the opening-day check and, when rb2 is checked, the chosen archived year, then loads
 * newAccounts into the grid. Button2 exports the grid's current rows. Button3 deletes the current
 * archived row and reruns the query. Delete is enabled only when the right was granted at
 * construction and rb2 is checked, and this is rechecked on each toggle of rb2.
 */
#include "gui/customerlist/xinkaihu_chaxun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/access/rights.h"
#include "engine/core/session.h"
#include "engine/customerlist/account_queries.h"
#include "engine/customerlist/customer_deletes.h"
#include "gui/customerlist/query_days.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/workbook_export.h"

namespace hc {
namespace {

// Used both for the grid's visible columns and for the export, so the workbook has the same
// columns as the grid.
const QStringList kColumns{u"年度"_qs,     u"开户日期"_qs, u"客户类型"_qs, u"客户地区"_qs, u"大楼名称"_qs,
                           u"单元"_qs,     u"楼层"_qs,     u"房间号"_qs,   u"联系电话"_qs, u"客户姓名"_qs,
                           u"客户单位"_qs, u"身份证号"_qs, u"联系地址"_qs, u"小区域"_qs,   u"备用1"_qs,
                           u"供热面积"_qs, u"供热标准"_qs, u"热费金额"_qs, u"开户费"_qs,   u"小区名称"_qs,
                           u"当前状态"_qs};

}  // namespace

TFxinkaihu_chaxun::TFxinkaihu_chaxun(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFxinkaihu_chaxun"_qs);
  setWindowTitle(u"新开户查询"_qs);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  fitToScreen(this, {1100, 640});

  GroupBox1 = named(new QGroupBox(u"查询"_qs, this), "GroupBox1");
  rb1 = named(new QRadioButton(u"当前年度"_qs, GroupBox1), "rb1");
  rb2 = named(new QRadioButton(u"历史年度"_qs, GroupBox1), "rb2");
  // rb1 starts checked, so enableDelete below leaves Button3 disabled at first.
  rb1->setChecked(true);
  ComboBox1 = named(new QComboBox(GroupBox1), "ComboBox1");
  CheckBox2 = named(new QCheckBox(u"开户日期"_qs, GroupBox1), "CheckBox2");
  dp1 = queryDayPicker(GroupBox1, "dp1");
  dp2 = queryDayPicker(GroupBox1, "dp2");
  Button1 = named(new QPushButton(u"查询"_qs, GroupBox1), "Button1");
  Button2 = named(new QPushButton(u"导出到EXCEL"_qs, GroupBox1), "Button2");
  Button3 = named(new QPushButton(u"删除"_qs, GroupBox1), "Button3");
  auto* row = new QHBoxLayout(GroupBox1);
  for (QWidget* w : std::initializer_list<QWidget*>{rb1, rb2, ComboBox1, CheckBox2, dp1}) row->addWidget(w);
  row->addWidget(new QLabel(u"到"_qs, GroupBox1));
  for (QWidget* w : std::initializer_list<QWidget*>{dp2, Button1, Button2, Button3}) row->addWidget(w);
  row->addStretch();

  DBGridEh1 = named(new DataGrid(this), "DBGridEh1");
  DBGridEh1->setVisibleColumns(kColumns);
  DBGridEh1->setColumnTitle(u"年度"_qs, u"开户年度"_qs);
  DBGridEh1->setColumnTitle(u"备用1"_qs, u"客户备注"_qs);
  DBGridEh1->setFooterSumColumns({u"供热面积"_qs, u"热费金额"_qs, u"开户费"_qs});
  // The count footer sits under 客户姓名 and the sums under the three money and area columns.
  DBGridEh1->setFooterCountColumn(u"客户姓名"_qs, u"共#户"_qs);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(DBGridEh1, 1);

  connect(Button1, &QPushButton::clicked, this, &TFxinkaihu_chaxun::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFxinkaihu_chaxun::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFxinkaihu_chaxun::Button3Click);
  // rb1 and rb2 share GroupBox1 and are auto-exclusive. rb2 therefore toggles on both checking and
  // unchecking, so enableDelete runs for every switch.
  connect(rb2, &QRadioButton::toggled, this, &TFxinkaihu_chaxun::enableDelete);

  // The right is read once here; later changes to the session are not seen by this dialog.
  mayDelete_ = hasRight(session(), 2, 6);
  enableDelete();
  // Filled once. The year list is not refreshed after a delete.
  showErrors(this, [this] { ComboBox1->addItems(archivedYears(db_, session().dangqian_niandu)); });
}

// Only archived rows carry the year a delete needs.
void TFxinkaihu_chaxun::enableDelete() { Button3->setEnabled(mayDelete_ && rb2->isChecked()); }

void TFxinkaihu_chaxun::Button1Click() {
  NewAccountFilter filter;
  // On a refused range the warning has already been shown, so the query is skipped.
  if (!checkedDays(this, CheckBox2, dp1, dp2, &filter.opened)) return;
  // For the current year archivedYear stays unset.
  if (rb2->isChecked()) filter.archivedYear = ComboBox1->currentText();
  showErrors(this, [&] { DBGridEh1->setData(newAccounts(db_, filter)); });
}

void TFxinkaihu_chaxun::Button2Click() {
  // Exports the rows the grid holds now, not a fresh query.
  const ResultTable rows = DBGridEh1->table();
  exportWorkbook(this, u"新开户查询.xlsx"_qs,
                 [&rows](const QString& path) { writeQueryWorkbook(path, rows, kColumns, u"历史客户资料"_qs); });
}

void TFxinkaihu_chaxun::Button3Click() {
  // No current row means nothing to delete.
  const int row = DBGridEh1->currentRow();
  if (row < 0) return;
  const QString year = DBGridEh1->value(row, u"年度"_qs).toString();
  const QString address = DBGridEh1->value(row, u"联系地址"_qs).toString();
  if (year.isEmpty()) return;  // a current-year row: deleted through the customer list
  const QString name = DBGridEh1->value(row, u"客户姓名"_qs).toString();
  // Nothing is deleted unless the user confirms the message naming the year and customer.
  if (!Prompt::current().confirm(this, u"确实要删除%1年度的新开户%2吗？"_qs.arg(year, name))) return;
  QString refused;
  // deleteNewAccount is keyed by the row's 联系地址 and 年度. If showErrors reports false, the grid is
  // not reloaded.
  if (!showErrors(this, [&] { refused = deleteNewAccount(db_, address, year, session()); })) return;
  if (!refused.isEmpty()) Prompt::current().warning(this, refused);
  // Reruns the query with the current controls so the grid reflects the delete.
  Button1Click();
}

}  // namespace hc
