/*
 * Defines each function that charging_desk.h declares here so that it throws std::logic_error
 * through notBuilt(). No function here reads or writes the database, and a caller such as
 * beforePaymentDeadline, which goes through loadDeskYear, gets that exception.
 */
#include "engine/charging/charging_desk.h"

#include <stdexcept>

// Stand-ins until the desk's reads and writes are built; they refuse loudly.
namespace hc {
namespace {
// The [[noreturn]] attribute lets the non-void functions below end without a return statement.
[[noreturn]] void notBuilt() { throw std::logic_error("charging desk not built yet"); }
}  // namespace

bool isTakingsClosed(Database&, const QDate&) { notBuilt(); }
QDate proposedChargeDate(Database&, const QDate&) { notBuilt(); }
DeskCustomer loadDeskCustomer(Database&, const QString&, const QString&, const QString&) { notBuilt(); }
QList<DeskItem> openItems(Database&, const QString&) { notBuilt(); }
std::optional<DeskItem> openItem(Database&, const QString&, qint64) { notBuilt(); }
ResultTable openItemGrid(Database&, const QString&, std::optional<qint64>) { notBuilt(); }
std::optional<DeskYear> loadDeskYear(Database&, const QString&) { notBuilt(); }
Money paidOnItem(Database&, const QString&, const QString&, const QString&) { notBuilt(); }
Money discountSettingRatio(Database&, const QString&, const QDate&) { notBuilt(); }
Money discountAmountOf(Money, Money, const QString&) { notBuilt(); }
void applyYearDiscount(Database&, const QString&, const QString&, const QString&, Money, const QString&) { notBuilt(); }
void addItemReduction(Database&, const QString&, const QString&, const QString&, const QString&, Money) { notBuilt(); }
void addOpeningFeeReduction(Database&, const QString&, const QString&, const QString&, Money) { notBuilt(); }
LateFeeRefresh refreshOnTheFlyLateFee(Database&, const DeskItem&, const ChargedItem&, const std::optional<QDate>&,
                                      const QDateTime&, const LateFeeSettings&, const QString&, const QString&,
                                      const QString&) {
  notBuilt();
}
std::optional<LateFeeUpdate> accrueLateFeeOnChoice(Database&, const DeskItem&, const std::optional<QDate>&,
                                                   const std::optional<QDate>&, const QDateTime&,
                                                   const LateFeeSettings&) {
  notBuilt();
}

}  // namespace hc
