#pragma once

#include <QDialog>
#include <optional>

#include "engine/charging/charging_desk.h"
#include "engine/charging/payment_service.h"
#include "engine/charging/receipt_facts.h"
#include "gui/report/receipt_printing.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;
class DataGrid;
class TFshoufei_tishi;

// 热费收费: the counter clerk's window for one customer. It shows the
// customer, the open fee items and the figures of the item being charged,
// adjusts that item (discount, reductions) and takes one payment against it,
// then has the receipt printed. The window lives for the session and is reused.
class TFshoufei : public QDialog {
  Q_OBJECT

 public:
  TFshoufei(Database& db, QString dataFolder, QWidget* parent = nullptr);
  ~TFshoufei() override;

  // Resets the window and loads the customer with this 联系地址 ("0" or an
  // unknown address: empty fields and no items); the caller then shows it.
  void openFor(const QString& address);

  QString customerKey() const { return address_; }
  // The receipt of the last payment taken (empty when none, or when it could
  // not be read back), and the kind it was sent to print as (nullopt when
  // nothing was printed, e.g. "直接关闭").
  const ReceiptFacts& lastReceipt() const;
  std::optional<ReceiptKind> lastReceiptKind() const { return lastReceiptKind_; }
  const std::optional<TakenPayment>& lastPayment() const { return lastPayment_; }
  TFshoufei_tishi& splitDialog() const { return *tishi_; }

  // Customer data.
  QLineEdit *Edit1, *Edit10, *Edit2, *Edit31, *Edit3, *Edit9, *Edit23, *Edit24, *Edit25, *Edit39, *Edit32, *Edit33,
      *Edit4, *Edit5, *Edit6, *Edit34, *Edit30, *Edit40;
  QPushButton* Button1;  // 选择客户
  // 欠费记录
  DataGrid* DBGridEh1;
  // 收费信息
  QGroupBox* GroupBox1;
  QLineEdit *Edit14, *Edit15, *Edit19, *Edit28, *Edit29, *Edit35, *Edit21, *Edit17, *Edit18, *Edit26, *Edit27,
      *Edit37, *Edit38, *Edit20, *Edit12, *Edit13, *Edit7, *Edit22, *Edit8, *Edit16, *Edit11, *Edit36;
  QDateEdit* dp1;
  QPushButton *Button4, *Button5, *Button6;  // 优惠, 减免, 减免 (opening fee)
  QLabel* Labelqfid;   // 编号 of the item being charged (hidden)
  QLabel* Labelscznj;  // its 上次收取滞纳金 (hidden)
  // 操作
  QGroupBox* GroupBox2;
  QPushButton *Button2, *Button3;  // 确定, 取消
  // 收费完毕，请选择打印样式选择
  QGroupBox* GroupBox4;
  QPushButton *Button7, *Button8, *Button9;  // 默认样式, 其他样式, 直接关闭

 Q_SIGNALS:
  // A payment was committed for this customer; the main window redraws it.
  void paymentTaken(const QString& address);

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void DBGridEh1CellClick(int row);

 private:
  // Layout (shoufei.cpp).
  QWidget* buildCustomerGroup();
  QWidget* buildItemGroup();
  QWidget* buildChargeGroup();
  QWidget* buildButtonGroups();
  void applyRights();

  // Customer and items (shoufei_items.cpp).
  void resetFigures();
  void forgetItem();
  void showCustomer(const DeskCustomer& c);
  void showItemCustomer(const DeskItem& item);
  void showYear(const DeskItem& item);
  void showItems(std::optional<qint64> onlyNumber = std::nullopt);
  enum class LoadedBy { Opening, Click };
  void loadItem(DeskItem item, LoadedBy by);
  void showItemFigures(const DeskItem& item);
  void showAmountDue();
  void positionGridOn(qint64 number);
  void customerChosen(const QString& address);
  Money shownReduction() const;
  Money shownMoney(const QLineEdit* box) const;

  // Adjustments and amounts (shoufei_adjust.cpp).
  // Whether an item is being charged; says what to do when not.
  bool itemChosen();
  // Whether the engine took an adjustment; shows its refusal when not.
  bool adjusted(const QString& refusal);
  // Shows the item being charged again as stored, the grid listing only it or all items.
  void reloadChargedItem(bool onlyThisItem);
  void amountsEdited();
  // The session's operator and year, as the engine's adjustments take them.
  DeskClerk clerk() const;

  // Payment (shoufei_payment.cpp).
  std::optional<PaymentRequest> readRequest();
  bool askSplit(PaymentRequest& request);
  void paymentRecorded(const TakenPayment& taken);

  // Receipt (shoufei_receipt.cpp).
  void readReceipt(const TakenPayment& taken);
  void printAndClose(std::optional<ReceiptKind> kind);

  Database& db_;
  QString dataFolder_;
  TFshoufei_tishi* tishi_;
  QString address_;
  std::optional<DeskItem> item_;
  std::optional<DeskYear> year_;
  DeskCustomer customer_;
  std::optional<ReceiptFacts> lastReceipt_;
  std::optional<ReceiptKind> lastReceiptKind_;
  std::optional<TakenPayment> lastPayment_;
};

}  // namespace hc
