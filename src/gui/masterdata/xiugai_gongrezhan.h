#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// Adds a heating station, or renames one everywhere its name is kept.
class TFxiugai_gongrezhan : public QDialog {
  Q_OBJECT

 public:
  explicit TFxiugai_gongrezhan(Database& db, QWidget* parent = nullptr);

  // Add: both names empty, the old name hidden.
  void startAdd();
  // Rename: the old name shown read-only and offered as the new one.
  void startRename(const QString& oldName);
  bool isRenaming() const { return oldName_.has_value(); }

  QLabel* Label2;     // 原供热站名称
  QLineEdit* Editw;   // the old name
  QLabel* Label1;     // 新供热站名称
  QLineEdit* Editg;   // the new name
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void Button1Click();

 private:
  Database& db_;
  std::optional<QString> oldName_;
};

}  // namespace hc
