#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;
class TFmain;

// The log-in window: checks the operator against 登陆 and prepares the session,
// then shows the main window. Closing it ends the program.
class Tlogin : public QDialog {
  Q_OBJECT

 public:
  Tlogin(Database& db, QString szIniPath, TFmain& mainWindow, QWidget* parent = nullptr);

  QLabel* Label1;
  QComboBox* ComboBox1;
  QLabel* Label3;
  QLineEdit* Edit2;
  QLabel* Label2m;
  QCheckBox* CheckBox1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

 public Q_SLOTS:
  void BitBtn1Click();
  void ComboBox1Select();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool prepareSession();
  void applyBranding();

  Database& db_;
  QString szIniPath_;
  TFmain& main_;
};

}  // namespace hc
