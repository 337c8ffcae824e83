#pragma once

#include <QDialog>

#include "engine/admin/help_addresses.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hc {

// 视频教程: the on-line tutorial videos. They play in the system's web browser;
// the archive of the videos can be downloaded, or its address copied.
class TFshipin_jiaocheng : public QDialog {
  Q_OBJECT

 public:
  TFshipin_jiaocheng(const QString& szIniPath, QWidget* parent = nullptr);

  QTreeWidget* TreeView1;
  QGroupBox* GroupBox1;  // 下载
  QPushButton* Button1;  // 基本操作: download the archive
  QPushButton* Button2;  // 复制地址
  QPlainTextEdit* Memo1;
  QLabel* Label1;        // how to watch

 public Q_SLOTS:
  void TreeView1Click(QTreeWidgetItem* item);
  void Button1Click();
  void Button2Click();

 private:
  HelpAddresses addresses_;
};

}  // namespace hc
