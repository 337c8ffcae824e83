#pragma once

#include "gui/customers/customer_entry_dialog.h"

class QLabel;

namespace hc {

// 历史客户资料补充录入: an archived customer row of an earlier charge year,
// and with status "使用" the same customer's heating fee in further archived
// years. The history tab of the customer list opens it with openForNew() or
// openForEdit(address, year) and exec(); Accepted once saved.
class Tkehu_add_lishi : public CustomerEntryDialog {
  Q_OBJECT

 public:
  explicit Tkehu_add_lishi(Database& db, QWidget* parent = nullptr);

  void openForNew();
  bool openForEdit(const QString& address, const QString& year);
  bool paidLock() const { return paidLock_; }

  QComboBox* DBComboBox6;  // 历史年度
  QLineEdit* Edit3;        // 其他年度
  QLabel* Label20;         // the hint below 其他年度
  QPushButton* Button1;    // 确定
  QPushButton* Button2;    // 取消

 public Q_SLOTS:
  void Button1Click();

 protected:
  void composeAddress() override;

 private:
  void open(EntryMode mode, const CustomerRecord& record);

  std::optional<CustomerRecord> before_;
  bool paidLock_ = false;
};

}  // namespace hc
