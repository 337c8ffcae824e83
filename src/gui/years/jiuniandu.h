#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace hc {

class Database;

// 当前数据保存为: archives the current customers under a year and leaves the
// system without a current year. Accepted only when the archive was written.
class TFjiuniandu : public QDialog {
  Q_OBJECT

 public:
  explicit TFjiuniandu(Database& db, QWidget* parent = nullptr);

  QLabel* Label1;
  QSpinBox* se1;         // the year to save as
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Database& db_;
};

}  // namespace hc
