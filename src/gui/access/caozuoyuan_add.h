#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// The operator dialog: a new operator (no id) or the one with `id`.
class Tcaozuoyuan_add : public QDialog {
  Q_OBJECT

 public:
  explicit Tcaozuoyuan_add(Database& db, std::optional<qint64> id = std::nullopt, QWidget* parent = nullptr);

  // Fills the scope choices and, with an id, the operator's name and scope.
  void setOperatorId(std::optional<qint64> id);
  std::optional<qint64> operatorId() const { return id_; }

  QLabel* Label1;
  QLineEdit* Edit1;  // 用户
  QLabel* Label2;
  QLineEdit* Edit2;  // 密码
  QLabel* Label3;
  QLineEdit* Edit3;  // 重复密码
  QLabel* Label4;
  QComboBox* ComboBox1;  // 权限
  QPushButton* Button1;
  QPushButton* Button2;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  Database& db_;
  std::optional<qint64> id_;
};

}  // namespace hc
