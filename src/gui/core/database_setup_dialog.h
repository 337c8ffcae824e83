#pragma once

#include <QDialog>

#include "engine/core/data_folder.h"
#include "engine/core/kf_settings.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace hc {

// The database-setup tool: run mode, server, login, password and catalogue;
// tests the connection, writes kf.ini and creates the schema of an empty database.
class TFshujuku_shezhi : public QDialog {
  Q_OBJECT

 public:
  TFshujuku_shezhi(DataFolder folder, QString resources, QWidget* parent = nullptr);

  QComboBox* ComboBox1;  // 运行模式
  QLineEdit* Edit1;      // 服务器
  QLineEdit* Edit2;      // 用户名
  QLineEdit* Edit3;      // 密码
  QLineEdit* Edit4;      // 数据库名
  QPushButton* Button1;  // 测试连接
  QPushButton* Button2;  // 保存
  QPushButton* Button3;  // 关闭

  KfSettings settings() const;

 public Q_SLOTS:
  void ComboBox1Change();
  void Button1Click();
  void Button2Click();

 private:
  DataFolder folder_;
  QString resources_;
};

}  // namespace hc
