#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 短信平台发送详细情况: the message queue with each row's result; deletes
// rows and shows the account's remaining messages (asked in the background).
class TFduanxin_fasong_xiangxi : public QDialog {
  Q_OBJECT

 public:
  explicit TFduanxin_fasong_xiangxi(Database& db, QWidget* parent = nullptr);

  DataGrid* DBGrid1;
  QPushButton* Button1;  // 删除
  QPushButton* Button2;  // 全部删除
  QPushButton* Button3;  // 帐户余额查询
  QLabel* Label1;        // the remaining messages

  bool checking() const { return checking_; }

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void reload();

 private:
  Database& db_;
  bool checking_ = false;
};

}  // namespace hc
