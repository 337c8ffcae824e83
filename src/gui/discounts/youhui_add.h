#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// 优惠编辑: a new early-payment discount of a customer type. 确定 saves it and
// closes; 取消 or closing otherwise saves nothing.
class TFyouhui_add : public QDialog {
  Q_OBJECT

 public:
  explicit TFyouhui_add(Database& db, QWidget* parent = nullptr);

  QComboBox* ComboBox1;  // 客户类型
  QLineEdit* Edit1;      // 优惠比率
  QLabel* Label4;        // the hint beside it
  QDateEdit* dp1;        // 截止日期
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Database& db_;
};

}  // namespace hc
