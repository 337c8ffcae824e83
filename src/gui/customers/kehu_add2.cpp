/*
 * Edits one customer's row for a given charge year, current or archived, and saves it through
 * saveYearEdit. openFor chooses where the row comes from by comparing the year with the session's
 * current year, and reads the paid lock in the same step. It then disables the address and amount
 * fields and leaves location and property fields to administrators. When the year has payments, it
 * also locks customer type and the fee boxes. The constructor fixes the mode to Edit and turns
 * deriveAmounts_ off.
 */
#include "gui/customers/kehu_add2.h"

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

Tkehu_add2::Tkehu_add2(Database& db, QWidget* parent) : CustomerEntryDialog(db, "DBLookupComboBox1", parent) {
  setObjectName(u"Tkehu_add2"_qs);
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button1->setAutoDefault(false);
  auto* panel = named(new QWidget(this), "Panel1");
  auto* buttons = new QHBoxLayout(panel);
  buttons->addStretch();
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addWidget(panel);
  connect(Button1, &QPushButton::clicked, this, &Tkehu_add2::Button1Click);
  setStatuses(customerStatuses());
  // Amounts of a given year are not derived here.
  deriveAmounts_ = false;
  mode_ = EntryMode::Edit;
  // Enter on 当前状态 goes to 身份证号, and Enter on 换算比例 goes to 确定, instead of the next control.
  enterJumps_ = {{DBComboBox1, DBEdit5}, {DBEdit11, Button1}};
}

bool Tkehu_add2::openFor(const QString& address, const QString& year) {
  const Session& s = session();
  // The year alone decides the source: the session's current year reads the live customer by
  // address, and any other year reads the archive.
  const bool current = year == s.dangqian_niandu;
  std::optional<CustomerRecord> record;
  if (!showErrors(this, [&] {
        record = current ? findCustomerByAddress(db_, address) : loadArchivedRecord(db_, address, year);
        // The lock is read only when a row was found, for the requested year.
        if (record) paidLock_ = hasPaidLock(db_, address, year);
      }))
    return false;
  if (!record) {
    Prompt::current().warning(this, u"没有找到该客户%1年度的资料"_qs.arg(year));
    return false;
  }
  year_ = year;
  before_ = record;
  PageControl1->setCurrentIndex(0);
  GroupBox1->setTitle(u"当前年度："_qs + year);
  showRecord(*record);
  // Address, heating area, fee standard, fee amount and ratio are never editable in this window.
  for (QLineEdit* e : {DBEdit7, DBEdit2, DBEdit6, DBEdit10, DBEdit11}) e->setEnabled(false);
  const bool admin = hasAdministratorPrivilege(s);
  for (QWidget* w : std::initializer_list<QWidget*>{DBEdit18, DBEdit19, DBComboBox2, DBComboBox3, DBComboBox4,
                                                    DBComboBox5, regionBox, DBEdit12, DBEdit13})
    w->setEnabled(admin);
  // An archived row has no property fee.
  for (QWidget* w : std::initializer_list<QWidget*>{DBEdit18, DBEdit19, Label18, Label19}) w->setVisible(current);
  OptionBoxes boxes = boxesAtOpening(*record, EntryMode::Edit, s);
  if (paidLock_) lockFeeBoxes(boxes);
  showBoxes(boxes);
  // Customer type needs administrator rights and no paid lock; status needs only the absence of a
  // lock.
  DBComboBox2->setEnabled(admin && !paidLock_);
  DBComboBox1->setEnabled(!paidLock_);
  return true;
}

void Tkehu_add2::Button1Click() {
  CustomerSaveRequest request;
  request.button = SaveButton::YearEdit;
  request.mode = EntryMode::Edit;
  request.record = readRecord();
  request.before = before_;
  request.boxes = readBoxes().ticked();
  request.paidLock = paidLock_;
  request.year = year_;
  PromptDialogue dialogue(this);
  CheckResult check;
  if (!showErrors(this, [&] { check = checkCustomerSave(db_, request, session(), dialogue); })) return;
  if (check.outcome == CheckOutcome::Cancelled) return;
  // A refusal shows its reason and leaves the window open for correction.
  if (check.outcome == CheckOutcome::Refused) return Prompt::current().warning(this, check.refusal);
  SaveOutcome outcome;
  // This window never turns readyGate_ on and keeps the base class's empty composeAddress, so the
  // address is not recomposed around the save.
  if (!showErrors(this, [&] { outcome = saveYearEdit(db_, request, session()); }, u"保存失败，错误提示："_qs)) return;
  if (!outcome.refusal.isEmpty()) return Prompt::current().warning(this, outcome.refusal);
  showMessages(outcome.messages);
  accept();
}

}  // namespace hc
