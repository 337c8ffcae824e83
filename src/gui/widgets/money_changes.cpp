/*
 * Relays money-change notices through one shared instance: the static announce calls emit its
 * signals, so listeners connect to instance().
 */
#include "gui/widgets/money_changes.h"

namespace hc {

MoneyChanges& MoneyChanges::instance() {
  static MoneyChanges changes;
  return changes;
}

void MoneyChanges::announceCustomer(const QString& address) { Q_EMIT instance().customerChanged(address); }

void MoneyChanges::announceMany() { Q_EMIT instance().manyChanged(); }

}  // namespace hc
