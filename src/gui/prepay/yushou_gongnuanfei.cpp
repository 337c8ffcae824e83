/*
 * A two-tab dialog for taking heating-fee prepayments. setAddress fills the first tab, whether the
 * address comes from the customer list or from a caller: it shows the customer's details and the
 * open fee items of that address and leaves the amount blank. Confirm gathers the fields, plus the
 * stored area, standard and fee, into a PrepaymentRequest for takePrepayment. On success it
 * announces the money change and previews a receipt. The second tab lists the prepaid balances and
 * reloads them each time it is shown. Only the remark, amount, collector and invoice number fields
 * can be typed in.
 */
#include "gui/prepay/yushou_gongnuanfei.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/charging/charging_desk.h"
#include "engine/core/data_folder.h"
#include "engine/core/session.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/report/receipt_printing.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/money_changes.h"

namespace hc {
namespace {

// Builds a named line edit that is read-only unless told otherwise, because most fields only
// display the loaded customer.
QLineEdit* field(QWidget* parent, const char* name, bool readOnly = true) {
  auto* edit = named(new QLineEdit(parent), name);
  edit->setReadOnly(readOnly);
  return edit;
}

// Loads the prepaid balances into the grid; the caller wraps this in showErrors.
void showBalances(DataGrid* grid, Database& db) {
  grid->setData(prepaidBalances(db));
}

}  // namespace

TFyushou_gongnuanfei::TFyushou_gongnuanfei(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFyushou_gongnuanfei"_qs);
  setWindowTitle(u"预收供暖费"_qs);
  fitToScreen(this, {900, 620});

  PageControl1 = named(new QTabWidget(this), "PageControl1");
  TabSheet1 = named(buildPrepaymentPage(), "TabSheet1");
  PageControl1->addTab(TabSheet1, u"预收供暖费"_qs);
  TabSheet2 = named(new QWidget(PageControl1), "TabSheet2");
  DBGridEh2 = named(new DataGrid(TabSheet2), "DBGridEh2");
  DBGridEh2->setVisibleColumns({u"客户姓名"_qs, u"剩余金额"_qs, u"联系地址"_qs, u"手工编码"_qs, u"客户单位"_qs,
                                u"联系电话"_qs, u"换热站"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"房间号码"_qs});
  DBGridEh2->setFooterSumColumns({u"剩余金额"_qs});
  (new QVBoxLayout(TabSheet2))->addWidget(DBGridEh2);
  PageControl1->addTab(TabSheet2, u"预收剩余查询"_qs);
  (new QVBoxLayout(this))->addWidget(PageControl1);

  // Button1 to Button3 exist only after buildPrepaymentPage has run, and it is called above for
  // TabSheet1, so these connections must come after it.
  connect(Button1, &QPushButton::clicked, this, &TFyushou_gongnuanfei::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFyushou_gongnuanfei::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFyushou_gongnuanfei::Button3Click);
  // Switching tabs reloads the balance grid, so a prepayment just taken on the first tab shows up
  // when the second tab is opened.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TFyushou_gongnuanfei::PageControl1Change);
}

QWidget* TFyushou_gongnuanfei::buildPrepaymentPage() {
  auto* page = new QWidget(this);
  Edit1 = field(page, "Edit1");
  Edit2 = field(page, "Edit2");
  Edit3 = field(page, "Edit3");
  Edit4 = field(page, "Edit4");
  Edit5 = field(page, "Edit5");
  Edit6 = field(page, "Edit6");
  Edit9 = field(page, "Edit9");
  Edit10 = field(page, "Edit10");
  Edit11 = field(page, "Edit11", false);
  Edit23 = field(page, "Edit23");
  Edit24 = field(page, "Edit24");
  Edit25 = field(page, "Edit25");
  Edit31 = field(page, "Edit31");
  Edit32 = field(page, "Edit32");
  Edit33 = field(page, "Edit33");
  Edit39 = field(page, "Edit39");
  Edit7 = field(page, "Edit7", false);
  Edit36 = field(page, "Edit36", false);
  Edit16 = field(page, "Edit16", false);
  // The charge date starts as today, and each setAddress resets it to today.
  dp1 = named(new QDateEdit(QDate::currentDate(), page), "dp1");
  dp1->setCalendarPopup(true);
  dp1->setDisplayFormat(u"yyyy-MM-dd"_qs);
  QFont bold = Edit7->font();
  bold.setBold(true);
  Edit7->setFont(bold);

  auto* customer = new QGroupBox(u"客户信息"_qs, page);
  auto* grid = new QGridLayout(customer);
  // Sixteen label and field pairs, four to a row. Entry i goes to row i / 4, with its label in
  // column (i % 4) * 2 and its field beside it. For example, i = 5 (手工编码) lands in row 1, with the
  // label in column 2 and the field in column 3.
  const QList<std::pair<QString, QLineEdit*>> fields{
      {u"客户姓名"_qs, Edit1}, {u"联系电话"_qs, Edit2}, {u"手机号码"_qs, Edit39}, {u"地    址"_qs, Edit3},
      {u"实际地址"_qs, Edit32}, {u"手工编码"_qs, Edit31}, {u"客户单位"_qs, Edit10}, {u"客户类型"_qs, Edit33},
      {u"换热站"_qs, Edit9}, {u"小区名称"_qs, Edit23}, {u"大楼名称"_qs, Edit24}, {u"房间号码"_qs, Edit25},
      {u"供热面积"_qs, Edit4}, {u"收费标准"_qs, Edit5}, {u"年费金额"_qs, Edit6}, {u"备    注"_qs, Edit11}};
  for (int i = 0; i < fields.size(); ++i) {
    grid->addWidget(new QLabel(fields[i].first, customer), i / 4, (i % 4) * 2);
    grid->addWidget(fields[i].second, i / 4, (i % 4) * 2 + 1);
  }

  auto* charge = new QGroupBox(u"收费信息"_qs, page);
  auto* chargeGrid = new QGridLayout(charge);
  chargeGrid->addWidget(new QLabel(u"交费金额"_qs, charge), 0, 0);
  chargeGrid->addWidget(Edit7, 0, 1);
  chargeGrid->addWidget(new QLabel(u"收 费 员"_qs, charge), 0, 2);
  chargeGrid->addWidget(Edit36, 0, 3);
  chargeGrid->addWidget(new QLabel(u"发 票 号"_qs, charge), 1, 0);
  chargeGrid->addWidget(Edit16, 1, 1);
  chargeGrid->addWidget(new QLabel(u"收费日期"_qs, charge), 1, 2);
  chargeGrid->addWidget(dp1, 1, 3);
  Label1 = named(new QLabel(u"该预收款在创建年度收费的时候自动削减，一般用于供热标准未定时进行收费的录入。"_qs, charge),
                 "Label1");
  Label1->setStyleSheet(u"color: red"_qs);
  chargeGrid->addWidget(Label1, 2, 0, 1, 4);

  auto* items = new QGroupBox(u"欠费记录"_qs, page);
  DBGridEh1 = named(new DataGrid(items), "DBGridEh1");
  DBGridEh1->setVisibleColumns(
      {u"费用名称"_qs, u"交费年度"_qs, u"欠费金额"_qs, u"优惠金额"_qs, u"减免金额"_qs, u"滞纳金"_qs});
  DBGridEh1->setColumnTitle(u"交费年度"_qs, u"欠费年度"_qs);
  DBGridEh1->setFooterSumColumns({u"欠费金额"_qs});
  (new QVBoxLayout(items))->addWidget(DBGridEh1);

  Button1 = named(new QPushButton(u"选择客户"_qs, page), "Button1");
  Button2 = named(new QPushButton(u"确定"_qs, page), "Button2");
  Button3 = named(new QPushButton(u"取消"_qs, page), "Button3");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(customer);
  layout->addWidget(charge);
  // The fee-item box gets the stretch factor, so extra height goes to its grid.
  layout->addWidget(items, 1);
  layout->addLayout(buttons);
  return page;
}

void TFyushou_gongnuanfei::setAddress(const QString& address) {
  dp1->setDate(QDate::currentDate());
  PageControl1->setCurrentIndex(0);
  showErrors(this, [&] {
    const DeskCustomer c = loadDeskCustomer(db_, address, QString(), session().dangqian_niandu);
    area_ = c.area;
    // Area, standard and fee are kept as Money in members, so the request uses these values rather
    // than reading them back from the displayed text.
    standard_ = c.standard;
    heatingFee_ = c.heatingFee;
    Edit1->setText(c.name);
    Edit2->setText(c.telephone);
    // When no customer is found, the address as given is kept, so the fee items and the request
    // still use it.
    Edit3->setText(c.found ? c.address : address);
    Edit4->setText(c.area.toString());
    Edit5->setText(c.standard.toString());
    Edit6->setText(c.heatingFee.toString());
    Edit9->setText(c.station);
    Edit10->setText(c.unit);
    Edit11->setText(c.remark);
    Edit23->setText(c.district);
    Edit24->setText(c.building);
    Edit25->setText(c.room);
    Edit31->setText(c.manualCode);
    Edit32->setText(c.otherInfo);
    Edit33->setText(c.customerType);
    Edit39->setText(c.mobile);
    // Runs after Edit3 is set, because showItems reads the address from that field.
    showItems();
  });
}

void TFyushou_gongnuanfei::showItems() { DBGridEh1->setData(openItemGrid(db_, Edit3->text())); }

void TFyushou_gongnuanfei::Button1Click() {
  Tkehu_list list(db_, this);
  list.setSelectionMode(u"预收"_qs);
  // Only an accepted list with a non-empty chosen address reloads the form; cancelling keeps the
  // current customer.
  if (list.exec() == QDialog::Accepted && !list.chosenAddress().isEmpty()) setAddress(list.chosenAddress());
}

PrepaymentRequest TFyushou_gongnuanfei::request() const {
  PrepaymentRequest r;
  r.address = Edit3->text();
  r.customerName = Edit1->text();
  r.unit = Edit10->text();
  r.telephone = Edit2->text();
  r.mobile = Edit39->text();
  r.station = Edit9->text();
  r.district = Edit23->text();
  r.building = Edit24->text();
  r.room = Edit25->text();
  r.manualCode = Edit31->text();
  r.customerType = Edit33->text();
  r.otherInfo = Edit32->text();
  r.area = area_;
  r.standard = standard_;
  r.heatingFee = heatingFee_;
  r.amountText = Edit7->text();
  r.chargeDate = dp1->date();
  r.invoiceNumber = Edit16->text();
  r.collector = Edit36->text();
  r.remark = Edit11->text();
  return r;
}

void TFyushou_gongnuanfei::Button2Click() {
  const PrepaymentRequest r = request();
  // The amount goes as the typed text, and takePrepayment judges it: a refusal is shown as a
  // warning, a failure as an error, and both return without clearing anything. Today is passed in
  // addition to the chosen charge date.
  const PrepaymentOutcome out = takePrepayment(db_, r, session().yonghuming, QDate::currentDate());
  switch (out.kind) {
    case PrepaymentOutcome::Kind::Refused: Prompt::current().warning(this, out.message); return;
    case PrepaymentOutcome::Kind::Failed: Prompt::current().error(this, out.message); return;
    case PrepaymentOutcome::Kind::Taken: break;
  }
  MoneyChanges::announceCustomer(r.address);
  // Cleared first, so a second press cannot take the same money again.
  Edit7->clear();
  Edit16->clear();
  Prompt::current().information(this, u"预收成功"_qs);
  // A folder set with setDataFolder is used if there is one; otherwise the folder is resolved from
  // the program's arguments for each receipt.
  const QString folder =
      dataFolder_.isEmpty() ? DataFolder::resolve(QCoreApplication::arguments()).path() : dataFolder_;
  // Whatever the print mode, a prepayment's receipt is previewed.
  printReceipt(this, folder, prepaymentReceiptFacts(r, out, session().yonghuming), ReceiptKind::ByStyle,
               PrintMode::Preview, &db_);
}

void TFyushou_gongnuanfei::Button3Click() { reject(); }

void TFyushou_gongnuanfei::PageControl1Change() {
  // Balances load only when the second tab becomes the current one; load errors are shown to the
  // operator.
  if (PageControl1->currentWidget() == TabSheet2) showErrors(this, [&] { showBalances(DBGridEh2, db_); });
}

}  // namespace hc
