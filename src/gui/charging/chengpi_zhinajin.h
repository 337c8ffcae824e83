#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace hc {

class Database;

// 成批生成滞纳金: the annual late fees of one charge year.
class TFchengpi_zhinajin : public QDialog {
  Q_OBJECT

 public:
  explicit TFchengpi_zhinajin(Database& db, QWidget* parent = nullptr);

  QLabel* Label1;        // 生成
  QComboBox* ComboBox1;  // charge year
  QLabel* Label2;        // 年度滞纳金
  QLabel* Label3;        // red note: the deadline has not passed
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void ComboBox1Change();
  void Button1Click();
  void Button2Click();

 private:
  Database& db_;
};

}  // namespace hc
