// The adjusting buttons (优惠, 减免) and the figures that follow the typed amount.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "engine/charging/charging_figures.h"
#include "engine/core/session.h"
#include "gui/charging/amount_box.h"
#include "gui/charging/shoufei.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Warning shown by itemChosen when no item is loaded.
const QString kChooseItem = u"请在右侧选择具体收哪个欠费记录,[收费年度错误]"_qs;

}  // namespace

// Pairs session().yonghuming with session().dangqian_niandu. Every engine call that adjusts an
// item gets this pair.
DeskClerk TFshoufei::clerk() const { return {session().yonghuming, session().dangqian_niandu}; }

// Each adjusting button calls this first and stops on false. So the later code in those handlers
// can dereference item_, at least until a reload clears it.
bool TFshoufei::itemChosen() {
  if (item_) return true;
  Prompt::current().warning(this, kChooseItem);
  return false;
}

// The engine's adjusting calls return an empty string when they succeed and a refusal text
// otherwise. On a refusal this returns false, so the caller stops before it reloads the item.
bool TFshoufei::adjusted(const QString& refusal) {
  if (refusal.isEmpty()) return true;
  Prompt::current().warning(this, refusal);
  return false;
}

// Refreshes the grid and rereads the item from the database, then refills every item box. If the
// item is no longer open, forgetItem clears it, so callers must check item_ afterwards.
// onlyThisItem narrows the grid to this item's number; false shows all open items again.
void TFshoufei::reloadChargedItem(bool onlyThisItem) {
  // The number is taken before item_ is replaced or reset below.
  const qint64 number = item_->number;
  showItems(onlyThisItem ? std::optional<qint64>(number) : std::nullopt);
  const std::optional<DeskItem> item = openItem(db_, address_, number);
  if (!item) {
    forgetItem();
    return;
  }
  item_ = item;
  positionGridOn(number);
  Edit14->setText(item->year);
  showYear(*item);
  Labelqfid->setText(QString::number(item->number));
  Labelscznj->setText(item->lastCollected.toString());
  Edit13->setText(item->arrears.toString());
  // The typed amount starts at the full arrears and is selected, so typing replaces it.
  Edit7->setText(Edit13->text());
  Edit7->setFocus();
  Edit7->selectAll();
  Edit15->setText(item->feeName);
  Edit19->setText(item->feeAmount.toString());
  Edit21->setText(item->lateFee.toString());
  Edit17->setText(item->shownRatio().toString());
  Edit18->setText(item->shownDiscount().toString());
  Edit12->setText(paidOnItem(db_, address_, item->year, item->feeName).toString());
  // Recomputed from the boxes just refilled.
  showAmountDue();
}

// Applies the yearly discount ratio in Edit17 to the item's year, using the session's
// jisuan_jingdu. Afterwards the grid shows only this item.
void TFshoufei::Button4Click() {
  if (!itemChosen()) return;
  QString refusal;
  // Bad text gives nullopt, and the caption names the field in the refusal.
  const std::optional<Money> ratio = readAmountBox(Edit17, u"全年优惠比例"_qs, &refusal);
  if (!ratio) {
    Prompt::current().warning(this, refusal);
    return;
  }
  // Database errors thrown inside are shown by showErrors instead of escaping the slot.
  showErrors(this, [&] {
    const Session& s = session();
    if (!adjusted(applyYearDiscount(db_, clerk(), address_, item_->year, *ratio, s.jisuan_jingdu))) return;
    reloadChargedItem(true);
  });
}

// Adds the reduction typed in Edit27 to the item's year and fee.
void TFshoufei::Button5Click() {
  if (!itemChosen()) return;
  QString refusal;
  const std::optional<Money> amount = readAmountBox(Edit27, u"再次减免"_qs, &refusal);
  if (!amount) {
    Prompt::current().warning(this, refusal);
    return;
  }
  showErrors(this, [&] {
    if (!adjusted(addItemReduction(db_, clerk(), address_, item_->year, item_->feeName, *amount))) return;
    Edit27->clear();  // applied: pressing again must not waive it twice
    reloadChargedItem(true);
    // The reload clears item_ when the item is no longer open.
    if (!item_) return;
    (item_->isOpeningFee() ? Edit37 : Edit26)->setText(item_->reduction.toString());
    showAmountDue();
  });
}

// Adds the reduction typed in Edit38 to the opening fee of the item's year, whatever item is
// loaded.
void TFshoufei::Button6Click() {
  if (!itemChosen()) return;
  QString refusal;
  const std::optional<Money> amount = readAmountBox(Edit38, u"再次减免"_qs, &refusal);
  if (!amount) {
    Prompt::current().warning(this, refusal);
    return;
  }
  showErrors(this, [&] {
    // The year is copied because the reload may reset item_.
    const QString year = item_->year;
    if (!adjusted(addOpeningFeeReduction(db_, clerk(), address_, year, *amount))) return;
    Edit38->clear();
    reloadChargedItem(true);
    // The opening fee's reduction so far, whichever item is being charged.
    if (item_ && item_->isOpeningFee())
      Edit37->setText(item_->reduction.toString());
    else
      Edit37->setText(loadDeskCustomer(db_, address_, year, session().dangqian_niandu).openingReduction.toString());
    showAmountDue();
  });
}

// Recomputes the arrears left and the change whenever the amounts are edited. While either box is
// empty, the previous figures stay. Unparsable text clears them.
void TFshoufei::amountsEdited() {
  if (Edit13->text().isEmpty() || Edit7->text().isEmpty()) return;
  const std::optional<Money> arrears = Money::parse(Edit13->text());
  const std::optional<Money> typed = Money::parse(Edit7->text());
  if (!arrears || !typed) {
    Edit8->clear();
    Edit22->clear();
    return;
  }
  try {
    const PaymentPreview preview = previewPayment(*arrears, *typed);
    Edit8->setText(preview.arrearsAfter.toString());
    Edit22->setText(preview.change.toString());
  } catch (const std::overflow_error&) {
    Edit8->clear();  // an amount beyond any real one; 确定 names it
    Edit22->clear();
  }
}

}  // namespace hc
