/*
 * Declares the password-change dialog, with its fields and buttons open to callers.
 */
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// The logged-in operator's password change.
class Txiugai_mima : public QDialog {
  Q_OBJECT

 public:
  explicit Txiugai_mima(Database& db, QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;  // 原始密码
  QLabel* Label2;
  QLineEdit* Edit2;  // 新密码
  QLabel* Label3;
  QLineEdit* Edit3;  // 密码验证
  QPushButton* Button1;
  QPushButton* Button2;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // A reference, so the Database passed in must outlive the dialog.
  Database& db_;
};

}  // namespace hc
