#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 预收费剩余查询: the prepaid balances, all or those of one customer name.
class TFyushou_shengyu_chaxun : public QDialog {
  Q_OBJECT

 public:
  explicit TFyushou_shengyu_chaxun(Database& db, QWidget* parent = nullptr);

  QCheckBox* CheckBox1;  // 客户姓名
  QLineEdit* Edit1;
  QPushButton* Button1;  // 查询
  DataGrid* DBGridEh1;

 public Q_SLOTS:
  void Button1Click();

 private:
  Database& db_;
};

}  // namespace hc
