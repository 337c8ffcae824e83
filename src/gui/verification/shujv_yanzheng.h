#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "engine/verification/data_checks.h"
#include "platform/db/result_table.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 数据验证: read-only consistency checks over customers, fee items and payments.
// The first check writes addresses into Memo1 (they accumulate until cleared by
// hand); the others show their rows in the grid, which Button4 exports.
class TFshujv_yanzheng : public QDialog {
  Q_OBJECT

 public:
  explicit TFshujv_yanzheng(Database& db, QWidget* parent = nullptr);

  QPushButton* Button1;   // 费用金额<>收费+欠费+优惠+减免
  QPushButton* Button3;   // 交费+优惠>费用金额
  QPushButton* Button7;   // 重复的联系地址
  QPushButton* Button9;   // 非使用却欠供暖费
  QPushButton* Button10;  // 使用却欠非供暖费
  QPushButton* Button14;  // 使用、未欠费而无交费
  QComboBox* ComboBox1;   // Button14's district
  QPushButton* Button15;  // 小区不同
  QPushButton* Button16;  // 欠费表地址错误
  QPushButton* Button17;  // 已缴费用与收费明细不符
  QPushButton* Button4;   // 导出到excel
  QLineEdit* Edit1;       // 年度
  QCheckBox* CheckBox1;   // 查指定数据
  QGroupBox* GroupBox2;
  QPlainTextEdit* Memo2;  // addresses to check, one per line
  QGroupBox* GroupBox3;
  QPlainTextEdit* Memo1;  // addresses the first check found
  QGroupBox* GroupBox4;
  DataGrid* DBGridEh1;

 public Q_SLOTS:
  void Button1Click();
  void Button3Click();
  void Button7Click();
  void Button9Click();
  void Button10Click();
  void Button14Click();
  void Button15Click();
  void Button16Click();
  void Button17Click();
  void Button4Click();

 private:
  QWidget* buildButtons();
  QWidget* buildResults();
  // Runs one check with the buttons disabled and a busy note; false when it failed.
  bool runCheck(const std::function<void()>& check);
  void showRows(ResultTable rows);
  void showStatusCheck(StatusItemsCheck check);
  // The year of Edit1; empty (after saying so) when none is typed.
  QString year();

  Database& db_;
  QList<QPushButton*> buttons_;
};

// Shows the data verification over `owner`, maximised.
void showDataVerification(QWidget* owner, Database& db);

}  // namespace hc
