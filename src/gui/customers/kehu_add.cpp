/*
 * Drives the shared entry form for adding and editing customers of the current charge year.
 * openForNew and openForEdit load a record and hand it to open. open sets the mode, keeps the
 * original record for edits and decides which amount fields and option boxes are editable. Only
 * then does it turn readyGate_ on, so address composition does not fire while the controls are
 * being filled. save runs checkCustomerSave, which may ask questions through PromptDialogue, and
 * then saveCustomer. The two save buttons differ in what follows: closing, or reopening in Add
 * mode with the location and amount values carried over.
 */
#include "gui/customers/kehu_add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/customers/customer_entry_save.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

Tkehu_add::Tkehu_add(Database& db, QWidget* parent) : CustomerEntryDialog(db, "DBComboBox6", parent) {
  setObjectName(u"Tkehu_add"_qs);
  Button1 = named(new QPushButton(u"确定并关闭"_qs, this), "Button1");
  Button3 = named(new QPushButton(u"确定后继续录入新客户"_qs, this), "Button3");
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");
  // Without auto-default, Enter in a field does not press a save button; the base dialog's key
  // handling moves focus instead.
  for (QPushButton* b : {Button1, Button3, Button2}) b->setAutoDefault(false);
  auto* panel = named(new QWidget(this), "Panel1");
  auto* buttons = new QHBoxLayout(panel);
  savedNote = named(new QLabel(panel), "savedNote");
  savedNote->setWordWrap(true);
  buttons->addWidget(savedNote, 1);
  for (QPushButton* b : {Button1, Button3, Button2}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addWidget(panel);
  connect(Button1, &QPushButton::clicked, this, &Tkehu_add::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &Tkehu_add::Button3Click);
  connect(Button2, &QPushButton::clicked, this, &Tkehu_add::Button2Click);
  setStatuses(customerStatuses());
}

void Tkehu_add::openForNew() {
  savedNote->clear();
  CustomerRecord record;
  // If building the new record fails, open is skipped and the controls keep their previous
  // content.
  if (!showErrors(this, [&] { record = newCustomerRecord(db_, session()); })) return;
  open(EntryMode::Add, record);
}

bool Tkehu_add::openForEdit(qint64 id) {
  savedNote->clear();
  std::optional<CustomerRecord> record;
  if (!showErrors(this, [&] { record = loadCustomerRecord(db_, id); })) return false;
  if (!record) {
    Prompt::current().warning(this, u"没有找到该客户，可能已经被删除"_qs);
    return false;
  }
  open(EntryMode::Edit, *record);
  return true;
}

void Tkehu_add::open(EntryMode mode, const CustomerRecord& record) {
  const Session& s = session();
  // The gate stays off while showRecord and showBoxes fill the controls, so filling them cannot
  // overwrite the loaded address with a composed one.
  readyGate_ = false;
  mode_ = mode;
  before_ = mode == EntryMode::Edit ? std::optional<CustomerRecord>(record) : std::nullopt;
  PageControl1->setCurrentIndex(0);
  GroupBox1->setTitle(u"当前年度："_qs + s.dangqian_niandu);
  showRecord(record);
  // The address is typed only for a new customer; in an edit it cannot be changed here.
  DBEdit7->setEnabled(mode == EntryMode::Add);
  const bool hasYear = !s.dangqian_niandu.isEmpty();
  // With a charge year an existing customer's amounts change only through the
  // area and status changes.
  const bool amountsOpen = !hasYear || mode == EntryMode::Add;
  for (QLineEdit* e : {DBEdit2, DBEdit6, DBEdit10, DBEdit11}) e->setEnabled(amountsOpen);
  DBEdit9->setEnabled(amountsOpen);
  OptionBoxes boxes = boxesAtOpening(record, mode, s);
  paidLock_ = false;
  // For a new customer, or with no charge year set, paidLock_ stays false.
  if (mode == EntryMode::Edit && hasYear &&
      !showErrors(this, [&] { paidLock_ = hasPaidLock(db_, record.address, s.dangqian_niandu); }))
    paidLock_ = true;  // unknown: the safe side
  // Under the lock, lockFeeBoxes adjusts the fee boxes before they are shown, and customer type
  // and status are disabled as well.
  if (paidLock_) lockFeeBoxes(boxes);
  showBoxes(boxes);
  DBComboBox2->setEnabled(!paidLock_);
  DBComboBox1->setEnabled(!paidLock_);
  readyGate_ = true;
}

void Tkehu_add::composeAddress() {
  if (!readyGate_) return;
  // With a charge year set, only a new customer's address is composed; with no year, edits are
  // composed too.
  if (!session().dangqian_niandu.isEmpty() && mode_ != EntryMode::Add) return;
  DBEdit7->setText(hc::composeAddress(DBComboBox3->currentText(), DBComboBox4->currentText(),
                                      DBComboBox5->currentText(), DBEdit12->text(), DBEdit13->text(),
                                      CheckBox1->isChecked()));
}

bool Tkehu_add::save(SaveButton button, QStringList* messages) {
  CustomerSaveRequest request;
  request.button = button;
  request.mode = mode_;
  request.record = readRecord();
  request.before = before_;
  request.boxes = readBoxes().ticked();
  request.paidLock = paidLock_;
  request.year = session().dangqian_niandu;

  PromptDialogue dialogue(this);
  CheckResult check;
  if (!showErrors(this, [&] { check = checkCustomerSave(db_, request, session(), dialogue); })) return false;
  // Cancelled means the clerk declined one of the dialogue's questions, so nothing is shown.
  if (check.outcome == CheckOutcome::Cancelled) return false;
  if (check.outcome == CheckOutcome::Refused) {
    Prompt::current().warning(this, check.refusal);
    return false;
  }
  // The gate is off during the save so that control updates cannot recompose the address. It is
  // turned back on whether the save ran or not.
  readyGate_ = false;
  SaveOutcome outcome;
  const bool ran = showErrors(this, [&] { outcome = saveCustomer(db_, request, session()); }, u"保存失败，错误提示："_qs);
  readyGate_ = true;
  if (!ran) return false;
  if (!outcome.refusal.isEmpty()) {
    Prompt::current().warning(this, outcome.refusal);
    return false;
  }
  *messages = outcome.messages;
  // savedAny() turns true at the first successful save and, since no opening clears savedAddress_,
  // stays true for later openings of this window.
  savedAddress_ = request.record.address.trimmed();
  Q_EMIT customerSaved(savedAddress_);
  return true;
}

void Tkehu_add::Button1Click() {
  QStringList messages;
  if (!save(SaveButton::SaveAndClose, &messages)) return;
  showMessages(messages);
  accept();
}

CustomerRecord Tkehu_add::carriedRecord(const CustomerRecord& saved) {
  CustomerRecord next;
  // If creating the new record fails, the carried values still go onto a default record.
  showErrors(this, [&] { next = newCustomerRecord(db_, session()); });
  next.type = saved.type;
  next.region = saved.region;
  next.district = saved.district;
  next.building = saved.building;
  next.unit = saved.unit;
  next.floor = saved.floor;
  next.buildingArea = saved.buildingArea;
  next.ratio = saved.ratio;
  next.area = saved.area;
  next.standard = saved.standard;
  next.status = saved.status;
  next.heatingFee = saved.heatingFee;
  return next;
}

void Tkehu_add::Button3Click() {
  // Record and boxes are read before saving because open below refills the controls with the
  // carried record.
  const CustomerRecord saved = readRecord();
  const OptionBoxes boxes = readBoxes();
  QStringList messages;
  if (!save(SaveButton::SaveAndContinue, &messages)) return;
  // A line in the window, not a box per message: the clerk goes straight on to the next customer.
  messages.prepend(u"已保存 "_qs + savedAddress_);
  // For example, with one message M after saving address A, the note reads "已保存 A，M。请继续录入新客户".
  savedNote->setText(messages.join(u"，"_qs) + u"。请继续录入新客户"_qs);
  open(EntryMode::Add, carriedRecord(saved));
  // The saved customer's ticked boxes replace the ones open chose through boxesAtOpening.
  showBoxes(boxes);
  DBEdit13->setFocus();
}

void Tkehu_add::Button2Click() { reject(); }

// The gate is turned off on closing so that nothing can recompose the address until the next open
// turns it on again.
void Tkehu_add::done(int result) {
  readyGate_ = false;
  CustomerEntryDialog::done(result);
}

}  // namespace hc
