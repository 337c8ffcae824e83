#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// Gives a district a new name and/or heating station, with everything that
// names it. Stays open after a change, showing the district as it now is.
class TFxiugai_xiaoqv : public QDialog {
  Q_OBJECT

 public:
  explicit TFxiugai_xiaoqv(Database& db, QWidget* parent = nullptr);

  // Shows the district to change; the new names start as the old ones.
  void startChange(const QString& station, const QString& district);

  QLabel* Label1;
  QLineEdit* Edit1;  // the district now (read-only)
  QLabel* Label2;
  QLineEdit* Edit2;  // its station now (read-only)
  QLabel* Label3;
  QLineEdit* Edit3;  // the new district name
  QLabel* Label4;
  QComboBox* ComboBox1;  // the new station
  QPushButton* Button1;  // 修改
  QPushButton* Button2;  // 关闭

 public Q_SLOTS:
  void Button1Click();

 Q_SIGNALS:
  // A change was written.
  void districtChanged();

 private:
  Database& db_;
};

}  // namespace hc
