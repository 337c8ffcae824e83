#pragma once

#include <QDialog>

class QAction;
class QMenu;
class QTableWidget;

namespace hc {

class Database;

// 历年截止日期查看: the dates of every charge year, edited in place. The year
// labels are read-only; the deadline only with its right. Edits are saved by
// 保存修改 and when the window closes.
class TFjiezhi_chakan : public QDialog {
  Q_OBJECT

 public:
  explicit TFjiezhi_chakan(Database& db, QWidget* parent = nullptr);

  QTableWidget* DBGrid1;
  QMenu* PopupMenu1;
  QAction* N1;  // 保存修改

  // Saves the edits; false (the reason shown) when they were refused.
  bool N1Click();

  void done(int result) override;

 private:
  void reload();

  Database& db_;
  bool dirty_ = false;
};

}  // namespace hc
