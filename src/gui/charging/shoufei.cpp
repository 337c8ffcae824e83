/*
 * Lays out the charging window: the customer's details, the grid of open fee items, the figures of
 * the item being charged, and a bottom row holding the receipt choice and the 确定/取消 buttons. Boxes
 * are made disabled unless the clerk types in them, and chargingBoxStyle keeps the disabled ones
 * grey but readable. The constructor sets which buttons Enter may press and connects the payment
 * boxes' Enter to the payment. applyRights enables the discount, reduction and charge-date
 * controls according to the session's rights.
 */
#include "gui/charging/shoufei.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/access/rights.h"
#include "engine/core/session.h"
#include "gui/charging/amount_box.h"
#include "gui/charging/shoufei_tishi.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/screen_fit.h"

namespace hc {
namespace {

// Read-only boxes are disabled rather than set read-only, so they take no focus; pass false for a
// box the clerk fills in.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly = true) {
  auto* edit = named(new QLineEdit(parent), name);
  edit->setEnabled(!readOnly);
  return edit;
}

// Caption and box side by side in column pair `pair` of a row; a box may span
// further pairs.
void place(QGridLayout* grid, int row, int pair, const QString& caption, QWidget* field, int pairs = 1) {
  // The label takes the field's parent so it sits in the same group; setting it as buddy sends the
  // label's shortcut focus to the field.
  auto* label = new QLabel(caption, field->parentWidget());
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setBuddy(field);
  // Pair p uses column 2p for its caption and 2p+1 onward for the box; a box spanning two pairs
  // from pair 0 covers columns 1 to 3, over pair 1's caption column.
  grid->addWidget(label, row, pair * 2);
  grid->addWidget(field, row, pair * 2 + 1, 1, pairs * 2 - 1);
}

// A box and the button that applies it, in one cell.
QWidget* withButton(QWidget* parent, QLineEdit* edit, QPushButton* button) {
  auto* cell = new QWidget(parent);
  auto* row = new QHBoxLayout(cell);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(edit, 1);
  row->addWidget(button);
  edit->setParent(cell);
  button->setParent(cell);
  return cell;
}

}  // namespace

TFshoufei::TFshoufei(Database& db, QString dataFolder, QWidget* parent)
    : QDialog(parent), db_(db), dataFolder_(std::move(dataFolder)) {
  setObjectName(u"TFshoufei"_qs);
  setWindowTitle(u"热费收费"_qs);
  setModal(true);
  // Besides the shared style, the 备注 box Edit11 shows its text in red.
  setStyleSheet(chargingBoxStyle() + u" #Edit11 { color: red; }"_qs);
  // The split dialog is a child of this window and is reused with it.
  tishi_ = new TFshoufei_tishi(this);

  // The item list gets the larger share: its seven columns must all show on a
  // 1024 screen, while the customer's boxes can narrow.
  auto* top = new QHBoxLayout;
  top->addWidget(buildCustomerGroup(), 2);
  top->addWidget(buildItemGroup(), 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(buildChargeGroup());
  layout->addWidget(buildButtonGroups());

  // Enter presses no button by itself: a focused button only takes Space, so
  // Enter in an adjusting box never discounts or waives; the payment boxes
  // take Enter below.
  for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5, Button6}) b->setAutoDefault(false);
  // After the payment the focused receipt choice takes Enter.
  for (QPushButton* b : {Button7, Button8, Button9}) b->setAutoDefault(true);

  connect(Button1, &QPushButton::clicked, this, &TFshoufei::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFshoufei::Button2Click);
  // 取消 closes the window directly through reject.
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button4, &QPushButton::clicked, this, &TFshoufei::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TFshoufei::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TFshoufei::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &TFshoufei::Button7Click);
  connect(Button8, &QPushButton::clicked, this, &TFshoufei::Button8Click);
  connect(Button9, &QPushButton::clicked, this, &TFshoufei::Button9Click);
  // Only the clerk's click loads an item; a refilled grid does not.
  connect(DBGridEh1->view(), &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { DBGridEh1CellClick(index.row()); });
  // Enter after typing what is paid takes the payment, as 确定 does; the
  // adjusting boxes keep Enter inert, so nothing is discounted or waived by
  // accident. Queued: the key has done its rounds before the receipt choice
  // takes the focus, so the same Enter cannot also pick a receipt.
  for (QLineEdit* paymentBox : {Edit7, Edit16, Edit36, Edit11})
    connect(
        paymentBox, &QLineEdit::returnPressed, this,
        [this] {
          // Enter only takes the payment under the same conditions in which 确定 could be clicked:
          // the window is shown, and both the button and its group are enabled.
          if (isVisible() && Button2->isEnabled() && GroupBox2->isEnabled()) Button2Click();
        },
        Qt::QueuedConnection);
  // Editing the paid amount or the amount owed refreshes the dependent figures.
  connect(Edit7, &QLineEdit::textChanged, this, &TFshoufei::amountsEdited);
  connect(Edit13, &QLineEdit::textChanged, this, &TFshoufei::amountsEdited);
  // Sized last, once every group has been added to the layout.
  fitToScreen(this, {1180, 720});
}

TFshoufei::~TFshoufei() = default;

QWidget* TFshoufei::buildCustomerGroup() {
  auto* group = named(new QGroupBox(u"客户资料"_qs, this), "GroupBox5");
  Edit1 = box(group, "Edit1");
  Edit10 = box(group, "Edit10");
  Edit2 = box(group, "Edit2");
  Edit31 = box(group, "Edit31");
  Edit3 = box(group, "Edit3");
  Edit9 = box(group, "Edit9");
  Edit23 = box(group, "Edit23");
  Edit24 = box(group, "Edit24");
  Edit25 = box(group, "Edit25");
  Edit39 = box(group, "Edit39");
  Edit32 = box(group, "Edit32");
  Edit33 = box(group, "Edit33");
  Edit4 = box(group, "Edit4");
  Edit5 = box(group, "Edit5");
  Edit6 = box(group, "Edit6");
  Edit34 = box(group, "Edit34");
  Edit30 = box(group, "Edit30");
  Edit40 = box(group, "Edit40");
  // Edit40 is built and kept as a member but never shown.
  Edit40->hide();
  Button1 = named(new QPushButton(u"选择客户"_qs, group), "Button1");

  // Two pairs a row keep every box wide enough to read on a 1024 screen,
  // where the item list beside it needs the larger share.
  auto* grid = new QGridLayout(group);
  place(grid, 0, 0, u"客户姓名"_qs, Edit1);
  place(grid, 0, 1, u"客户类型"_qs, Edit33);
  place(grid, 1, 0, u"客户单位"_qs, Edit10, 2);
  place(grid, 2, 0, u"联系电话"_qs, Edit2);
  place(grid, 2, 1, u"手机号码"_qs, Edit39);
  place(grid, 3, 0, u"缴费卡号"_qs, Edit31);
  place(grid, 3, 1, u"开户费"_qs, Edit34);
  place(grid, 4, 0, u"地    址"_qs, Edit3, 2);
  place(grid, 5, 0, u"换热站"_qs, Edit9);
  place(grid, 5, 1, u"小区名称"_qs, Edit23);
  place(grid, 6, 0, u"大楼名称"_qs, Edit24);
  place(grid, 6, 1, u"房间号码"_qs, Edit25);
  place(grid, 7, 0, u"实际地址"_qs, Edit32, 2);
  place(grid, 8, 0, u"供热面积"_qs, Edit4);
  place(grid, 8, 1, u"收费标准"_qs, Edit5);
  place(grid, 9, 0, u"年费金额"_qs, Edit6);
  place(grid, 9, 1, u"最后缴纳日期"_qs, Edit30);
  // 选择客户 sits in column 3, under the boxes of the second pair.
  grid->addWidget(Button1, 10, 3);
  // Only the box columns stretch, so the captions keep their natural width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // An empty stretching row below the fields keeps them packed at the top of the group.
  grid->setRowStretch(11, 1);
  return group;
}

QWidget* TFshoufei::buildItemGroup() {
  auto* group = named(new QGroupBox(u"欠费记录"_qs, this), "GroupBox3");
  DBGridEh1 = named(new DataGrid(group), "DBGridEh1");
  // The 交费年度 column is shown under the caption 欠费年度.
  DBGridEh1->setColumnTitle(u"交费年度"_qs, u"欠费年度"_qs);
  DBGridEh1->setVisibleColumns(
      {u"费用名称"_qs, u"交费年度"_qs, u"欠费金额"_qs, u"优惠金额"_qs, u"减免金额"_qs, u"滞纳金"_qs});
  DBGridEh1->setFooterSumColumns({u"欠费金额"_qs});
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(DBGridEh1);
  return group;
}

QWidget* TFshoufei::buildChargeGroup() {
  GroupBox1 = named(new QGroupBox(u"收费信息"_qs, this), "GroupBox1");
  QGroupBox* g = GroupBox1;
  Edit14 = box(g, "Edit14");
  Edit15 = box(g, "Edit15");
  Edit19 = box(g, "Edit19");
  Edit35 = box(g, "Edit35");
  Edit28 = box(g, "Edit28");
  Edit29 = box(g, "Edit29");
  Edit21 = box(g, "Edit21");
  // Created enabled; applyRights may disable it again, together with Button4, for a user without
  // the discount right.
  Edit17 = box(g, "Edit17", false);
  // The ratio is a fraction: 0.03 means a 3% discount.
  Edit17->setPlaceholderText(u"例如输入0.03就是优惠3%"_qs);
  Edit17->setToolTip(u"例如输入0.03就是优惠3%"_qs);
  Edit18 = box(g, "Edit18");
  Edit26 = box(g, "Edit26");
  Edit27 = box(g, "Edit27", false);
  Edit37 = box(g, "Edit37");
  Edit38 = box(g, "Edit38", false);
  Edit20 = box(g, "Edit20");
  Edit12 = box(g, "Edit12");
  Edit13 = box(g, "Edit13");
  dp1 = named(new QDateEdit(g), "dp1");
  dp1->setDisplayFormat(u"yyyy-MM-dd"_qs);
  dp1->setCalendarPopup(true);
  // 交费金额, 发票号, 收费员 and 备注 are the boxes the clerk types into; Enter in any of them takes the
  // payment.
  Edit7 = box(g, "Edit7", false);
  Edit22 = box(g, "Edit22");
  Edit8 = box(g, "Edit8");
  Edit16 = box(g, "Edit16", false);
  Edit36 = box(g, "Edit36", false);
  Edit11 = box(g, "Edit11", false);
  Button4 = named(new QPushButton(u"优惠"_qs, g), "Button4");
  Button5 = named(new QPushButton(u"减免"_qs, g), "Button5");
  Button6 = named(new QPushButton(u"减免"_qs, g), "Button6");
  // Hidden labels holding the charged item's 编号 and its 上次收取滞纳金.
  Labelqfid = named(new QLabel(g), "Labelqfid");
  Labelscznj = named(new QLabel(g), "Labelscznj");
  Labelqfid->hide();
  Labelscznj->hide();

  auto* grid = new QGridLayout(g);
  place(grid, 0, 0, u"收费年度"_qs, Edit14);
  place(grid, 0, 1, u"费用名称"_qs, Edit15);
  place(grid, 0, 2, u"应收合计"_qs, Edit19);
  place(grid, 0, 3, u"收费截止日期"_qs, Edit35);
  place(grid, 1, 0, u"供暖时间 从"_qs, Edit28);
  place(grid, 1, 1, u"到"_qs, Edit29);
  place(grid, 1, 2, u"滞纳金"_qs, Edit21);
  // The ratio box and the 优惠 button share one cell.
  place(grid, 2, 0, u"全年优惠比例"_qs, withButton(g, Edit17, Button4));
  place(grid, 2, 1, u"全年优惠金额"_qs, Edit18);
  place(grid, 3, 0, u"费用已减免"_qs, Edit26);
  place(grid, 3, 1, u"再次减免"_qs, withButton(g, Edit27, Button5));
  place(grid, 3, 2, u"开户已减免"_qs, Edit37);
  place(grid, 3, 3, u"再次减免"_qs, withButton(g, Edit38, Button6));
  place(grid, 4, 0, u"实际应收"_qs, Edit20);
  place(grid, 4, 1, u"已收费用"_qs, Edit12);
  place(grid, 4, 2, u"欠费金额"_qs, Edit13);
  place(grid, 5, 0, u"收费日期"_qs, dp1);
  place(grid, 5, 1, u"交费金额"_qs, Edit7);
  place(grid, 5, 2, u"找   零"_qs, Edit22);
  place(grid, 5, 3, u"付款后欠费金额"_qs, Edit8);
  place(grid, 6, 0, u"发 票 号"_qs, Edit16);
  place(grid, 6, 1, u"收 费 员"_qs, Edit36);
  place(grid, 6, 2, u"备    注"_qs, Edit11, 2);
  // Columns 1, 3, 5 and 7 hold the boxes of the four pairs, and only these widen.
  for (int column = 1; column < 8; column += 2) grid->setColumnStretch(column, 1);
  // What the clerk reads out and types stands out.
  for (QLineEdit* key : {Edit20, Edit13, Edit7}) {
    QFont font = key->font();
    font.setBold(true);
    key->setFont(font);
  }
  return g;
}

QWidget* TFshoufei::buildButtonGroups() {
  auto* bottom = new QWidget(this);
  GroupBox4 = named(new QGroupBox(u"收费完毕，请选择打印样式选择"_qs, bottom), "GroupBox4");
  Button7 = named(new QPushButton(u"默认样式"_qs, GroupBox4), "Button7");
  Button8 = named(new QPushButton(u"其他样式"_qs, GroupBox4), "Button8");
  Button9 = named(new QPushButton(u"直接关闭"_qs, GroupBox4), "Button9");
  auto* choice = new QHBoxLayout(GroupBox4);
  for (QPushButton* b : {Button7, Button8, Button9}) choice->addWidget(b);
  // The receipt choice starts hidden.
  GroupBox4->hide();

  GroupBox2 = named(new QGroupBox(u"操作"_qs, bottom), "GroupBox2");
  Button2 = named(new QPushButton(u"确定"_qs, GroupBox2), "Button2");
  Button3 = named(new QPushButton(u"取消"_qs, GroupBox2), "Button3");
  auto* actions = new QHBoxLayout(GroupBox2);
  actions->addStretch();
  actions->addWidget(Button2);
  actions->addWidget(Button3);

  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(GroupBox4);
  // The operations group takes the width that the receipt choice leaves.
  row->addWidget(GroupBox2, 1);
  return bottom;
}

void TFshoufei::applyRights() {
  const Session& s = session();
  // One rights column drives three separate switches here: the discount, the two reductions, and
  // the charge date.
  const bool discount = hasRight(s, kDeskRightColumn, kDiscountRightPosition);
  Edit17->setEnabled(discount);
  Button4->setEnabled(discount);
  const bool reduction = hasRight(s, kDeskRightColumn, kReductionRightPosition);
  // The casts give the braced list one element type, since it mixes line edits and buttons.
  for (QWidget* w : {static_cast<QWidget*>(Edit27), static_cast<QWidget*>(Edit38),
                     static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button6)})
    w->setEnabled(reduction);
  // Without this right the charge date cannot be changed by the clerk.
  dp1->setEnabled(hasRight(s, kDeskRightColumn, kChargeDateRightPosition));
}

}  // namespace hc
