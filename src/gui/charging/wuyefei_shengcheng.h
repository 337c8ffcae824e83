#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace hc {

class Database;

// 成批生成年度物业费: the property-fee items of one year for every customer
// with a property fee.
class TFwuyefei_shengcheng : public QDialog {
  Q_OBJECT

 public:
  explicit TFwuyefei_shengcheng(Database& db, QWidget* parent = nullptr);

  QLabel* Label1;        // 新年度
  QSpinBox* SpinEdit1;   // the year, 2000 to 2050
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  Database& db_;
};

}  // namespace hc
