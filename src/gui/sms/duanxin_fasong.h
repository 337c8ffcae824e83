#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace hc {

class Database;
class DataGrid;

// 短信发送: picks customers' mobile numbers into a list and queues one message
// per number; the main window's dispatch sends them. A top-level window of its own.
class TFduanxin_fasong : public QWidget {
  Q_OBJECT

 public:
  explicit TFduanxin_fasong(Database& db, QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // 客户选择
  QComboBox* ComboBox1;  // search kind
  QLineEdit* Edit1;
  QPushButton* Button1;  // 查询
  DataGrid* DBGrid1;
  QPushButton* Button2;  // >
  QPushButton* Button6;  // >>
  QGroupBox* GroupBox3;  // 手机号
  QPlainTextEdit* Memo1;
  QPushButton* Button7;  // 导出到EXCEL
  QGroupBox* GroupBox4;  // 短信内容
  QPlainTextEdit* Memo2;
  QRadioButton* RadioButton1;  // 立即发送
  QRadioButton* RadioButton2;  // 定时发送
  QLineEdit* Edit2;            // the planned time
  QPushButton* Button3;        // 发送
  QPushButton* Button4;        // 清空
  QPushButton* Button5;        // 关闭

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button6Click();
  void Button3Click();
  void Button4Click();
  void Button7Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildCustomers();
  QWidget* buildMessage();

  Database& db_;
  bool listed_ = false;
};

}  // namespace hc
