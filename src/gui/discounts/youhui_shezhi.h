#pragma once

#include <QDialog>

class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 优惠设置: the early-payment discounts of the customer types.
class TFyouhui_shezhi : public QDialog {
  Q_OBJECT

 public:
  explicit TFyouhui_shezhi(Database& db, QWidget* parent = nullptr);

  DataGrid* DBGridEh1;
  QPushButton* Button1;  // 新增
  QPushButton* Button2;  // 删除

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  void refresh();

  Database& db_;
};

}  // namespace hc
