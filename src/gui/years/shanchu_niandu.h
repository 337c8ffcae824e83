#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// 删除收费年度: confirms deleting the current charge year and hands its label
// back; the year itself is not chosen here, only the current one can go.
class TFshanchu_niandu : public QDialog {
  Q_OBJECT

 public:
  explicit TFshanchu_niandu(QWidget* parent = nullptr);

  // The label confirmed for deletion; empty when the clerk left without it.
  QString chosenYear() const { return chosen_; }

  QLabel* Label1;
  QLineEdit* Edit1;      // the current year (read-only)
  QPushButton* Button1;  // 删除
  QPushButton* Button2;  // 退出

 public Q_SLOTS:
  void Button1Click();

 private:
  QString chosen_;
};

// 删除新收费年度 from the main menu: refused while the current year has payments,
// else the window above, then the delete. True when the year was deleted.
bool deleteNewChargeYear(QWidget* parent, Database& db);

}  // namespace hc
