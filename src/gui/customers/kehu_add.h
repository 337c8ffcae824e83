#pragma once

#include "gui/customers/customer_entry_dialog.h"

class QLabel;

namespace hc {

// 客户管理: creates a customer of the current charge year or edits one, with
// its fee items. The customer list opens it with openForNew() or
// openForEdit(id) and exec(); afterwards savedAny() tells whether to search
// again, savedAddress() which customer was saved last.
class Tkehu_add : public CustomerEntryDialog {
  Q_OBJECT

 public:
  explicit Tkehu_add(Database& db, QWidget* parent = nullptr);

  void openForNew();
  // False (with the reason shown) when the customer is gone.
  bool openForEdit(qint64 id);

  bool savedAny() const { return !savedAddress_.isEmpty(); }
  QString savedAddress() const { return savedAddress_; }
  bool paidLock() const { return paidLock_; }

  QPushButton* Button1;  // 确定并关闭
  QPushButton* Button3;  // 确定后继续录入新客户
  QPushButton* Button2;  // 取消
  QLabel* savedNote;     // what "确定后继续录入新客户" saved and produced

 Q_SIGNALS:
  // After every successful save, also of "确定后继续录入新客户".
  void customerSaved(const QString& address);

 public Q_SLOTS:
  void Button1Click();
  void Button3Click();
  void Button2Click();

 protected:
  void composeAddress() override;
  void done(int result) override;

 private:
  void open(EntryMode mode, const CustomerRecord& record);
  // Runs the checks and the save; true when saved, with the "生成…" messages to show.
  bool save(SaveButton button, QStringList* messages);
  // A new record carrying the values "确定后继续录入新客户" keeps.
  CustomerRecord carriedRecord(const CustomerRecord& saved);

  std::optional<CustomerRecord> before_;
  bool paidLock_ = false;
  QString savedAddress_;
};

}  // namespace hc
