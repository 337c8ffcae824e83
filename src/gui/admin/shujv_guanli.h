#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace hc {

class DataModule;

// 数据管理: backs the standalone database up into a file and restores it from
// one. The main menu opens it with only the button of its entry enabled.
class Tshujv_guanli : public QDialog {
  Q_OBJECT

 public:
  explicit Tshujv_guanli(DataModule& dm, QWidget* parent = nullptr);

  QPushButton* Button1;  // 备份
  QPushButton* Button2;  // 恢复
  QPushButton* Button3;  // 退出
  QPlainTextEdit* Memo1;

 Q_SIGNALS:
  // gn.db was replaced: the session and every window must read it again.
  void databaseRestored();

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 private:
  DataModule& dm_;
};

}  // namespace hc
