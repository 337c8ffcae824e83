/*
 * Builds and drives a three-tab customer dialog: current-year customers, archived customers by
 * year, and a per-region summary for a chosen year. The constructor builds each page, then
 * wireHandlers connects the choice boxes, buttons, grid double-clicks and pop-up menu to the
 * slots. Each show runs prepareToShow, which resets the tab, caption, button rights, choice boxes
 * and duplicate-address notice from the session. Searches go through showCurrent and showHistory,
 * which save the filter of the last successful search so that deletes, batch tools and edits can
 * run the same query again. In a selection mode, a double-click on the current-year grid stores
 * the row, emits customerChosen and closes the dialog.
 */
#include "gui/customerlist/kehu_list.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/access/login.h"
#include "engine/access/rights.h"
#include "engine/core/data_folder.h"
#include "engine/core/session.h"
#include "engine/customerlist/batch_deletes.h"
#include "engine/customerlist/customer_deletes.h"
#include "engine/customerlist/reactivation.h"
#include "engine/customerlist/region_summary.h"
#include "engine/customers/area_tree.h"
#include "engine/masterdata/areas.h"
#include "engine/masterdata/customer_types.h"
#include "gui/customerlist/customer_list_printout.h"
#include "gui/customerlist/kehu_list_columns.h"
#include "gui/customers/dizhi_biangeng.h"
#include "gui/customers/kehu_add.h"
#include "gui/customers/kehu_add_lishi.h"
#include "gui/customers/mianji_biangeng.h"
#include "gui/discounts/youhui_daoru.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/flow_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/workbook_export.h"

namespace hc {
namespace {

// Warning shown when there is no current row to delete and when an export finds an empty grid.
const QString kEmptyList = u"没有找到任何数据！！"_qs;
// One confirmation text is shared by the single deletes and the batch deletes of both tabs.
const QString kDeleteQuestion = u"如果删除该客户，该客户对应的所有信息将全部丢失，确实删除该客户吗？"_qs;
// Caption used when the session has no current year; prepareToShow also shows the end-of-year
// buttons in that case.
const QString kNoYearCaption = u"客户资料-当前无年度，请整理后创建新年度做为新年度的客户资料"_qs;
// Title of the owing column. showCurrent and showHistory show it only when the chosen status asks
// for it.
const QString kOwing = u"是否欠费"_qs;

// Background colours for the summary grid: sky blue marks a mismatched row, light green marks the
// property-fee cells.
const QColor kSkyBlue(166, 202, 240);
const QColor kLightGreen(128, 255, 128);

// The box is editable with NoInsert, so typed text works as filter text but is never added to the
// list. The minimum contents length keeps room for about eight characters.
QComboBox* editableCombo(QWidget* parent, const char* name) {
  auto* combo = named(new QComboBox(parent), name);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumContentsLength(8);
  return combo;
}

// Clears a choice box and fills it: an empty choice first when asked, then the names.
void refill(QComboBox* combo, const QStringList& names, bool emptyFirst) {
  combo->clear();
  if (emptyFirst) combo->addItem(QString());
  combo->addItems(names);
  // Index -1 plus empty edit text leave the box blank even when an empty first item exists, so the
  // filter reads empty until a choice is made.
  combo->setCurrentIndex(-1);
  combo->setEditText(QString());
}

// Label and field side by side in a grid of filter pairs.
void addPair(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field) {
  // The label takes the field's parent. Pair column c uses grid columns 2c and 2c+1, so pair
  // column 4 ends at grid column 9, and the action rows span 10 columns.
  grid->addWidget(new QLabel(caption, field->parentWidget()), row, column * 2);
  grid->addWidget(field, row, column * 2 + 1);
}

// Names are kept in the order customerTypes returns them, and each name appears once per type
// entry.
QStringList typeNames(Database& db) {
  QStringList names;
  for (const CustomerType& t : customerTypes(db)) names.append(t.name);
  return names;
}

// A rights table: right column and 1-based position that enable a button.
struct ButtonRight {
  int column;
  int position;
  // A pointer to member lets one static table serve any dialog; applyRights reaches the button
  // through this->*button.
  QPushButton* Tkehu_list::*button;
};

}  // namespace

// The pages must be built before wireHandlers, because it connects the member pointers that the
// builders assign.
Tkehu_list::Tkehu_list(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"Tkehu_list"_qs);
  setWindowTitle(u"客户资料"_qs);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  fitToScreen(this, {1200, 760});

  // The tab order is current, history, summary. The currentChanged handler compares widgets, not
  // indexes, to detect the summary tab.
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  PageControl1->addTab(buildCurrentPage(), u"当前年度客户资料"_qs);
  PageControl1->addTab(buildHistoryPage(), u"历史年度客户资料"_qs);
  PageControl1->addTab(buildSummaryPage(), u"各区域汇总"_qs);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  wireHandlers();
}

// Creates every widget of the first tab and assigns its member pointer. The station, district,
// building and type boxes stay empty until fillChoices and the select slots fill them.
QWidget* Tkehu_list::buildCurrentPage() {
  TabSheet1 = named(new QWidget(this), "TabSheet1");
  GroupBox1 = named(new QGroupBox(u"查询条件"_qs, TabSheet1), "GroupBox1");
  ComboBox1 = editableCombo(GroupBox1, "ComboBox1");
  ComboBox2 = editableCombo(GroupBox1, "ComboBox2");
  ComboBox5 = editableCombo(GroupBox1, "ComboBox5");
  ComboBox3 = editableCombo(GroupBox1, "ComboBox3");
  ComboBox4 = editableCombo(GroupBox1, "ComboBox4");
  ComboBox9 = editableCombo(GroupBox1, "ComboBox9");
  ComboBox7 = editableCombo(GroupBox1, "ComboBox7");
  ComboBox6 = editableCombo(GroupBox1, "ComboBox6");
  // The status list is filled once here with no empty first item; fillChoices never refills it.
  refill(ComboBox6, currentStatusItems(), false);
  Edit3 = named(new QLineEdit(GroupBox1), "Edit3");
  Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
  CheckBox3 = named(new QCheckBox(u"优惠"_qs, GroupBox1), "CheckBox3");
  CheckBox4 = named(new QCheckBox(u"减免"_qs, GroupBox1), "CheckBox4");
  CheckBox9 = named(new QCheckBox(u"新开户"_qs, GroupBox1), "CheckBox9");
  Button5 = named(new QPushButton(u"查询"_qs, GroupBox1), "Button5");
  Label5 = named(new QLabel(u"查询结果：共有0条数据符合条件"_qs, GroupBox1), "Label5");
  Button15 = named(new QPushButton(u"面积变更"_qs, GroupBox1), "Button15");
  Button26 = named(new QPushButton(u"打印"_qs, GroupBox1), "Button26");
  Button24 = named(new QPushButton(u"符合条件成批删除"_qs, GroupBox1), "Button24");
  Button25 = named(new QPushButton(u"停供客户成批转为使用"_qs, GroupBox1), "Button25");

  auto* filters = new QGridLayout(GroupBox1);
  // Row 0 holds the location filters station → district → building, which the select slots fill in
  // a chain, plus type and status.
  addPair(filters, 0, 0, u"供 热 站"_qs, ComboBox1);
  addPair(filters, 0, 1, u"小区名称"_qs, ComboBox2);
  addPair(filters, 0, 2, u"楼    号"_qs, ComboBox5);
  addPair(filters, 0, 3, u"客户类型"_qs, ComboBox7);
  addPair(filters, 0, 4, u"客户状态"_qs, ComboBox6);
  addPair(filters, 1, 0, u"客户姓名"_qs, ComboBox3);
  addPair(filters, 1, 1, u"客户电话"_qs, ComboBox4);
  addPair(filters, 1, 2, u"手机号码"_qs, ComboBox9);
  addPair(filters, 1, 3, u"联系地址"_qs, Edit3);
  addPair(filters, 1, 4, u"缴费卡号"_qs, Edit1);
  // Wraps rather than widening the window past a 1024 screen.
  auto* actions = new FlowLayout;
  actions->addWidgets({CheckBox3, CheckBox4, CheckBox9, Button5, Label5, Button15, Button26, Button24, Button25});
  // Row 2 spans all ten grid columns of the five label/field pairs.
  filters->addLayout(actions, 2, 0, 1, 10);

  GroupBox4 = named(new QGroupBox(u"重复地址提示，请及时处理，防止收费数据混乱"_qs, TabSheet1), "GroupBox4");
  Memo2 = named(new QPlainTextEdit(GroupBox4), "Memo2");
  Memo2->setReadOnly(true);
  Memo2->setMaximumHeight(80);
  (new QVBoxLayout(GroupBox4))->addWidget(Memo2);
  // Stays hidden until showDuplicateAddresses finds at least one duplicate.
  GroupBox4->hide();
  GroupBox3 = named(new QGroupBox(u"导入提示"_qs, TabSheet1), "GroupBox3");
  Memo1 = named(new QPlainTextEdit(GroupBox3), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setMaximumHeight(80);
  Button8 = named(new QPushButton(u"关闭"_qs, GroupBox3), "Button8");
  auto* importLayout = new QHBoxLayout(GroupBox3);
  importLayout->addWidget(Memo1, 1);
  importLayout->addWidget(Button8);
  // The import notice starts hidden. Button8 hides it, and prepareToShow hides it again on every
  // show.
  GroupBox3->hide();

  DBGrid1 = named(new DataGrid(TabSheet1), "DBGrid1");
  // Extended selection lets the batch delete act on several rows at once, through selectedRowsOf.
  DBGrid1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  applyListColumns(DBGrid1, currentListColumns());
  DBGrid1->setFooterColor(Qt::yellow);
  DBGrid1->setColumnSortable(u"手工编码"_qs, false);  // the card-number title does not sort
  // A custom context menu policy makes the view emit customContextMenuRequested, which
  // wireHandlers uses to open PopupMenu1.
  DBGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = named(new QMenu(this), "PopupMenu1");
  N3 = named(PopupMenu1->addAction(u"修改资料"_qs), "N3");
  N1 = named(PopupMenu1->addAction(u"地址变更"_qs), "N1");
  N2 = named(PopupMenu1->addAction(u"面积变更"_qs), "N2");
  EXCEL1 = named(PopupMenu1->addAction(u"用EXCEL导入优惠和减免数据"_qs), "EXCEL1");

  Panel1 = named(new QWidget(TabSheet1), "Panel1");
  Button1 = named(new QPushButton(u"新建"_qs, Panel1), "Button1");
  Button4 = named(new QPushButton(u"删除"_qs, Panel1), "Button4");
  Button2 = named(new QPushButton(u"修改"_qs, Panel1), "Button2");
  Button6 = named(new QPushButton(u"excel文件成批导入"_qs, Panel1), "Button6");
  Button9 = named(new QPushButton(u"导出至excel文件"_qs, Panel1), "Button9");
  Button7 = named(new QPushButton(u"清空"_qs, Panel1), "Button7");
  CheckBox2 = named(new QCheckBox(u"联系地址由小区+楼号+房间号自动生成"_qs, Panel1), "CheckBox2");
  CheckBox7 = named(new QCheckBox(u"联系地址由小区+楼号+单元号+房间号自动生成"_qs, Panel1), "CheckBox7");
  CheckBox8 = named(new QCheckBox(u"联系地址由小区+楼号+单元+楼层+房间号自动生成"_qs, Panel1), "CheckBox8");
  CheckBox11 = named(new QCheckBox(u"自动增加单元、楼层字样"_qs, Panel1), "CheckBox11");
  CheckBox10 = named(new QCheckBox(u"导入的热费金额自动计算"_qs, Panel1), "CheckBox10");
  // The imported heat fee is calculated automatically unless the box is cleared.
  CheckBox10->setChecked(true);
  Button3 = named(new QPushButton(u"退出"_qs, Panel1), "Button3");
  auto* bar = new QGridLayout(Panel1);
  bar->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  // The six buttons take columns 0–5, so at ends at 6. Column 6 stretches, Exit sits at column 7,
  // and the options row spans at + 2 = 8 columns.
  for (QPushButton* b : {Button1, Button2, Button4, Button6, Button9, Button7}) bar->addWidget(b, 0, at++);
  bar->setColumnStretch(at, 1);
  bar->addWidget(Button3, 0, at + 1);
  auto* options = new FlowLayout;
  options->addWidgets({CheckBox2, CheckBox7, CheckBox8, CheckBox11, CheckBox10});
  bar->addLayout(options, 1, 0, 1, at + 2);

  auto* page = new QVBoxLayout(TabSheet1);
  page->addWidget(GroupBox1);
  page->addWidget(GroupBox4);
  page->addWidget(GroupBox3);
  page->addWidget(DBGrid1, 1);
  page->addWidget(Panel1);
  return TabSheet1;
}

// Mirrors the current page with a year check box and a fixed year list in front. It has no
// card-number or new-account filter and no end-of-year buttons.
QWidget* Tkehu_list::buildHistoryPage() {
  TabSheet2 = named(new QWidget(this), "TabSheet2");
  GroupBox2 = named(new QGroupBox(u"年度条件"_qs, TabSheet2), "GroupBox2");
  CheckBox1 = named(new QCheckBox(u"历史年度"_qs, GroupBox2), "CheckBox1");
  // Not editable: only years that fillChoices lists can be chosen.
  ComboBox8 = named(new QComboBox(GroupBox2), "ComboBox8");
  ComboBox11 = editableCombo(GroupBox2, "ComboBox11");
  ComboBox12 = editableCombo(GroupBox2, "ComboBox12");
  ComboBox15 = editableCombo(GroupBox2, "ComboBox15");
  ComboBox13 = editableCombo(GroupBox2, "ComboBox13");
  ComboBox14 = editableCombo(GroupBox2, "ComboBox14");
  ComboBox10 = editableCombo(GroupBox2, "ComboBox10");
  ComboBox17 = editableCombo(GroupBox2, "ComboBox17");
  ComboBox16 = editableCombo(GroupBox2, "ComboBox16");
  refill(ComboBox16, historyStatusItems(), false);
  Edit13 = named(new QLineEdit(GroupBox2), "Edit13");
  CheckBox5 = named(new QCheckBox(u"优惠"_qs, GroupBox2), "CheckBox5");
  CheckBox6 = named(new QCheckBox(u"减免"_qs, GroupBox2), "CheckBox6");
  Button10 = named(new QPushButton(u"查询"_qs, GroupBox2), "Button10");
  Label18 = named(new QLabel(u"查询结果：共有0条数据符合条件"_qs, GroupBox2), "Label18");
  Button18 = named(new QPushButton(u"面积变更"_qs, GroupBox2), "Button18");
  Button23 = named(new QPushButton(u"符合条件成批删除"_qs, GroupBox2), "Button23");

  auto* filters = new QGridLayout(GroupBox2);
  filters->addWidget(CheckBox1, 0, 0);
  filters->addWidget(ComboBox8, 0, 1);
  // Pair column 1 places the station label in grid column 2 and ComboBox11 in column 3. Column 1
  // stays free for ComboBox8, which is why the pairs start at column 1 here.
  addPair(filters, 0, 1, u"供 热 站"_qs, ComboBox11);
  addPair(filters, 0, 2, u"小区名称"_qs, ComboBox12);
  addPair(filters, 0, 3, u"楼    号"_qs, ComboBox15);
  addPair(filters, 0, 4, u"客户状态"_qs, ComboBox16);
  addPair(filters, 1, 0, u"客户姓名"_qs, ComboBox13);
  addPair(filters, 1, 1, u"客户电话"_qs, ComboBox14);
  addPair(filters, 1, 2, u"手机号码"_qs, ComboBox10);
  addPair(filters, 1, 3, u"客户类型"_qs, ComboBox17);
  addPair(filters, 1, 4, u"联系地址"_qs, Edit13);
  auto* actions = new FlowLayout;
  actions->addWidgets({CheckBox5, CheckBox6, Button10, Label18, Button18, Button23});
  filters->addLayout(actions, 2, 0, 1, 10);

  DBGridEh1 = named(new DataGrid(TabSheet2), "DBGridEh1");
  DBGridEh1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Uses the history column set, which includes the year column that the history edits, deletes
  // and area changes read.
  applyListColumns(DBGridEh1, historyListColumns());
  DBGridEh1->setFooterColor(Qt::yellow);

  Panel4 = named(new QWidget(TabSheet2), "Panel4");
  Button11 = named(new QPushButton(u"新建"_qs, Panel4), "Button11");
  Button14 = named(new QPushButton(u"删除"_qs, Panel4), "Button14");
  Button12 = named(new QPushButton(u"修改"_qs, Panel4), "Button12");
  Button19 = named(new QPushButton(u"excel文件成批导入必看"_qs, Panel4), "Button19");
  Button20 = named(new QPushButton(u"excel文件成批导入"_qs, Panel4), "Button20");
  Button21 = named(new QPushButton(u"导出至excel文件"_qs, Panel4), "Button21");
  Button13 = named(new QPushButton(u"退出"_qs, Panel4), "Button13");
  auto* bar = new QHBoxLayout(Panel4);
  bar->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* b : {Button11, Button12, Button14, Button19, Button20, Button21}) bar->addWidget(b);
  bar->addStretch();
  bar->addWidget(Button13);

  auto* page = new QVBoxLayout(TabSheet2);
  page->addWidget(GroupBox2);
  page->addWidget(DBGridEh1, 1);
  page->addWidget(Panel4);
  return TabSheet2;
}

// Holds a year box and one grid; the summary runs from Button27 or whenever this tab becomes
// current.
QWidget* Tkehu_list::buildSummaryPage() {
  TabSheet3 = named(new QWidget(this), "TabSheet3");
  GroupBox5 = named(new QGroupBox(u"查询"_qs, TabSheet3), "GroupBox5");
  ComboBox18 = named(new QComboBox(GroupBox5), "ComboBox18");
  Button27 = named(new QPushButton(u"查询"_qs, GroupBox5), "Button27");
  Button22 = named(new QPushButton(u"导出到EXCEL"_qs, GroupBox5), "Button22");
  auto* row = new QHBoxLayout(GroupBox5);
  row->addWidget(new QLabel(u"年度"_qs, GroupBox5));
  row->addWidget(ComboBox18);
  row->addWidget(Button27);
  row->addWidget(Button22);
  row->addStretch();

  DBGridEh2 = named(new DataGrid(TabSheet3), "DBGridEh2");
  applyListColumns(DBGridEh2, summaryListColumns());
  // A pale yellow footer tells the summary apart from the yellow footers of the two customer
  // grids.
  DBGridEh2->setFooterColor(QColor(255, 255, 128));
  // Rows that do not add up are sky blue; the property-fee columns light green.
  DBGridEh2->setCellBackground([this](int row, const QString& column) {
    // The mismatch check comes first, so a mismatched row is blue across all columns, including
    // the fee columns. Other cells get an invalid QColor, which means no colour is set. The table
    // is read at paint time, so the colours follow each new summary.
    if (regionSummaryMismatch(DBGridEh2->table(), row)) return kSkyBlue;
    if (column == u"应收物业费"_qs || column == u"已收物业费"_qs) return kLightGreen;
    return QColor();
  });

  auto* page = new QVBoxLayout(TabSheet3);
  page->addWidget(GroupBox5);
  page->addWidget(DBGridEh2, 1);
  return TabSheet3;
}

void Tkehu_list::wireHandlers() {
  // Connects a button's clicked signal to a no-argument slot of this dialog.
  auto click = [this](QPushButton* b, void (Tkehu_list::*slot)()) { connect(b, &QPushButton::clicked, this, slot); };
  // activated fires only on a user choice, not on programmatic changes. That is why fillChoices
  // calls ComboBox1Select itself.
  connect(ComboBox1, &QComboBox::activated, this, &Tkehu_list::ComboBox1Select);
  connect(ComboBox2, &QComboBox::activated, this, &Tkehu_list::ComboBox2Select);
  connect(ComboBox11, &QComboBox::activated, this, &Tkehu_list::ComboBox11Select);
  connect(ComboBox12, &QComboBox::activated, this, &Tkehu_list::ComboBox12Select);
  click(Button5, &Tkehu_list::Button5Click);
  click(Button10, &Tkehu_list::Button10Click);
  click(Button27, &Tkehu_list::Button27Click);
  click(Button1, &Tkehu_list::Button1Click);
  click(Button2, &Tkehu_list::Button2Click);
  click(Button11, &Tkehu_list::Button11Click);
  click(Button12, &Tkehu_list::Button12Click);
  click(Button4, &Tkehu_list::Button4Click);
  click(Button14, &Tkehu_list::Button14Click);
  click(Button9, &Tkehu_list::Button9Click);
  click(Button21, &Tkehu_list::Button21Click);
  click(Button22, &Tkehu_list::Button22Click);
  // Both Exit buttons go through reject and therefore through the done override, which clears
  // several filters.
  click(Button3, &Tkehu_list::reject);
  click(Button13, &Tkehu_list::reject);
  // Close hides the import notice directly, with no slot of this dialog.
  connect(Button8, &QPushButton::clicked, GroupBox3, &QWidget::hide);
  // Both area-change buttons share one handler, which tells the tabs apart by the grid passed in.
  connect(Button15, &QPushButton::clicked, this, [this] { areaChange(DBGrid1); });
  connect(Button18, &QPushButton::clicked, this, [this] { areaChange(DBGridEh1); });
  click(Button26, &Tkehu_list::Button26Click);
  click(Button24, &Tkehu_list::Button24Click);
  click(Button23, &Tkehu_list::Button23Click);
  click(Button25, &Tkehu_list::Button25Click);
  click(Button7, &Tkehu_list::Button7Click);
  click(Button6, &Tkehu_list::Button6Click);
  click(Button20, &Tkehu_list::Button20Click);
  click(Button19, &Tkehu_list::Button19Click);
  // A double-click only edits or chooses; it never deletes.
  connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &Tkehu_list::DBGrid1DblClick);
  connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, &Tkehu_list::DBGridEh1DblClick);

  // The view reports viewport coordinates, so the position is mapped to global coordinates before
  // the menu opens.
  connect(DBGrid1->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->view()->viewport()->mapToGlobal(at)); });
  // The pop-up follows the rights of the buttons it stands for.
  connect(N3, &QAction::triggered, this, [this] {
    if (Button2->isEnabled()) Button2Click();
  });
  connect(N2, &QAction::triggered, this, [this] {
    if (Button15->isEnabled()) areaChange(DBGrid1);
  });
  // N1 and EXCEL1 run directly, with no button state checked first.
  connect(N1, &QAction::triggered, this, &Tkehu_list::addressChange);
  connect(EXCEL1, &QAction::triggered, this, &Tkehu_list::EXCEL1Click);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    // Switching to the summary tab refreshes the summary for the year shown in ComboBox18.
    if (PageControl1->widget(index) == TabSheet3) Button27Click();
  });
}

// prepareToShow runs before the base showEvent, so the caption, rights and lists are set before
// the window first paints. The window is maximized on every show.
void Tkehu_list::showEvent(QShowEvent* event) {
  prepareToShow();
  setWindowState(windowState() | Qt::WindowMaximized);
  QDialog::showEvent(event);
}

void Tkehu_list::prepareToShow() {
  const Session& s = session();
  // Clears the earlier choice, so chosenAddress stays empty until a new double-click in a
  // selection mode.
  chosenRow_.clear();
  // Signals are blocked while the first tab is selected again, so leaving the summary tab on the
  // last visit does not fire the summary query.
  PageControl1->blockSignals(true);
  PageControl1->setCurrentWidget(TabSheet1);
  PageControl1->blockSignals(false);
  const bool hasYear = !s.dangqian_niandu.isEmpty();
  setWindowTitle(hasYear ? s.dangqian_niandu + u"年度客户资料"_qs : kNoYearCaption);
  // The end-of-year tools belong to the time between two charge years.
  for (QPushButton* b : {Button24, Button25, Button7}) b->setVisible(!hasYear);
  GroupBox3->hide();
  applyRights();
  // Each step has its own showErrors call and its result is ignored, so the duplicate check runs
  // whatever the choice filling reports.
  showErrors(this, [this] { fillChoices(); });
  showErrors(this, [this] { showDuplicateAddresses(); });
  // A fee column is hidden only when its session flag is exactly 否; any other value, including
  // empty, shows it.
  DBGrid1->setColumnVisible(u"应收撤网费"_qs, s.chewangfei != u"否"_qs);
  DBGrid1->setColumnVisible(u"应收占网费"_qs, s.zhanyongfei != u"否"_qs);
}

// Each entry enables one button when hasRight allows that right column and position. For example,
// {1, 7} decides Delete and Modify together. Buttons missing from the table keep their enabled
// state, and N3 and N2 follow Button2 and Button15 through their handlers.
void Tkehu_list::applyRights() {
  static const ButtonRight rights[] = {
      {1, 7, &Tkehu_list::Button4},   {1, 7, &Tkehu_list::Button2},  {1, 8, &Tkehu_list::Button14},
      {1, 8, &Tkehu_list::Button12},  {1, 9, &Tkehu_list::Button1},  {1, 9, &Tkehu_list::Button6},
      {1, 10, &Tkehu_list::Button11}, {1, 10, &Tkehu_list::Button20}, {1, 11, &Tkehu_list::Button23},
      {1, 11, &Tkehu_list::Button24}, {1, 11, &Tkehu_list::Button7},  {2, 3, &Tkehu_list::Button15},
      {2, 3, &Tkehu_list::Button18},
  };
  // An entry can be enabled yet hidden: Button24 and Button7 are also hidden by prepareToShow
  // while a current year exists.
  for (const ButtonRight& r : rights) (this->*r.button)->setEnabled(hasRight(session(), r.column, r.position));
}

// ComboBox8 lists only earlier years. ComboBox18 lists the earlier years and then the current year
// last. For example, with years A, B, C and current year C, ComboBox18 holds A, B, C. An earlier
// choice of B is restored; when the earlier choice is not in the list, C (the last entry) is
// chosen. With no years at all the index becomes -1.
void Tkehu_list::fillChoices() {
  const Session& s = session();
  // Read before the box is cleared, so the summary year survives a refill.
  const QString summaryYear = ComboBox18->currentText();
  QStringList earlier = chargeYears(db_);
  // removeAll also copes with the current year appearing more than once.
  earlier.removeAll(s.dangqian_niandu);
  ComboBox8->clear();
  ComboBox8->addItems(earlier);
  ComboBox18->clear();
  ComboBox18->addItems(earlier);
  if (!s.dangqian_niandu.isEmpty()) ComboBox18->addItem(s.dangqian_niandu);
  const int again = ComboBox18->findText(summaryYear);
  ComboBox18->setCurrentIndex(again >= 0 ? again : ComboBox18->count() - 1);

  const QStringList stations = stationNames(db_);
  refill(ComboBox1, stations, true);
  refill(ComboBox11, stations, true);
  // For a clerk limited to one region, the station is typed in after the refill (refill blanks the
  // text), its districts are loaded directly because activated would not fire, and the box is
  // locked.
  const bool scoped = scopedToOneRegion(s.quanxian);
  if (scoped) {
    ComboBox1->setEditText(s.quanxian);
    ComboBox1Select();
  }
  ComboBox1->setEnabled(!scoped);
  const QStringList types = typeNames(db_);
  refill(ComboBox7, types, true);
  refill(ComboBox17, types, true);
}

void Tkehu_list::showDuplicateAddresses() {
  // Duplicates are looked up only in network mode. Otherwise the empty list clears the memo and
  // hides the box.
  const QStringList addresses = session().isNetworkMode() ? duplicateAddresses(db_) : QStringList();
  Memo2->setPlainText(addresses.join(u'\n'));
  GroupBox4->setVisible(!addresses.isEmpty());
}

// On any close, accept or reject, the station, name, telephone and type filters and the address
// field are emptied. The other filters keep their values.
void Tkehu_list::done(int result) {
  for (QComboBox* c : {ComboBox1, ComboBox3, ComboBox4, ComboBox7}) c->setEditText(QString());
  Edit3->clear();
  QDialog::done(result);
}

void Tkehu_list::ComboBox1Select() {
  showErrors(this, [this] {
    // Loads the districts of the station text. The buildings are cleared because they belonged to
    // the previous district.
    refill(ComboBox2, districtNames(db_, ComboBox1->currentText()), false);
    ComboBox5->clear();
  });
}

void Tkehu_list::ComboBox2Select() {
  showErrors(this, [this] {
    // Buildings depend on both the station and the district text as they are now, typed or chosen.
    refill(ComboBox5, buildingNames(db_, ComboBox1->currentText(), ComboBox2->currentText()), false);
  });
}

void Tkehu_list::ComboBox11Select() {
  showErrors(this, [this] {
    // Same chain as ComboBox1Select, for the history filters.
    refill(ComboBox12, districtNames(db_, ComboBox11->currentText()), false);
    ComboBox15->clear();
  });
}

void Tkehu_list::ComboBox12Select() {
  showErrors(this, [this] {
    // Same as ComboBox2Select, using the history station and district.
    refill(ComboBox15, buildingNames(db_, ComboBox11->currentText(), ComboBox12->currentText()), false);
  });
}

// Takes a snapshot of the current-tab controls. currentText is used, so typed text counts as well
// as chosen items.
CustomerListFilter Tkehu_list::currentFilter() const {
  CustomerListFilter f;
  f.region = ComboBox1->currentText();
  f.district = ComboBox2->currentText();
  f.building = ComboBox5->currentText();
  f.name = ComboBox3->currentText();
  f.telephone = ComboBox4->currentText();
  f.mobile = ComboBox9->currentText();
  f.customerType = ComboBox7->currentText();
  f.address = Edit3->text();
  f.cardNumber = Edit1->text();
  f.discounted = CheckBox3->isChecked();
  f.reduced = CheckBox4->isChecked();
  f.newAccount = CheckBox9->isChecked();
  f.status = ComboBox6->currentText();
  return f;
}

HistoryListFilter Tkehu_list::historyFilter() const {
  HistoryListFilter f;
  // The year is taken from ComboBox8 whether or not CheckBox1 is ticked; byYear tells the search
  // whether to use it.
  f.byYear = CheckBox1->isChecked();
  f.year = ComboBox8->currentText();
  f.region = ComboBox11->currentText();
  f.district = ComboBox12->currentText();
  f.building = ComboBox15->currentText();
  f.name = ComboBox13->currentText();
  f.telephone = ComboBox14->currentText();
  f.mobile = ComboBox10->currentText();
  f.customerType = ComboBox17->currentText();
  f.address = Edit13->text();
  f.discounted = CheckBox5->isChecked();
  f.reduced = CheckBox6->isChecked();
  f.status = ComboBox16->currentText();
  return f;
}

void Tkehu_list::Button5Click() { showCurrent(currentFilter()); }

// The search is limited by the clerk's quanxian. On failure the grid and lastCurrentFilter_ keep
// their earlier values, so later refreshes repeat the last search that succeeded, not the controls
// as they are now.
void Tkehu_list::showCurrent(const CustomerListFilter& filter) {
  ResultTable rows;
  if (!showErrors(this, [&] { rows = searchCurrentCustomers(db_, filter, session().quanxian); })) return;
  lastCurrentFilter_ = filter;
  DBGrid1->setColumnVisible(kOwing, statusShowsOwingColumn(filter.status));
  DBGrid1->setData(std::move(rows));
  // The count comes from the grid after setData, so it matches the rows shown.
  Label5->setText(searchCountText(DBGrid1->rowCount()));
}

void Tkehu_list::Button10Click() { showHistory(historyFilter()); }

// Same as showCurrent for the archive, with no quanxian limit passed to the search.
void Tkehu_list::showHistory(const HistoryListFilter& filter) {
  ResultTable rows;
  if (!showErrors(this, [&] { rows = searchHistoryCustomers(db_, filter); })) return;
  lastHistoryFilter_ = filter;
  DBGridEh1->setColumnVisible(kOwing, statusShowsOwingColumn(filter.status));
  DBGridEh1->setData(std::move(rows));
  Label18->setText(searchCountText(DBGridEh1->rowCount()));
}

void Tkehu_list::Button27Click() {
  ResultTable rows;
  const QString year = ComboBox18->currentText();
  // The chosen year and the session's current year both go to regionSummary. On failure the
  // earlier summary stays on screen.
  if (showErrors(this, [&] { rows = regionSummary(db_, year, session().dangqian_niandu); }))
    DBGridEh2->setData(std::move(rows));
}

// Copies every column of the grid's current row into a map. With no current row (-1) the map is
// empty, and callers treat isEmpty as having no row.
QVariantMap Tkehu_list::currentRowOf(const DataGrid* grid) const {
  const int row = grid->currentRow();
  if (row < 0) return {};
  QVariantMap values;
  for (const QString& column : grid->table().columns) values.insert(column, grid->value(row, column));
  return values;
}

// The year is read again from the database, so a year changed elsewhere after login blocks new
// customers until the clerk logs in again.
void Tkehu_list::Button1Click() {
  QString yearNow;
  if (!showErrors(this, [&] { yearNow = readCurrentYear(db_); })) return;
  if (yearNow != session().dangqian_niandu) {
    Prompt::current().warning(this, u"当前收费年度已经改变，请重新登录软件"_qs);
    return;
  }
  Tkehu_add entry(db_, this);
  entry.openForNew();
  entry.exec();
  // After a save, the search runs with the controls as they are now, through Button5Click, not
  // with the saved filter.
  if (entry.savedAny()) Button5Click();
}

void Tkehu_list::Button2Click() {
  // An empty grid gets its own message before the current row is checked.
  if (DBGrid1->rowCount() == 0) {
    Prompt::current().warning(this, u"没有数据，无法修改"_qs);
    return;
  }
  const QVariantMap row = currentRowOf(DBGrid1);
  if (row.isEmpty()) return;
  Tkehu_add entry(db_, this);
  // The edit is keyed by the row's id column. If openForEdit fails, no window opens.
  if (!entry.openForEdit(row.value(u"id"_qs).toLongLong())) return;
  entry.exec();
  if (entry.savedAny()) Button5Click();
}

void Tkehu_list::Button11Click() {
  Tkehu_add_lishi entry(db_, this);
  entry.openForNew();
  // The history search runs again only when the entry window is accepted.
  if (entry.exec() == QDialog::Accepted) Button10Click();
}

void Tkehu_list::Button12Click() {
  const QVariantMap row = currentRowOf(DBGridEh1);
  if (row.isEmpty()) {
    Prompt::current().warning(this, u"没有数据，无法修改"_qs);
    return;
  }
  Tkehu_add_lishi entry(db_, this);
  // Archived rows are found by contact address and year, not by id.
  if (!entry.openForEdit(row.value(u"联系地址"_qs).toString(), row.value(u"年度"_qs).toString())) return;
  entry.exec();
  // The search runs again when the window closes, saved or not.
  Button10Click();
}

// Confirmation is asked before checking for a row. A non-empty refusal from the engine is shown as
// a warning, and the list is searched again with the last saved filter in either case.
void Tkehu_list::Button4Click() {
  if (!Prompt::current().confirm(this, kDeleteQuestion)) return;
  const QVariantMap row = currentRowOf(DBGrid1);
  if (row.isEmpty()) {
    Prompt::current().warning(this, kEmptyList);
    return;
  }
  QString refusal;
  const QString address = row.value(u"联系地址"_qs).toString();
  // The current-year delete is keyed by the contact address and the session's current year.
  if (!showErrors(this, [&] { refusal = deleteCurrentCustomer(db_, address, session().dangqian_niandu, session()); }))
    return;
  if (!refusal.isEmpty()) Prompt::current().warning(this, refusal);
  showCurrent(lastCurrentFilter_);
}

void Tkehu_list::Button14Click() {
  if (!Prompt::current().confirm(this, kDeleteQuestion)) return;
  const QVariantMap row = currentRowOf(DBGridEh1);
  if (row.isEmpty()) {
    Prompt::current().warning(this, kEmptyList);
    return;
  }
  QString refusal;
  const QString address = row.value(u"联系地址"_qs).toString();
  const QString year = row.value(u"年度"_qs).toString();
  // The archived delete needs the row's own year, because one address can appear in several years.
  if (!showErrors(this, [&] { refusal = deleteHistoryCustomer(db_, address, year, session()); })) return;
  if (!refusal.isEmpty()) Prompt::current().warning(this, refusal);
  showHistory(lastHistoryFilter_);
}

// Builds one map per selected row, in the order the selection model reports them. The list is
// empty when nothing is selected.
QList<QVariantMap> Tkehu_list::selectedRowsOf(const DataGrid* grid) const {
  QList<QVariantMap> rows;
  for (const QModelIndex& index : grid->view()->selectionModel()->selectedRows()) {
    QVariantMap values;
    for (const QString& column : grid->table().columns) values.insert(column, grid->value(index.row(), column));
    rows.append(values);
  }
  return rows;
}

// Shows the refusal only when the tool did not finish, and returns the same done() value so
// callers refresh only on success.
bool Tkehu_list::batchDone(const BatchResult& result) {
  if (!result.done()) Prompt::current().warning(this, result.refusal);
  return result.done();
}

void Tkehu_list::Button24Click() {
  if (!Prompt::current().confirm(this, kDeleteQuestion)) return;
  QStringList addresses;
  // Only the selected rows' addresses are sent; an empty selection sends an empty list.
  for (const QVariantMap& row : selectedRowsOf(DBGrid1)) addresses.append(row.value(u"联系地址"_qs).toString());
  BatchResult result;
  if (!showErrors(this, [&] {
        // The busy note lives inside the lambda, so it closes when the engine call returns or
        // fails.
        BusyNote busy(this, u"正在删除，请稍候……"_qs);
        result = deleteChosenCustomers(db_, addresses, session());
      }))
    return;
  if (batchDone(result)) showCurrent(lastCurrentFilter_);
}

void Tkehu_list::Button23Click() {
  if (!Prompt::current().confirm(this, kDeleteQuestion)) return;
  QList<ArchivedRowKey> keys;
  for (const QVariantMap& row : selectedRowsOf(DBGridEh1))
    keys.append({row.value(u"联系地址"_qs).toString(), row.value(u"年度"_qs).toString()});
  BatchResult result;
  if (!showErrors(this, [&] {
        BusyNote busy(this, u"正在删除，请稍候……"_qs);
        result = deleteChosenArchivedRows(db_, keys, session());
      }))
    return;
  if (batchDone(result)) showHistory(lastHistoryFilter_);
}

// Runs at once, with no confirmation.
void Tkehu_list::Button25Click() {
  BatchResult result;
  if (!showErrors(this, [&] {
        BusyNote busy(this, u"正在处理，请稍候……"_qs);
        result = reactivateStoppedCustomers(db_, session());
      }))
    return;
  // The list shows the customers as they are now.
  if (batchDone(result)) showCurrent(lastCurrentFilter_);
}

void Tkehu_list::Button7Click() {
  // A confirmation of its own, because this removes every customer rather than the chosen ones.
  if (!Prompt::current().confirm(this, u"确实删除全部客户吗？"_qs)) return;
  BatchResult result;
  if (!showErrors(this, [&] {
        BusyNote busy(this, u"正在删除，请稍候……"_qs);
        result = clearAllCustomers(db_, session());
      }))
    return;
  if (batchDone(result)) showCurrent(lastCurrentFilter_);
}

void Tkehu_list::Button9Click() { exportGrid(DBGrid1, CustomerListExport::Current); }
void Tkehu_list::Button21Click() { exportGrid(DBGridEh1, CustomerListExport::History); }
void Tkehu_list::Button22Click() { exportGrid(DBGridEh2, CustomerListExport::Summary); }

void Tkehu_list::Button26Click() {
  // Printout templates come from dataFolder_ when it is set, and otherwise from the folder
  // resolved from the command-line arguments. The window caption becomes the printout title.
  const QString folder =
      dataFolder_.isEmpty() ? DataFolder::resolve(QCoreApplication::arguments()).path() : dataFolder_;
  printCustomerList(this, folder, *DBGrid1, windowTitle());
}

// The grid's row count sets the progress range. The writer's callback updates the bar and returns
// false once Cancel is pressed, which stops the write. The window-modal dialog appears only after
// 500 ms, so short exports show none. rows refers to the grid's table, which stays unchanged while
// the modal export runs.
void Tkehu_list::exportGrid(const DataGrid* grid, CustomerListExport kind) {
  if (grid->rowCount() == 0) {
    Prompt::current().warning(this, kEmptyList);
    return;
  }
  const ResultTable& rows = grid->table();
  exportWorkbookCancellable(this, customerListExportName(kind), [&](const QString& path) {
    QProgressDialog progress(u"正在导出，请稍候……"_qs, u"取消"_qs, 0, rows.rowCount(), this);
    progress.setObjectName(u"ExportProgress"_qs);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    return writeCustomerListWorkbook(path, rows, kind, [&progress](qint64 written, qint64) {
      progress.setValue(int(written));
      return !progress.wasCanceled();
    });
  });
}

void Tkehu_list::areaChange(const DataGrid* grid) {
  const QVariantMap row = currentRowOf(grid);
  if (row.isEmpty()) return;
  // The area change for the current tab uses the session year; for the history tab it uses the
  // row's own year.
  const bool current = grid == DBGrid1;
  const QString year = current ? session().dangqian_niandu : row.value(u"年度"_qs).toString();
  TFmianji_biangeng change(db_, this);
  // The area column holds a raw integer that Money::fromRaw turns back into an amount.
  change.setCustomer(row.value(u"客户姓名"_qs).toString(), row.value(u"联系地址"_qs).toString(),
                     Money::fromRaw(row.value(u"供热面积"_qs).toLongLong()), current ? u"当前"_qs : u"历史"_qs, year);
  // A changed row in the current year refreshes the current list; any other year refreshes the
  // history list. Both use their saved filters, and the connection ends when the stack dialog is
  // destroyed.
  connect(&change, &TFmianji_biangeng::customerRowChanged, this, [this](const QString& changedYear) {
    if (changedYear == session().dangqian_niandu)
      showCurrent(lastCurrentFilter_);
    else
      showHistory(lastHistoryFilter_);
  });
  change.exec();
}

void Tkehu_list::addressChange() {
  const QVariantMap row = currentRowOf(DBGrid1);
  if (row.isEmpty()) return;
  const QString address = row.value(u"联系地址"_qs).toString();
  TFdizhi_biangeng change(db_, this);
  // The old and new address both start as the row's address, and the clerk edits the new one.
  change.setAddresses(address, address);
  // The change window's signal is passed on as this dialog's own addressChanged signal.
  connect(&change, &TFdizhi_biangeng::addressChanged, this, &Tkehu_list::addressChanged);
  change.exec();
  // The search runs again with the controls as they are now, whether or not anything changed.
  Button5Click();
}

void Tkehu_list::DBGrid1DblClick() {
  const QVariantMap row = currentRowOf(DBGrid1);
  if (row.isEmpty()) return;
  // With no selection mode, a double-click edits the row if Modify is enabled.
  if (selectionMode_.isEmpty()) {
    if (Button2->isEnabled()) Button2Click();
    return;
  }
  // Only 交费, 预收 and 地址变更 choose a customer; any other non-empty mode ignores the double-click.
  if (selectionMode_ != u"交费"_qs && selectionMode_ != u"预收"_qs && selectionMode_ != u"地址变更"_qs) return;
  // Stored before the emit, so receivers that call chosenAddress or chosenRow see this row. accept
  // then runs the done override.
  chosenRow_ = row;
  Q_EMIT customerChosen(chosenAddress(), chosenRow_);
  accept();
}

void Tkehu_list::DBGridEh1DblClick() {
  // Follows the rights of Modify for the history tab.
  if (Button12->isEnabled()) Button12Click();
}

void Tkehu_list::EXCEL1Click() {
  // The discount import runs as a modal dialog of its own.
  TFyouhui_daoru import(db_, this);
  import.exec();
}

}  // namespace hc
