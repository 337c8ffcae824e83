#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;
class DataGrid;
struct CustomerType;

// 客户类型设置: the customer types with their prices; add, delete, reprice (in
// TFbiaozhun_xiugai), export to and import from a workbook.
class TFkehu_leixing : public QDialog {
  Q_OBJECT

 public:
  explicit TFkehu_leixing(Database& db, QWidget* parent = nullptr);

  // Reloads the grid, keeping the chosen type when it is still there.
  void reloadTypes();

  QLineEdit* Edit1;  // 客户类型
  QLineEdit* Edit2;  // 热费标准
  QLineEdit* Edit4;  // 物业费单价
  QLineEdit* Edit3;  // 开户费单价
  QLabel* Label3;    // caption of Edit3
  DataGrid* DBGrid1;
  QPushButton* Button1;  // 添加
  QPushButton* Button3;  // 修改标准
  QPushButton* Button2;  // 删除
  QPushButton* Button4;  // 导出
  QPushButton* Button5;  // 导入

 public Q_SLOTS:
  void Button1Click();
  void Button3Click();
  void Button2Click();
  void Button4Click();
  void Button5Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<CustomerType> chosenType() const;
  // Reloads the grid and makes the named type current when it is there.
  void showTypes(const QString& choose);
  void applySettings();

  Database& db_;
};

}  // namespace hc
