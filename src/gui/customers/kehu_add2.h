#pragma once

#include "gui/customers/customer_entry_dialog.h"

namespace hc {

// 客户管理 for one charge year, current or archived: opened by the status
// change with openFor(address, year) and exec(); Accepted once saved.
class Tkehu_add2 : public CustomerEntryDialog {
  Q_OBJECT

 public:
  explicit Tkehu_add2(Database& db, QWidget* parent = nullptr);

  // False (with the reason shown) when the customer has no row of that year.
  bool openFor(const QString& address, const QString& year);
  bool paidLock() const { return paidLock_; }

  QPushButton* Button1;  // 确定

 public Q_SLOTS:
  void Button1Click();

 private:
  std::optional<CustomerRecord> before_;
  QString year_;
  bool paidLock_ = false;
};

}  // namespace hc
