// The customer and the item being charged: opening, item loading, the
// customer list's choice.
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/access/rights.h"
#include "engine/charging/charging_figures.h"
#include "engine/core/session.h"
#include "gui/charging/shoufei.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/customerlist/open_customer_list.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// An address of "0" is treated like an empty one: no customer is loaded.
const QString kNoCustomer = u"0"_qs;

// Empty or non-ISO text gives nullopt.
std::optional<QDate> dateOf(const QString& iso) {
  const QDate d = QDate::fromString(iso, Qt::ISODate);
  if (!d.isValid()) return std::nullopt;
  return d;
}

void showFocused(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setFocus();
  edit->selectAll();
}

}  // namespace

// Resets the whole window for a new address and clears the previous payment and receipt. GroupBox4
// is hidden again because only paymentRecorded shows it. The date is first set to today, so if
// proposedChargeDate fails, today stays.
void TFshoufei::openFor(const QString& address) {
  address_ = address;
  lastPayment_.reset();
  lastReceipt_.reset();
  lastReceiptKind_.reset();
  GroupBox1->setEnabled(true);
  GroupBox2->setEnabled(true);
  GroupBox4->hide();
  Button2->setEnabled(true);
  dp1->setDate(QDate::currentDate());
  customer_ = DeskCustomer{};
  showCustomer(customer_);
  resetFigures();
  applyRights();
  // The grid stays empty until showItems fills it.
  DBGridEh1->setData(ResultTable{});
  showErrors(this, [&] {
    dp1->setDate(proposedChargeDate(db_, QDate::currentDate()));
    if (address_.isEmpty() || address_ == kNoCustomer) return;
    customer_ = loadDeskCustomer(db_, address_, QString(), session().dangqian_niandu);
    showCustomer(customer_);
    const QList<DeskItem> items = openItems(db_, address_);
    showItems();
    if (items.isEmpty()) return;
    Edit15->setText(items.first().feeName);
    // Opening-fee items show a discount ratio of 0.
    if (items.first().isOpeningFee()) Edit17->setText(u"0"_qs);
    // Only a single open item is loaded automatically. With several, the clerk picks one in the
    // grid.
    if (items.size() == 1) loadItem(items.first(), LoadedBy::Opening);
  });
}

void TFshoufei::resetFigures() {
  // Clearing the item first makes itemChosen refuse until another item is loaded.
  forgetItem();
  // The invoice number belongs to one payment; the collector stays for the next customer.
  for (QLineEdit* e : {Edit7, Edit8, Edit27, Edit38, Edit22, Edit28, Edit29, Edit35, Edit16}) e->clear();
  // These figure boxes show 0 rather than empty, so shownMoney and the amount due read 0.
  for (QLineEdit* e : {Edit12, Edit13, Edit14, Edit15, Edit19, Edit18, Edit20, Edit21}) e->setText(u"0"_qs);
}

// Also clears year_, so the late-fee code sees no cutoff until showYear runs again.
void TFshoufei::forgetItem() {
  item_.reset();
  year_.reset();
  Labelqfid->clear();
  Labelscznj->clear();
  Edit14->setText(u"0"_qs);
}

void TFshoufei::showCustomer(const DeskCustomer& c) {
  // An unknown customer shows empty boxes, not zeros.
  auto money = [&](Money m) { return c.found ? m.toString() : QString(); };
  Edit1->setText(c.name);
  Edit10->setText(c.unit);
  Edit2->setText(c.telephone);
  Edit31->setText(c.manualCode);
  // The address box stays empty for an unknown customer.
  Edit3->setText(c.found ? c.address : QString());
  Edit9->setText(c.station);
  Edit23->setText(c.district);
  Edit24->setText(c.building);
  Edit25->setText(c.room);
  Edit39->setText(c.mobile);
  Edit32->setText(c.otherInfo);
  Edit40->setText(c.otherInfo);
  Edit33->setText(c.customerType);
  Edit4->setText(money(c.area));
  Edit5->setText(money(c.standard));
  Edit6->setText(money(c.heatingFee));
  Edit34->setText(money(c.openingFee));
  Edit30->setText(c.lastPayment);
  Edit11->setText(c.remark);
  Edit17->setText(money(c.discountRatio));
  Edit26->setText(money(c.reduction));
  Edit37->setText(money(c.openingReduction));
}

void TFshoufei::showYear(const DeskItem& item) {
  // A missing year row leaves year_ empty, and the boxes then show a default DeskYear's texts.
  year_ = loadDeskYear(db_, item.year);
  const DeskYear y = year_.value_or(DeskYear{});
  // Property fees show the property period; every other fee shows the heating period.
  Edit28->setText(item.isPropertyFee() ? y.propertyFrom : y.heatingFrom);
  Edit29->setText(item.isPropertyFee() ? y.propertyTo : y.heatingTo);
  Edit35->setText(y.cutoffText);
}

// The customer row of the item's year, with the reduction that goes with the
// item. Arrears taken over from a year without an archived row keep the
// customer shown, so the payment and its receipt still name the customer.
void TFshoufei::showItemCustomer(const DeskItem& item) {
  const DeskCustomer ofYear = loadDeskCustomer(db_, address_, item.year, session().dangqian_niandu);
  // If the year has no customer row, the customer_ already shown is kept.
  if (ofYear.found) customer_ = ofYear;
  showCustomer(customer_);
  // For a property fee, the reduction box shows the customer's property reduction.
  if (customer_.found && item.isPropertyFee()) Edit26->setText(customer_.propertyReduction.toString());
}

// With nullopt the grid lists every open item of the address.
void TFshoufei::showItems(std::optional<qint64> onlyNumber) {
  DBGridEh1->setData(openItemGrid(db_, address_, onlyNumber));
}

// Scans every row. If several rows carry the number, the last one stays current. With no match,
// the current row is unchanged.
void TFshoufei::positionGridOn(qint64 number) {
  for (int row = 0; row < DBGridEh1->rowCount(); ++row)
    if (DBGridEh1->value(row, u"编号"_qs).toLongLong() == number) DBGridEh1->setCurrentRow(row);
}

// The item is reread rather than taken from the grid, because the grid may be outdated.
void TFshoufei::DBGridEh1CellClick(int row) {
  const qint64 number = DBGridEh1->value(row, u"编号"_qs).toLongLong();
  showErrors(this, [&] {
    const std::optional<DeskItem> item = openItem(db_, address_, number);
    if (!item) {
      showItems();  // another workstation settled it meanwhile
      return;
    }
    loadItem(*item, LoadedBy::Click);
  });
}

// The order matters. year_ must be set before the late fee needs its cutoff. The customer must be
// shown before shownReduction reads the reduction boxes. The discount must be applied before the
// arrears are shown.
void TFshoufei::loadItem(DeskItem item, LoadedBy by) {
  const Session& s = session();
  item_ = item;
  Labelqfid->setText(QString::number(item.number));
  Edit15->setText(item.feeName);
  Edit14->setText(item.year);
  const Money paid = paidOnItem(db_, address_, item.year, item.feeName);
  Edit12->setText(paid.toString());
  showYear(item);
  showItemCustomer(item);

  // The item shows and keeps the discount it carries. In the current year the
  // customer type's early-payment setting is given to the items that carry none.
  if (item.year == s.dangqian_niandu && !item.isOpeningFee()) {
    // A refused discount setting is only warned about, and loading continues. The setting is
    // applied as of the charge date in dp1.
    if (const QString refused = applyDiscountSetting(db_, clerk(), address_, item.year, dp1->date(), s.jisuan_jingdu);
        !refused.isEmpty())
      Prompt::current().warning(this, refused);
    // Reread because applying the setting may have changed the item's discount and arrears.
    const std::optional<DeskItem> discounted = openItem(db_, address_, item.number);
    if (!discounted) {
      forgetItem();
      showItems();
      return;
    }
    item = *discounted;
    item_ = item;
    showItems();
    positionGridOn(item.number);
  }
  Edit17->setText(item.shownRatio().toString());

  Labelscznj->setText(item.lastCollected.toString());
  Edit13->setText(item.arrears.toString());
  showFocused(Edit7, Edit13->text());
  if (item.isPropertyFee()) {
    Edit5->setText(item.standard.toString());
    Edit6->setText(item.feeAmount.toString());
  }
  // The opening-fee reduction button is set only on a click. When the item is loaded by openFor,
  // its state is left as it was.
  if (by == LoadedBy::Click)
    Button6->setEnabled(item.isOpeningFee() && hasRight(s, kDeskRightColumn, kReductionRightPosition));
  Edit19->setText(item.feeAmount.toString());
  Edit21->setText(item.lateFee.toString());
  const Money discount = item.shownDiscount();
  Edit18->setText(discount.toString());

  // The late fee is recomputed here only when it is counted by days overdue.
  const LateFeeSettings settings = LateFeeSettings::fromSession(s);
  if (settings.byDaysOverdue()) {
    // shownReduction reads item_, which is already this item.
    const ChargedItem figures{item.arrears, item.feeAmount, paid, shownReduction(), discount};
    const bool opening = by == LoadedBy::Opening;
    const LateFeeRefresh fresh = refreshOnTheFlyLateFee(
        db_, item, figures, year_ ? year_->cutoff : std::nullopt, QDateTime::currentDateTime(), settings,
        s.dangqian_niandu, opening ? u"产生负数4"_qs : u"产生负数5"_qs,
        opening ? QString() : u"地址："_qs + address_);
    Edit21->setText(fresh.lateFee.toString());
    Edit13->setText(fresh.arrears.toString());
    showFocused(Edit7, Edit13->text());
    if (fresh.itemRemoved || fresh.itemGone) {
      // Once item_ is reset, the adjusting buttons refuse until another item is chosen.
      item_.reset();  // settled by its late fee, or paid elsewhere meanwhile
    } else {
      item_->lateFee = fresh.lateFee;
      item_->arrears = fresh.arrears;
    }
    showItems();
    // If the item was removed, no row matches and the current row stays.
    positionGridOn(item.number);
  }
  showAmountDue();
}

// Empty or unparsable text counts as zero.
Money TFshoufei::shownMoney(const QLineEdit* box) const { return Money::parse(box->text()).value_or(Money()); }

Money TFshoufei::shownReduction() const {
  // Without an item, the fee reduction box Edit26 is used.
  const bool openingFee = item_ && item_->isOpeningFee();
  return shownMoney(openingFee ? Edit37 : Edit26);
}

void TFshoufei::showAmountDue() {
  // The amount due comes from the fee amount, discount, late fee and reduction boxes, as shown at
  // that moment.
  Edit20->setText(amountDue(shownMoney(Edit19), shownMoney(Edit18), shownMoney(Edit21), shownReduction()).toString());
}

// The list runs modally. The connection writes into the local chosen, so it is disconnected before
// chosen goes out of scope. If the list emits several addresses, the last one wins.
void TFshoufei::Button1Click() {
  Tkehu_list& list = customerListOf(this, db_);
  list.setSelectionMode(u"交费"_qs);
  QString chosen;
  const QMetaObject::Connection c =
      connect(&list, &Tkehu_list::customerChosen, this, [&chosen](const QString& address) { chosen = address; });
  list.exec();
  disconnect(c);
  if (!chosen.isEmpty()) customerChosen(chosen);
}

// Unlike loadItem, this path accrues the late fee from the customer's last payment date. It does
// not apply the discount setting.
void TFshoufei::customerChosen(const QString& address) {
  const Session& s = session();
  address_ = address;
  // Nothing of the previous customer's item may stay chargeable.
  resetFigures();
  showErrors(this, [&] {
    customer_ = loadDeskCustomer(db_, address_, QString(), s.dangqian_niandu);
    showCustomer(customer_);
    const QList<DeskItem> items = openItems(db_, address_);
    showItems();
    // With no open item or with several, only the customer and the grid are shown.
    if (items.size() != 1) return;

    DeskItem item = items.first();
    item_ = item;
    Edit14->setText(item.year);
    showYear(item);
    Edit15->setText(item.feeName);
    Labelqfid->setText(QString::number(item.number));
    Labelscznj->setText(item.lastCollected.toString());
    const LateFeeSettings settings = LateFeeSettings::fromSession(s);
    if (settings.byDaysOverdue()) {
      const std::optional<LateFeeUpdate> accrued =
          accrueLateFeeOnChoice(db_, item, dateOf(customer_.lastPayment), year_ ? year_->cutoff : std::nullopt,
                                QDateTime::currentDateTime(), settings);
      // When nullopt comes back, the item keeps the late fee and arrears it was read with.
      if (accrued) {
        item.lateFee = accrued->lateFee;
        item.arrears = accrued->arrears;
        item_ = item;
        showItems();
      }
    }
    Edit21->setText(item.lateFee.toString());
    Edit13->setText(item.arrears.toString());
    Edit19->setText(item.feeAmount.toString());
    Edit17->setText(item.shownRatio().toString());
    Edit12->setText(paidOnItem(db_, address_, item.year, item.feeName).toString());
    Edit18->setText(item.shownDiscount().toString());
    showFocused(Edit7, Edit13->text());
    showAmountDue();
  });
}

}  // namespace hc
