#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;

namespace hc {

class Database;
class DataGrid;

// 新年度设置: creates the new charge year with every household's fee items, and
// checks which customers were stopped in two archived years. Accepted only when
// the year was created; a failed creation closes the window too, a refusal
// keeps it open so the clerk can correct the year.
class TFdangqian_niandu : public QDialog {
  Q_OBJECT

 public:
  explicit TFdangqian_niandu(Database& db, QWidget* parent = nullptr);

  QSpinBox* se1;         // 新年度
  QDateEdit* dp1;        // 交费截止日期
  QDateEdit* dp2;        // 供暖开始日期
  QDateEdit* dp3;        // 供暖结束日期
  QCheckBox* CheckBox1;  // 冲减预收款
  QPushButton* Button1;  // 设置
  QPushButton* Button2;  // 退出
  QLabel* Label3;        // the note on carrying the customers over
  QLabel* Label4;        // 前两年年度：
  QComboBox* ComboBox1;
  QComboBox* ComboBox2;
  QPushButton* Button3;  // 检查连续停供两年的客户资料
  DataGrid* DBGrid1;
  QPushButton* Button4;  // 导出到EXCEL

 public Q_SLOTS:
  void Button1Click();
  void Button3Click();
  void Button4Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Database& db_;
};

}  // namespace hc
