#pragma once

#include <QObject>
#include <QString>

namespace hc {

// Every window that changes what customers owe or have paid says so here, so
// the main window's household pictures follow whichever window made the
// change (a payment, a reversal, a deleted item, a batch run, an import).
class MoneyChanges : public QObject {
  Q_OBJECT

 public:
  static MoneyChanges& instance();

  // One customer's money changed.
  static void announceCustomer(const QString& address);
  // Money of many customers changed at once.
  static void announceMany();

 Q_SIGNALS:
  void customerChanged(const QString& address);
  void manyChanged();
};

}  // namespace hc
