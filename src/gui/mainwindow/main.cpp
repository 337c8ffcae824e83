/*
 * Builds the main window of the charging program and routes every menu entry and tool button to
 * its action. Menus and tool buttons come from the entry tables and are found again by object
 * name; wireEntries maps each name to a lambda in entryActions_, and runEntry runs it or reports
 * that the entry is not open yet. The left side holds the area tree, the search panel and the
 * per-type summary grid; the right side shows the households either as an icon list over
 * HouseholdListModel with a detail box, or as a data grid. The constructor builds in a fixed order
 * because later steps look up what earlier ones made.
 */
#include "gui/mainwindow/main.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/access/operators.h"
#include "engine/access/session_operator.h"
#include "engine/access/rights.h"
#include "engine/admin/data_backup.h"
#include "engine/admin/manual.h"
#include "engine/admin/owing_flags.h"
#include "engine/admin/server_backup.h"
#include "engine/charging/late_fees.h"
#include "engine/core/data_module.h"
#include "engine/core/program_version.h"
#include "engine/core/session.h"
#include "gui/access/apply_rights.h"
#include "gui/admin/about.h"
#include "gui/admin/oem.h"
#include "gui/admin/shipin_jiaocheng.h"
#include "gui/admin/shujv_chuli.h"
#include "gui/admin/xitong_shezhi.h"
#include "gui/access/caozuoyuan_list.h"
#include "gui/access/xiugai_mima.h"
#include "gui/arrears/jiezhi_chakan.h"
#include "gui/arrears/lishi_qianfei.h"
#include "gui/core/lifecycle.h"
#include "gui/charging/chengpi_zhinajin.h"
#include "gui/customerlist/biangeng_chaxun.h"
#include "gui/customerlist/xinkaihu_chaxun.h"
#include "gui/charging/weijiaofei_chengpi_zhuantinggong.h"
#include "gui/charging/wuyefei_shengcheng.h"
#include "gui/core/yunxing_rizhi.h"
#include "gui/charging/shoufei.h"
#include "gui/customerlist/open_customer_list.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/customers/dizhi_biangeng.h"
#include "gui/customers/shuxing_biangeng.h"
#include "gui/discounts/youhui_shezhi.h"
#include "gui/imports/qianfei_daoru.h"
#include "gui/imports/qinglan_huiyan_daoru.h"
#include "gui/prepay/yushou_shengyu_chaxun.h"
#include "gui/ledger/shoufei_mingxi.h"
#include "gui/mainwindow/household_icons.h"
#include "gui/mainwindow/household_list_model.h"
#include "gui/mainwindow/main_menu.h"
#include "gui/mainwindow/start_checklist_panel.h"
#include "gui/masterdata/kehu_leixing.h"
#include "gui/masterdata/qvyu_shezhi.h"
#include "gui/summaries/shoufei_huizong.h"
#include "gui/summaries/shoufei_huizong_ri.h"
#include "gui/widgets/busy_work.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"
#include "gui/years/dangqian_niandu.h"
#include "gui/years/jiuniandu.h"
#include "gui/years/shanchu_niandu.h"
#include "gui/sms/duanxin_fasong_xiangxi.h"
#include "gui/widgets/screen_fit.h"
#include "engine/sms/sms_account.h"

namespace hc {
namespace {

// Built once at start-up and appended to every window title.
const QString kVersionLabel = programVersion();

// Values can be selected with the mouse so the clerk can copy them.
QLabel* valueLabel(QWidget* parent, const char* name) {
  auto* label = named(new QLabel(parent), name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A panel that acts like a button: clicking it refreshes the tree.
class ClickablePanel : public QWidget {
 public:
  using QWidget::QWidget;
  // When empty, a click on the panel does nothing.
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onClick) onClick();
  }
};

}  // namespace

TFmain::TFmain(DataModule& dm, QWidget* parent) : QMainWindow(parent), dm_(dm) {
  setObjectName(u"TFmain"_qs);
  // The clerk's whole screen; restored, it still fits the smallest supported one (1024 × 768).
  fitToScreen(this, {960, 640});
  setWindowState(Qt::WindowMaximized);
  // Made before buildRightSide, which sets this model on ListView1.
  households_ = new HouseholdListModel(this);
  // Menus and tool buttons must exist before wireEntries, which finds them by object name.
  buildMenus();
  buildToolBar();

  auto* splitter = new QSplitter(this);
  splitter->addWidget(buildLeftSide());
  splitter->addWidget(buildRightSide());
  // Extra width goes to the customer side; the initial split is 300 to 900.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({300, 900});

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  startChecklist_ = new StartChecklistPanel(dm_.main(), *this);
  layout->addWidget(startChecklist_);
  layout->addWidget(splitter, 1);
  // Clicking the bottom panel, which holds Label20, rebuilds the area tree.
  auto* panel2 = named(new ClickablePanel(central), "Panel2");
  panel2->onClick = [this] { rebuildTree(); };
  auto* panelLayout = new QHBoxLayout(panel2);
  panelLayout->setContentsMargins(6, 2, 6, 2);
  Label20 = named(new QLabel(panel2), "Label20");
  panelLayout->addWidget(Label20);
  layout->addWidget(panel2);
  setCentralWidget(central);

  sb1 = named(new QStatusBar(this), "sb1");
  sb1Panel1 = named(new QLabel(sb1), "sb1Panel1");
  sb1->addWidget(sb1Panel1, 1);
  sb1->addWidget(named(new QLabel(sb1), "sb1Panel2"), 1);
  setStatusBar(sb1);

  // Runs after the menus and toolbar exist, since it connects them by name.
  wireEntries();
  wireKeyboard();
  // Needs the legend labels made in buildToolBar.
  applyIconMode();
  updateCaption();
}

void TFmain::buildMenus() {
  // Each header scans the whole entry table and takes the entries naming it, so entries keep their
  // table order within a menu.
  for (const MenuHeader& h : mainMenuHeaders()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf16(h.caption));
    menu->setObjectName(QString::fromLatin1(h.name));
    for (const MenuEntry& e : mainMenuEntries()) {
      if (qstrcmp(e.header, h.name) != 0) continue;
      menu->addAction(named(new QAction(QString::fromUtf16(e.caption), this), e.name));
    }
  }
}

void TFmain::buildToolBar() {
  QToolBar* bar = named(addToolBar(u"工具栏"_qs), "CoolBar1");
  bar->setMovable(false);
  for (const MenuEntry& e : toolButtons()) {
    auto* button = named(new QToolButton(bar), e.name);
    button->setText(QString::fromUtf16(e.caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
  }
  bar->addSeparator();
  // Returns the picture label; its pixmap is set later by applyIconMode, so it follows the icon
  // mode.
  auto legend = [&](const char* name, const QString& caption) {
    auto* picture = named(new QLabel(bar), name);
    bar->addWidget(picture);
    bar->addWidget(new QLabel(caption + u"  "_qs, bar));
    return picture;
  };
  Imageqf = legend("Imageqf", u"欠费"_qs);
  Imagebq = legend("Imagebq", u"不欠费"_qs);
  Imagetg = legend("Imagetg", u"停供"_qs);
  bar->addSeparator();
  auto radio = [&](const char* name, const QString& caption) {
    auto* button = named(new QRadioButton(caption, bar), name);
    bar->addWidget(button);
    return button;
  };
  rbqianfei = radio("rbqianfei", u"欠费"_qs);
  rbyijiao = radio("rbyijiao", u"已缴"_qs);
  rbzhanwang = radio("rbzhanwang", u"占用"_qs);
  rbtingyong = radio("rbtingyong", u"停供"_qs);
  rbchewang = radio("rbchewang", u"撤网"_qs);
  rbweilianwang = radio("rbweilianwang", u"未联网"_qs);
  rbweiqianxieyi = radio("rbweiqianxieyi", u"未签协议"_qs);
  rball = radio("rball", u"全部"_qs);
  // The 全部 filter is the one chosen at start.
  rball->setChecked(true);
}

QWidget* TFmain::buildLeftSide() {
  auto* side = new QWidget(this);
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* areas = named(new QGroupBox(u"区域"_qs, side), "GroupBox2");
  auto* areasLayout = new QVBoxLayout(areas);
  TreeView1 = named(new QTreeWidget(areas), "TreeView1");
  TreeView1->setHeaderHidden(true);
  // Right-clicking the tree shows the actions added to it, here 刷新树状图.
  TreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* refresh = named(new QAction(u"刷新树状图"_qs, TreeView1), "N20");
  TreeView1->addAction(refresh);
  connect(refresh, &QAction::triggered, this, &TFmain::rebuildTree);
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { loadSelectedNode(); });
  areasLayout->addWidget(TreeView1, 1);
  areasLayout->addWidget(buildSearchPanel());
  // The area group takes three parts of the height, the type summary one.
  layout->addWidget(areas, 3);

  auto* types = named(new QGroupBox(u"本区域客户类型汇总"_qs, side), "GroupBox5");
  auto* typesLayout = new QVBoxLayout(types);
  DBGridEh3 = named(new DataGrid(types), "DBGridEh3");
  DBGridEh3->setColumnKind(u"总户数"_qs, ColumnKind::Integer);
  DBGridEh3->setColumnKind(u"总面积"_qs, ColumnKind::Money);
  // The footer shows the sums of household count and area.
  DBGridEh3->setFooterSumColumns({u"总户数"_qs, u"总面积"_qs});
  typesLayout->addWidget(DBGridEh3);
  layout->addWidget(types, 1);
  return side;
}

QWidget* TFmain::buildSearchPanel() {
  auto* panel = named(new QWidget(this), "Panel1");
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 4, 0, 0);
  int row = 0;
  // Caption in column 0, field in column 1, optional 精确 box in column 2; each call moves down one
  // row.
  auto line = [&](const QString& caption, QWidget* field, QCheckBox* exact) {
    grid->addWidget(new QLabel(caption, panel), row, 0);
    grid->addWidget(field, row, 1);
    if (exact) grid->addWidget(exact, row, 2);
    ++row;
  };
  auto exactBox = [&](const char* name) { return named(new QCheckBox(u"精确"_qs, panel), name); };
  ComboBox1 = named(new QComboBox(panel), "ComboBox1");
  Edit1 = named(new QLineEdit(panel), "Edit1");
  CheckBox1 = exactBox("CheckBox1");
  Edit2 = named(new QLineEdit(panel), "Edit2");
  CheckBox2 = exactBox("CheckBox2");
  ComboBox2 = named(new QComboBox(panel), "ComboBox2");
  // Must be editable before lineEdit() is used below, or the combo has no line edit.
  ComboBox2->setEditable(true);
  Edit3 = named(new QLineEdit(panel), "Edit3");
  Edit4 = named(new QLineEdit(panel), "Edit4");
  CheckBox4 = exactBox("CheckBox4");
  Edit5 = named(new QLineEdit(panel), "Edit5");
  CheckBox5 = exactBox("CheckBox5");
  Edit6 = named(new QLineEdit(panel), "Edit6");
  CheckBox6 = exactBox("CheckBox6");
  Edit7 = named(new QLineEdit(panel), "Edit7");
  CheckBox7 = exactBox("CheckBox7");
  Button1 = named(new QPushButton(u"查找"_qs, panel), "Button1");
  line(u"欠费年度"_qs, ComboBox1, nullptr);
  line(u"客户姓名"_qs, Edit1, CheckBox1);
  line(u"房 间 号"_qs, Edit2, CheckBox2);
  line(u"小区名称"_qs, ComboBox2, nullptr);
  line(u"缴费卡号"_qs, Edit3, nullptr);
  line(u"手机号码"_qs, Edit4, CheckBox4);
  line(u"身份证号"_qs, Edit5, CheckBox5);
  line(u"楼    号"_qs, Edit6, CheckBox6);
  line(u"单 元 号"_qs, Edit7, CheckBox7);
  // The find button spans the field and 精确 columns.
  grid->addWidget(Button1, row, 1, 1, 2);

  connect(Button1, &QPushButton::clicked, this, &TFmain::search);
  // Enter in these fields starts the search; in the fields of the next line, Enter only moves on
  // to the next field.
  for (QLineEdit* e : {Edit1, Edit3, Edit4, Edit5}) connect(e, &QLineEdit::returnPressed, this, &TFmain::search);
  for (QLineEdit* e : {Edit2, Edit6, Edit7, ComboBox2->lineEdit()})
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  return panel;
}

QGroupBox* TFmain::buildDetailGroup() {
  auto* group = named(new QGroupBox(u"该客户详细信息"_qs, this), "GroupBox4");
  auto* form = new QFormLayout(group);
  Label5 = valueLabel(group, "Label5");
  Label10 = valueLabel(group, "Label10");
  Label12 = valueLabel(group, "Label12");
  Label14 = valueLabel(group, "Label14");
  Label15 = valueLabel(group, "Label15");
  Label16 = valueLabel(group, "Label16");
  Label17 = valueLabel(group, "Label17");
  Label18 = valueLabel(group, "Label18");
  Label19 = valueLabel(group, "Label19");
  form->addRow(u"客户类型："_qs, Label5);
  form->addRow(u"供热区域："_qs, Label10);
  form->addRow(u"客户姓名："_qs, Label12);
  form->addRow(u"电    话："_qs, Label14);
  form->addRow(u"地    址："_qs, Label15);
  // Each value beside its own caption: area beside 供热面积, standard beside 热费标准.
  form->addRow(u"供热面积："_qs, Label17);
  form->addRow(u"热费标准："_qs, Label16);
  form->addRow(u"热费金额："_qs, Label18);
  form->addRow(u"当前状态："_qs, Label19);
  return group;
}

QWidget* TFmain::buildRightSide() {
  auto* group = named(new QGroupBox(u"客户"_qs, this), "GroupBox3");
  auto* layout = new QVBoxLayout(group);
  PageControl1 = named(new QTabWidget(group), "PageControl1");

  auto* iconPage = named(new QWidget(PageControl1), "TabSheet1");
  auto* iconLayout = new QHBoxLayout(iconPage);
  ListView1 = named(new QListView(iconPage), "ListView1");
  // Static icon layout with uniform item sizes, laid out in batches of 500, so a node with very
  // many households does not stall the view.
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setMovement(QListView::Static);
  ListView1->setUniformItemSizes(true);
  ListView1->setLayoutMode(QListView::Batched);
  ListView1->setBatchSize(500);
  ListView1->setIconSize(QSize(48, 48));
  // A 96×84 cell leaves room under the 48×48 picture for a wrapped name.
  ListView1->setGridSize(QSize(96, 84));
  ListView1->setWordWrap(true);
  ListView1->setModel(households_);
  // selectionModel() exists only after setModel, so this connection must follow it.
  connect(ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showDetail(); });
  // A double-click opens the household keyed by its address.
  connect(ListView1, &QListView::doubleClicked, this, [this] { openHousehold(selectedAddress()); });
  iconLayout->addWidget(ListView1, 1);
  auto* detail = buildDetailGroup();
  detail->setFixedWidth(260);
  iconLayout->addWidget(detail);
  PageControl1->addTab(iconPage, u"图标显示"_qs);

  auto* gridPage = named(new QWidget(PageControl1), "TabSheet2");
  auto* gridLayout = new QVBoxLayout(gridPage);
  DBGridEh1 = named(new DataGrid(gridPage), "DBGridEh1");
  DBGridEh1->setVisibleColumns({u"Id"_qs, u"客户类型"_qs, u"客户地区"_qs, u"客户姓名"_qs, u"联系电话"_qs,
                                u"联系地址"_qs, u"备用1"_qs, u"供热面积"_qs, u"供热标准"_qs, u"热费金额"_qs,
                                u"是否欠费"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"单元"_qs, u"房间号"_qs});
  DBGridEh1->setFooterSumColumns({u"供热面积"_qs, u"热费金额"_qs});
  // The Id and 备用1 columns are shown under the titles 自动编号 and 备注.
  DBGridEh1->setColumnTitle(u"Id"_qs, u"自动编号"_qs);
  DBGridEh1->setColumnTitle(u"备用1"_qs, u"备注"_qs);
  connect(DBGridEh1, &DataGrid::rowDoubleClicked, this,
          [this](int row) { openHousehold(DBGridEh1->value(row, u"联系地址"_qs).toString()); });
  gridLayout->addWidget(DBGridEh1);
  PageControl1->addTab(gridPage, u"列表显示"_qs);
  layout->addWidget(PageControl1);
  return group;
}

void TFmain::notYetOpen() { Prompt::current().information(this, u"此功能尚未开放"_qs); }

void TFmain::setEntryAction(const QString& name, std::function<void()> action) {
  entryActions_.insert(name, std::move(action));
}

// A name with no registered action shows 此功能尚未开放 instead of doing nothing.
void TFmain::runEntry(const QString& name) {
  auto it = entryActions_.find(name);
  if (it == entryActions_.end()) {
    notYetOpen();
    return;
  }
  (*it)();
}

void TFmain::wireEntries() {
  // Most entries open their dialog on the stack and run it modally with exec.
  setEntryAction(u"N44"_qs, [this] { TFyunxing_rizhi(dm_.main(), this).exec(); });
  setEntryAction(u"N38"_qs, [this] {
    TFdizhi_biangeng window(dm_.main(), this);
    // Moves made in the dialog are followed by this window while it runs.
    connect(&window, &TFdizhi_biangeng::addressChanged, this, &TFmain::followAddressChange);
    window.exec();
  });
  setEntryAction(u"SpeedButton1"_qs, [this] { reconnectServer(this, dm_); });
  setEntryAction(u"N23"_qs, [this] { Txiugai_mima(dm_.main(), this).exec(); });
  setEntryAction(u"N18"_qs, [this] {
    Tcaozuoyuan_list(dm_.main(), this).exec();
    // Rights may have changed for the signed-in operator, so they are reloaded and applied;
    // failures are shown by showErrors.
    showErrors(this, [this] { reloadRights(); });
  });
  // One action shared by the menu entry N5 and the tool button SpeedButton4.
  auto areas = [this] {
    Tqvyu_shezhi window(dm_.main(), this);
    connect(&window, &Tqvyu_shezhi::areasChanged, this, [this] {
      // The operator's station scope is read again with the stations.
      showErrors(this, [this] { reloadRights(); });
      rebuildTree();
      refreshDistrictChoices();
    });
    window.exec();
  };
  setEntryAction(u"N5"_qs, areas);
  setEntryAction(u"SpeedButton4"_qs, areas);
  setEntryAction(u"N31"_qs, [this] { TFkehu_leixing(dm_.main(), this).exec(); });
  // Each entry captures its own table row by value, so every lambda keeps its own status.
  for (const CustomerListEntry& e : customerListEntries())
    setEntryAction(e.name, [this, e] {
      // Its popup entry "地址变更" moves customers this window may list.
      connect(&customerListOf(this, dm_.main()), &Tkehu_list::addressChanged, this, &TFmain::followAddressChange,
              Qt::UniqueConnection);
      showCustomerList(this, dm_.main(), e.status);
    });
  setEntryAction(u"N7"_qs, [this] { charge(); });
  setEntryAction(u"SpeedButton2"_qs, [this] { charge(); });
  setEntryAction(u"N24"_qs, [this] { backup(); });
  // false here; backup passes true when the program is not in network mode.
  setEntryAction(u"N25"_qs, [this] { openDataManagement(false); });
  setEntryAction(u"N21"_qs, [this] { openDataInitialisation(); });
  setEntryAction(u"N28"_qs, [this] { openManual(); });
  setEntryAction(u"N33"_qs, [this] { remarkOwing(); });
  setEntryAction(u"N35"_qs, [this] { TFchengpi_zhinajin(dm_.main(), this).exec(); });
  setEntryAction(u"N47"_qs, [this] { TFUweijiaofei_chengpi_zhuantinggong(dm_.main(), this).exec(); });
  setEntryAction(u"N50"_qs, [this] { TFwuyefei_shengcheng(dm_.main(), this).exec(); });
  setEntryAction(u"N49"_qs, [this] { TFqianfei_daoru(dm_.main(), this).exec(); });
  setEntryAction(u"N48"_qs, [this] { TFqinglan_huiyan_daoru(dm_.main(), dm_.scratch(), this).exec(); });
  setEntryAction(u"N45"_qs, [this] { TFyouhui_shezhi(dm_.main(), this).exec(); });
  setEntryAction(u"N46"_qs, [this] { TFyushou_shengyu_chaxun(dm_.main(), this).exec(); });
  // The menu entry N17 and the tool button SpeedButton5 open the same ledger.
  setEntryAction(u"N17"_qs, [this] { showLedger(this, dm_.main(), dm_.folder().path()); });
  setEntryAction(u"N34"_qs, [this] { TFxinkaihu_chaxun(dm_.main(), this).exec(); });
  setEntryAction(u"N36"_qs, [this] { TFbiangeng_chaxun(dm_.main(), this).exec(); });
  setEntryAction(u"SpeedButton5"_qs, [this] { showLedger(this, dm_.main(), dm_.folder().path()); });
  setEntryAction(u"N41"_qs, [this] { TFshoufei_huizong(dm_.main(), this).exec(); });
  setEntryAction(u"N42"_qs, [this] { TFshoufei_huizong_ri(dm_.main(), this).exec(); });
  setEntryAction(u"N16"_qs, [this] { showHistoricArrears(this, dm_.main(), dm_.folder().path()); });
  setEntryAction(u"N37"_qs, [this] { TFjiezhi_chakan(dm_.main(), this).exec(); });
  setEntryAction(u"N39"_qs, [this] {
    TFshuxing_biangeng window(dm_.main(), this);
    connect(&window, &TFshuxing_biangeng::renamed, this, &TFmain::followRename);
    window.exec();
  });
  setEntryAction(u"N11"_qs, [this] {
    // The charge year is refreshed only when the dialog is accepted.
    if (TFjiuniandu(dm_.main(), this).exec() == QDialog::Accepted) chargeYearChanged();
  });
  setEntryAction(u"N4"_qs, [this] {
    if (TFdangqian_niandu(dm_.main(), this).exec() == QDialog::Accepted) chargeYearChanged();
  });
  setEntryAction(u"N26"_qs, [this] {
    // The year is refreshed only when deleteNewChargeYear returns true.
    if (deleteNewChargeYear(this, dm_.main())) chargeYearChanged();
  });
  setEntryAction(u"N40"_qs, [this] { TFshujv_chuli(dm_.main(), this).exec(); });
  setEntryAction(u"N22"_qs, [this] { Tabout(dm_.folder(), this).exec(); });
  setEntryAction(u"N43"_qs, [this] { TFshipin_jiaocheng(dm_.folder().szIni(), this).exec(); });
  setEntryAction(u"SpeedButton6"_qs, [this] {
    if (TFoem(dm_.main(), dm_.folder().szIni(), this).exec() == QDialog::Accepted) updateCaption();
  });
  setEntryAction(u"N29"_qs, [this] { openSmsComposing(); });
  setEntryAction(u"N30"_qs, [this] { openSmsAccount(); });
  setEntryAction(u"N32"_qs, [this] {
    // Without the SMS right a warning is shown and the dialog is not opened.
    if (maySms(session())) TFduanxin_fasong_xiangxi(dm_.main(), this).exec();
    else Prompt::current().warning(this, noSmsRightMessage());
  });
  setEntryAction(u"N2"_qs, [this] {
    TFxitong_shezhi(dm_.main(), dm_.folder().path(), dm_.folder().szIni(), this).exec();
    // The icon set, the program name and the late-fee formula may have changed.
    applyIconMode();
    updateCaption();
    // The batch late-fee entry N35 is shown only while the late-fee formula is the annual
    // percentage.
    item(u"N35"_qs)->setVisible(session().zhinajin_gongshi == late_fee_formulas::kAnnualPercent);
  });

  // All actions are registered above; every menu entry and tool button now runs its name through
  // runEntry, with the name captured by value.
  for (const MenuEntry& e : mainMenuEntries()) {
    const QString name = QString::fromLatin1(e.name);
    connect(item(name), &QAction::triggered, this, [this, name] { runEntry(name); });
  }
  for (const MenuEntry& e : toolButtons()) {
    const QString name = QString::fromLatin1(e.name);
    connect(toolButton(name), &QToolButton::clicked, this, [this, name] { runEntry(name); });
  }
}

// Lookups by object name search all descendants and give nullptr when nothing matches.
QAction* TFmain::item(const QString& name) const { return findChild<QAction*>(name); }
QMenu* TFmain::header(const QString& name) const { return findChild<QMenu*>(name); }
QToolButton* TFmain::toolButton(const QString& name) const { return findChild<QToolButton*>(name); }

void TFmain::updateCaption() {
  const Session& s = session();
  // Without a configured program name the built-in one is used; the title also warns when no
  // current charge year is set.
  const QString program = s.chengxu_quancheng.isEmpty() ? u"岚泰供暖收费管理系统"_qs : s.chengxu_quancheng;
  setWindowTitle(s.dangqian_niandu.isEmpty()
                     ? program + u"---您还没有设置当前收费年度，请设置当前收费年度----"_qs + kVersionLabel
                     : program + u"---当前收费年度："_qs + s.dangqian_niandu + u"----"_qs + kVersionLabel);
}

void TFmain::reloadRights() {
  // Scope and rights as 登陆 holds them now; an operator removed meanwhile keeps none.
  Session& s = session();
  // The operator is read again from the database before the rights are applied to the window.
  reloadSessionOperator(dm_.main(), s);
  applyRights(this, s);
}

void TFmain::applyIconMode() {
  const QString mode = session().tubiao_moshi;
  households_->setIconMode(mode);
  // The legend pictures are drawn at 20×20, the same pictures the list uses.
  const QSize size(20, 20);
  Imageqf->setPixmap(HouseholdIcons::legend(HouseholdIcons::LegendKind::Owing, mode).pixmap(size));
  Imagebq->setPixmap(HouseholdIcons::legend(HouseholdIcons::LegendKind::NotOwing, mode).pixmap(size));
  Imagetg->setPixmap(HouseholdIcons::legend(HouseholdIcons::LegendKind::Stopped, mode).pixmap(size));
}

void TFmain::charge() {
  // Checked in order: current year first, then a selected customer.
  if (session().dangqian_niandu.isEmpty()) {
    Prompt::current().information(this, u"您还未进行当前年度设置！！"_qs);
    return;
  }
  if (selectedAddress().isEmpty()) {
    Prompt::current().information(this, u"请先选择客户"_qs);
    return;
  }
  TFshoufei& window = chargingWindow();
  window.openFor(selectedAddress());
  window.exec();
}

TFshoufei& TFmain::chargingWindow() {
  // Made on first use and kept, parented to this window, so later charges reuse the same dialog.
  if (!chargingWindow_) {
    chargingWindow_ = new TFshoufei(dm_.main(), dm_.folder().path(), this);  // its payments reach MoneyChanges
  }
  return *chargingWindow_;
}

void TFmain::backup() {
  // Outside network mode the backup goes through data management.
  if (!session().isNetworkMode()) {
    openDataManagement(true);
    return;
  }
  // An empty file name means the user cancelled, and nothing else happens; rights are checked only
  // after a file is chosen.
  const QString file = Prompt::current().saveFile(this, u"数据备份"_qs, session().shujvku_ming + u".backup"_qs,
                                                  u"备份文件 (*.backup);;所有文件 (*)"_qs);
  if (file.isEmpty()) return;
  if (auto noRight = backupRightRefusal(dm_.main(), session())) {
    Prompt::current().error(this, *noRight);
    return;
  }
  // The settings are copied and captured by value, so the backup work holds no reference to dm_.
  const ConnectionSettings settings = dm_.main().settings();
  const BackupResult result = runWithProgress(this, u"正在备份数据，请稍候……"_qs,
                                              [settings, file] { return backupServerDatabase(settings, file); });
  // The result message is shown as information on success and as an error otherwise.
  if (result.ok)
    Prompt::current().information(this, result.message);
  else
    Prompt::current().error(this, result.message);
}

void TFmain::openManual() {
  // Nothing is reported when the manual is missing.
  const QString path = manualPath();
  if (QFileInfo::exists(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TFmain::remarkOwing() {
  // The user must confirm first; customers are only marked as owing, never unmarked.
  if (!Prompt::current().confirm(this, u"老数据升级将按欠费明细重新标记欠费客户：当前年度和各历史年度中，"
                                       "凡有该年度欠费记录的客户都标记为“欠费”（只标记，不取消）。确定要升级吗？"_qs))
    return;
  // 升级完毕 appears only when showErrors reports that the marking succeeded.
  if (showErrors(this, [this] { remarkOwingCustomers(dm_.main(), session().dangqian_niandu); }))
    Prompt::current().information(this, u"升级完毕"_qs);
}

void TFmain::closeEvent(QCloseEvent* event) {
  // The window closes only when confirmExit agrees; otherwise the close is ignored.
  if (confirmExit(this))
    event->accept();
  else
    event->ignore();
}

}  // namespace hc
