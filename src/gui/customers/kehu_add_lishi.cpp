/*
 * Enters or corrects a customer's row for a past charge year. The target year is picked in
 * DBComboBox6 from historicYears. For a new entry, further years may be typed in Edit3, and both
 * go with the record and the ticked boxes to saveHistoricCustomer. open keeps readyGate_ off while
 * the controls fill and turns it on afterwards. For edits it reads the paid lock per address and
 * year. The property fee fields are hidden, and deriveBuildingArea_ is switched off.
 */
#include "gui/customers/kehu_add_lishi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/customers/customer_history_entry.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

Tkehu_add_lishi::Tkehu_add_lishi(Database& db, QWidget* parent)
    : CustomerEntryDialog(db, "DBLookupComboBox1", parent) {
  setObjectName(u"Tkehu_add_lishi"_qs);
  setWindowTitle(u"历史客户资料补充录入"_qs);
  DBComboBox6 = named(new QComboBox(this), "DBComboBox6");
  Edit3 = named(new QLineEdit(this), "Edit3");
  Label20 = new QLabel(u"多个年度请用,分开。开户费，撤网费，占用费，停供费，其他年度不产生"_qs, this);
  Label20->setStyleSheet(u"color: red"_qs);
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");
  for (QPushButton* b : {Button1, Button2}) b->setAutoDefault(false);
  auto* years = new QFormLayout;
  years->addRow(u"历史年度"_qs, DBComboBox6);
  years->addRow(u"其他年度"_qs, Edit3);
  years->addRow(QString(), Label20);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(years);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);
  // Property price and total are hidden in every mode; nothing in this window shows them again.
  for (QWidget* w : std::initializer_list<QWidget*>{DBEdit18, DBEdit19, Label18, Label19}) w->hide();
  setStatuses(historicCustomerStatuses());
  deriveBuildingArea_ = false;
  connect(Button1, &QPushButton::clicked, this, &Tkehu_add_lishi::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tkehu_add_lishi::openForNew() {
  CustomerRecord record;
  if (!showErrors(this, [&] { record = newCustomerRecord(db_, session()); })) return;
  open(EntryMode::Add, record);
}

bool Tkehu_add_lishi::openForEdit(const QString& address, const QString& year) {
  std::optional<CustomerRecord> record;
  if (!showErrors(this, [&] { record = loadArchivedRecord(db_, address, year); })) return false;
  if (!record) {
    Prompt::current().warning(this, u"没有找到该客户%1年度的资料"_qs.arg(year));
    return false;
  }
  open(EntryMode::Edit, *record);
  return true;
}

void Tkehu_add_lishi::open(EntryMode mode, const CustomerRecord& record) {
  const Session& s = session();
  readyGate_ = false;
  mode_ = mode;
  before_ = mode == EntryMode::Edit ? std::optional<CustomerRecord>(record) : std::nullopt;
  DBComboBox6->clear();
  showErrors(this, [&] { DBComboBox6->addItems(historicYears(db_, s)); });
  // A year missing from the list gives index -1, which leaves the combo with no selection.
  DBComboBox6->setCurrentIndex(DBComboBox6->findText(record.year));
  Edit3->clear();
  // Further years can be given only when adding.
  for (QWidget* w : std::initializer_list<QWidget*>{Edit3, Label20}) w->setVisible(mode == EntryMode::Add);
  showRecord(record);
  // An edit keeps the archived amounts; only a new entry may type them.
  for (QLineEdit* e : {DBEdit2, DBEdit6, DBEdit9, DBEdit10, DBEdit11}) e->setEnabled(mode == EntryMode::Add);
  OptionBoxes boxes = boxesAtOpening(record, mode, s);
  paidLock_ = false;
  // If the historic lock check fails, the lock is set on.
  if (mode == EntryMode::Edit &&
      !showErrors(this, [&] { paidLock_ = hasHistoricPaidLock(db_, record.address, record.year); }))
    paidLock_ = true;
  if (paidLock_) lockFeeBoxes(boxes);
  showBoxes(boxes);
  DBComboBox2->setEnabled(!paidLock_);
  DBComboBox1->setEnabled(!paidLock_);
  readyGate_ = true;
}

void Tkehu_add_lishi::composeAddress() {
  // Every part typed so far, whatever their order; the year is no part of it.
  if (!readyGate_ || mode_ != EntryMode::Add) return;
  // Floor is left out and the 加入地址 box is not consulted, so the address is built from district,
  // building, unit and room only.
  DBEdit7->setText(hc::composeAddress(DBComboBox3->currentText(), DBComboBox4->currentText(),
                                      DBComboBox5->currentText(), QString(), DBEdit13->text(), false));
}

void Tkehu_add_lishi::Button1Click() {
  HistoricSaveRequest request;
  request.mode = mode_;
  request.record = readRecord();
  // The year is taken from the combo, not from the loaded record, so picking another year saves
  // under that year.
  request.record.year = DBComboBox6->currentText();
  request.before = before_;
  // Edit3 is visible only after an Add opening, so an edit passes an empty string here.
  request.otherYears = Edit3->isVisible() || mode_ == EntryMode::Add ? Edit3->text() : QString();
  request.boxes = readBoxes().ticked();
  request.paidLock = paidLock_;
  SaveOutcome outcome;
  if (!showErrors(this, [&] { outcome = saveHistoricCustomer(db_, request, session()); }, u"保存失败，错误提示："_qs))
    return;
  if (!outcome.refusal.isEmpty()) return Prompt::current().warning(this, outcome.refusal);
  showMessages(outcome.messages);
  accept();
}

}  // namespace hc
