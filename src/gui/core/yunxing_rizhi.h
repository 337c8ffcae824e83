#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// The run-log viewer: every row of 运行日志, or those of a date range.
class TFyunxing_rizhi : public QDialog {
  Q_OBJECT

 public:
  explicit TFyunxing_rizhi(Database& db, QWidget* parent = nullptr);

  QCheckBox* CheckBox1;
  QDateEdit* dp1;
  QLabel* Label1;
  QDateEdit* dp2;
  QPushButton* Button1;
  DataGrid* DBGridEh1;

 public Q_SLOTS:
  void Button1Click();

 private:
  Database& db_;
};

}  // namespace hc
