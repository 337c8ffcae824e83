/*
 * Lists the current year's customers found by findNonPayers, each with a checkbox, and converts
 * the checked ones to stopped customers through stopNonPayers. 查询 rebuilds the list. 全选 sets every
 * line's check. 开始转换 gathers the addresses of the checked lines and converts them. It then
 * announces the money change, reports any customers skipped, and runs the query again. The address
 * in column 1 is what links a line to a customer.
 */
#include "gui/charging/weijiaofei_chengpi_zhuantinggong.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/charging/non_payer_stop.h"
#include "engine/core/session.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/money_changes.h"

namespace hc {
namespace {

// The order must match the columns findNonPayers returns, because cells are filled by position.
const QStringList kColumns{u"客户姓名"_qs, u"联系地址"_qs, u"供热面积"_qs, u"供热标准"_qs,
                           u"客户地区"_qs, u"客户类型"_qs, u"小区名称"_qs};
constexpr int kAddressColumn = 1;
// Columns 2 and 3 arrive as raw integers and are shown as money.
constexpr int kFirstMoneyColumn = 2, kLastMoneyColumn = 3;

}  // namespace

TFUweijiaofei_chengpi_zhuantinggong::TFUweijiaofei_chengpi_zhuantinggong(Database& db, QWidget* parent)
    : QDialog(parent), db_(db) {
  setObjectName(u"TFUweijiaofei_chengpi_zhuantinggong"_qs);
  setWindowTitle(u"当前年度未交费客户成批转为停供客户"_qs);

  Label1 = named(new QLabel(u"该功能适合先交费后供暖，一段时间不交费就停供的供暖公司"_qs, this), "Label1");
  Button1 = named(new QPushButton(u"查询"_qs, this), "Button1");
  CheckListBox1 = named(new QTreeWidget(this), "CheckListBox1");
  CheckListBox1->setColumnCount(int(kColumns.size()));
  CheckListBox1->setHeaderLabels(kColumns);
  CheckListBox1->setRootIsDecorated(false);
  CheckListBox1->setUniformRowHeights(true);
  CheckBox1 = named(new QCheckBox(u"全选"_qs, this), "CheckBox1");
  Button2 = named(new QPushButton(u"开始转换"_qs, this), "Button2");
  Button3 = named(new QPushButton(u"退出"_qs, this), "Button3");

  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addStretch();
  top->addWidget(Button1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(CheckBox1);
  bottom->addStretch();
  bottom->addWidget(Button2);
  bottom->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(CheckListBox1);
  layout->addLayout(bottom);
  fitToScreen(this, {900, 560});

  connect(Button1, &QPushButton::clicked, this, &TFUweijiaofei_chengpi_zhuantinggong::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFUweijiaofei_chengpi_zhuantinggong::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFUweijiaofei_chengpi_zhuantinggong::Button3Click);
  connect(CheckBox1, &QCheckBox::clicked, this, &TFUweijiaofei_chengpi_zhuantinggong::CheckBox1Click);
}

// A line counts as chosen by the check state of column 0. Its address is read from the address
// column.
QStringList TFUweijiaofei_chengpi_zhuantinggong::checkedAddresses() const {
  QStringList out;
  for (int i = 0; i < CheckListBox1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* line = CheckListBox1->topLevelItem(i);
    if (line->checkState(0) == Qt::Checked) out.append(line->text(kAddressColumn));
  }
  return out;
}

// The busy note lives only in this block, so it closes before the list is filled. On a query error
// the old list is kept.
void TFUweijiaofei_chengpi_zhuantinggong::Button1Click() {
  ResultTable rows;
  {
    BusyNote busy(this, u"正在查询，请稍候……"_qs);
    if (!showErrors(this, [&] { rows = findNonPayers(db_, session().dangqian_niandu); })) return;
  }
  CheckListBox1->clear();
  // The new lines start unchecked, so 全选 is unchecked to match.
  CheckBox1->setChecked(false);
  QList<QTreeWidgetItem*> lines;
  lines.reserve(rows.rowCount());
  for (const QVariantList& r : rows.rows) {
    QStringList cells;
    for (int c = 0; c < r.size(); ++c) {
      const bool money = c >= kFirstMoneyColumn && c <= kLastMoneyColumn;
      // Money columns are shown with two decimals. Every other cell is shown as its text.
      cells.append(money ? Money::fromRaw(r[c].toLongLong()).toFixed(2) : r[c].toString());
    }
    auto* line = new QTreeWidgetItem(cells);
    // Each line gets a checkbox in column 0.
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    line->setCheckState(0, Qt::Unchecked);
    lines.append(line);
  }
  CheckListBox1->addTopLevelItems(lines);
  CheckListBox1->header()->resizeSections(QHeaderView::ResizeToContents);
}

// Gives every line the state of 全选.
void TFUweijiaofei_chengpi_zhuantinggong::CheckBox1Click() {
  const Qt::CheckState state = CheckBox1->isChecked() ? Qt::Checked : Qt::Unchecked;
  for (int i = 0; i < CheckListBox1->topLevelItemCount(); ++i) CheckListBox1->topLevelItem(i)->setCheckState(0, state);
}

void TFUweijiaofei_chengpi_zhuantinggong::Button2Click() {
  const QStringList addresses = checkedAddresses();
  // Nothing is converted until at least one line is checked.
  if (addresses.isEmpty()) {
    Prompt::current().warning(this, u"请先勾选要转为停供的客户"_qs);
    return;
  }
  const Session& s = session();
  StopResult result;
  {
    BusyNote busy(this, u"正在转换，请稍候……"_qs);
    // On failure, the given text prefixes the error shown and the list is left as it was.
    if (!showErrors(this, [&] {
          result = stopNonPayers(db_, addresses, s.dangqian_niandu, StopFeeSettings::fromSession(s));
        }, u"转换失败，数据没有改动："_qs))
      return;
  }
  MoneyChanges::announceMany();
  QString message = u"转换完毕"_qs;
  // Customers that paid or changed status after the query are left unconverted and only counted.
  if (result.skipped > 0)
    message += u"\n其中%1户在查询后已经交费或状态已变，没有转换"_qs.arg(result.skipped);
  Prompt::current().information(this, message);
  // The query runs again and rebuilds the list, with every line unchecked.
  Button1Click();
}

// Closing the dialog reports it as rejected.
void TFUweijiaofei_chengpi_zhuantinggong::Button3Click() { reject(); }

}  // namespace hc
