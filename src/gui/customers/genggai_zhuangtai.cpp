/*
 * Shows one household's card for a chosen charge year and lets the clerk act on it. openFor stores
 * the address and year, applies the session's rights and fills the card fields and both lists.
 * Each action button opens another window on the same address. Charging, status change and
 * prepayment then refresh the lists, and the status change also refreshes the card, before
 * customerChanged is emitted. The ten read-only card fields are built and filled from one table,
 * kFields, which binds each edit member to its object name, caption and result column. Adding a
 * field therefore takes one row there and a member in the header.
 */
#include "gui/customers/genggai_zhuangtai.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/card/customer_card.h"
#include "engine/core/session.h"
#include "engine/lookup/lookup_codes.h"
#include "gui/access/apply_rights.h"
#include "gui/charging/shoufei.h"
#include "gui/customers/kehu_add2.h"
#include "gui/prepay/yushou_gongnuanfei.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// The member pointer lets the constructor store each new edit into its named member, and lets
// showCustomer reach the same edit again to clear or fill it.
struct CardField {
  QLineEdit* TFgenggai_zhuangtai::*edit;
  const char* name;
  const char16_t* label;
  const char16_t* column;
};

// Order decides the grid: entry i goes to row i/2, in the left pair for even i and the right pair
// for odd i. Two captions differ from their columns: 供热区域 reads 客户地区, and 名称审核 reads 其他信息.
const CardField kFields[] = {
    {&TFgenggai_zhuangtai::DBEdit1, "DBEdit1", u"客户类型", u"客户类型"},
    {&TFgenggai_zhuangtai::DBEdit4, "DBEdit4", u"供热区域", u"客户地区"},
    {&TFgenggai_zhuangtai::DBEdit2, "DBEdit2", u"小区名称", u"小区名称"},
    {&TFgenggai_zhuangtai::DBEdit5, "DBEdit5", u"大楼名称", u"大楼名称"},
    {&TFgenggai_zhuangtai::DBEdit11, "DBEdit11", u"单    元", u"单元"},
    {&TFgenggai_zhuangtai::DBEdit12, "DBEdit12", u"楼    层", u"楼层"},
    {&TFgenggai_zhuangtai::DBEdit13, "DBEdit13", u"房 间 号", u"房间号"},
    {&TFgenggai_zhuangtai::DBEdit3, "DBEdit3", u"客户姓名", u"客户姓名"},
    {&TFgenggai_zhuangtai::DBEdit6, "DBEdit6", u"联系地址", u"联系地址"},
    {&TFgenggai_zhuangtai::DBEdit7, "DBEdit7", u"名称审核", u"其他信息"},
};

// The fixed 96×48 minimum gives the four action buttons the same size.
QToolButton* largeButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = named(new QToolButton(parent), name);
  b->setText(text);
  b->setMinimumSize(96, 48);
  return b;
}

}  // namespace

TFgenggai_zhuangtai::TFgenggai_zhuangtai(Database& db, TFshoufei& charging, QString dataFolder, QWidget* parent)
    : QDialog(parent), db_(db), charging_(charging), dataFolder_(std::move(dataFolder)) {
  setObjectName(u"TFgenggai_zhuangtai"_qs);
  setWindowTitle(u"更改状态"_qs);

  GroupBox1 = named(new QGroupBox(this), "GroupBox1");
  auto* fields = new QGridLayout(GroupBox1);
  int i = 0;
  for (const CardField& f : kFields) {
    auto* edit = named(new QLineEdit(GroupBox1), f.name);
    edit->setReadOnly(true);
    this->*f.edit = edit;
    // For example, the fifth entry (i = 4) lands in row 2, columns 0 and 1, and the sixth (i = 5)
    // in row 2, columns 2 and 3.
    fields->addWidget(new QLabel(QString::fromUtf16(f.label), GroupBox1), i / 2, (i % 2) * 2);
    fields->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    ++i;
  }
  DBEdit7->setStyleSheet(u"color: red"_qs);

  PageControl1 = named(new QTabWidget(this), "PageControl1");
  TabSheet1 = named(new QWidget(PageControl1), "TabSheet1");
  ListView1 = named(new QTreeWidget(TabSheet1), "ListView1");
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({u"交费年度"_qs, u"费用名称"_qs, u"欠费金额"_qs, u"滞纳金"_qs});
  for (int c = 0; c < 4; ++c) ListView1->setColumnWidth(c, 80);
  (new QVBoxLayout(TabSheet1))->addWidget(ListView1);
  PageControl1->addTab(TabSheet1, u"欠费记录"_qs);
  TabSheet2 = named(new QWidget(PageControl1), "TabSheet2");
  DBGridEh2 = named(new DataGrid(TabSheet2), "DBGridEh2");
  DBGridEh2->setVisibleColumns({u"交费年度"_qs, u"费用名称"_qs, u"交费金额"_qs, u"交费日期"_qs, u"收费备注"_qs});
  (new QVBoxLayout(TabSheet2))->addWidget(DBGridEh2);
  PageControl1->addTab(TabSheet2, u"交费记录"_qs);

  SpeedButton1 = largeButton(this, "SpeedButton1", u"收费"_qs);
  SpeedButton2 = largeButton(this, "SpeedButton2", u"修改状态"_qs);
  SpeedButton3 = largeButton(this, "SpeedButton3", u"预收费用"_qs);
  renewLookupCodeButton = largeButton(this, "renewLookupCodeButton", u"更换查询码"_qs);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, renewLookupCodeButton}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);
  fitToScreen(this, {640, 520});

  connect(SpeedButton1, &QToolButton::clicked, this, &TFgenggai_zhuangtai::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TFgenggai_zhuangtai::SpeedButton2Click);
  connect(SpeedButton3, &QToolButton::clicked, this, &TFgenggai_zhuangtai::SpeedButton3Click);
  connect(renewLookupCodeButton, &QToolButton::clicked, this, &TFgenggai_zhuangtai::renewLookupCodeButtonClick);
}

void TFgenggai_zhuangtai::openFor(const QString& address, const QString& year) {
  address_ = address;
  year_ = year;
  applyRights(this, session());
  GroupBox1->setTitle(u"当前年度："_qs + year);
  PageControl1->setCurrentIndex(0);
  // An empty session year only brings up a notice; the card is still read with the year passed in.
  if (session().dangqian_niandu.isEmpty())
    Prompt::current().information(this, u"您还未设置当前年度，打开当前临时客户资料"_qs);
  showCustomer();
  showLists();
}

void TFgenggai_zhuangtai::showCustomer() {
  // Fields are cleared first, so a customer that is not found, or a read that fails, leaves an
  // empty card rather than the previous household's values.
  for (const CardField& f : kFields) (this->*f.edit)->clear();
  showErrors(this, [&] {
    const std::optional<QVariantMap> row = cardCustomer(db_, address_, year_, session().dangqian_niandu);
    if (!row) return;
    for (const CardField& f : kFields) (this->*f.edit)->setText(row->value(QString::fromUtf16(f.column)).toString());
  });
}

void TFgenggai_zhuangtai::showLists() {
  ListView1->clear();
  showErrors(this, [&] {
    // Late fees are worked out as of the current time, so reopening the card on another day can
    // show a different 滞纳金.
    const QList<CardItem> items =
        cardItems(db_, address_, QDateTime::currentDateTime(), LateFeeSettings::fromSession(session()));
    for (const CardItem& item : items) {
      // A late fee of zero or less shows as "0".
      const QString lateFee = item.lateFee > Money() ? item.lateFee.toString() : u"0"_qs;
      new QTreeWidgetItem(ListView1, {item.year, item.feeName, item.outstanding.toString(), lateFee});
    }
    DBGridEh2->setData(cardPayments(db_, address_));
  });
}

void TFgenggai_zhuangtai::SpeedButton1Click() {
  // An empty 欠费记录 list means there is nothing to charge, so the charging window is not opened.
  if (ListView1->topLevelItemCount() == 0) {
    Prompt::current().information(this, u"没有欠费记录"_qs);
    return;
  }
  // charging_ is shared, so it is pointed at this address before exec. The lists are re-read
  // afterwards whether or not anything was paid.
  charging_.openFor(address_);
  charging_.exec();
  showLists();
  Q_EMIT customerChanged(address_);
}

void TFgenggai_zhuangtai::SpeedButton2Click() {
  Tkehu_add2 edit(db_, this);
  // A missing row of that year is already reported by openFor, so nothing more is shown here.
  if (!edit.openFor(address_, year_)) return;
  // Only an accepted edit refreshes the card and sends the signal; a cancel leaves everything as
  // it was.
  if (edit.exec() != QDialog::Accepted) return;
  showCustomer();
  showLists();
  Q_EMIT customerChanged(address_);
}

void TFgenggai_zhuangtai::SpeedButton3Click() {
  TFyushou_gongnuanfei prepay(db_, this);
  prepay.setDataFolder(dataFolder_);
  prepay.setAddress(address_);
  // The prepay window's result is not checked: the lists are refreshed and the signal sent in
  // either case.
  prepay.exec();
  showLists();
  Q_EMIT customerChanged(address_);
}

void TFgenggai_zhuangtai::renewLookupCodeButtonClick() {
  Prompt& prompt = Prompt::current();
  if (!prompt.confirm(this, u"确定要为该客户更换查询码吗？更换后原查询码不能再使用。"_qs)) return;
  QString error;
  // On failure no code comes back, and the reason is written into error for the warning.
  const std::optional<QString> code = renewLookupCode(db_, address_, session(), &error);
  if (!code) {
    prompt.warning(this, error);
    return;
  }
  prompt.information(this, u"新查询码：%1，请告知客户并妥善保管"_qs.arg(*code));
}

}  // namespace hc
