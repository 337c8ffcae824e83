#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace hc {

class Database;
struct SettingsSaved;

// 系统设置: the charging settings of 收费其他设置, the late-fee formula and
// this workstation's sz.ini settings, on five pages that each save with their
// own button. The controls show the session's values; a save changes the
// session at once, so the settings apply without a new log-in. Made when
// opened; the main window re-applies the icon mode, caption and menu after.
class TFxitong_shezhi : public QDialog {
  Q_OBJECT

 public:
  TFxitong_shezhi(Database& db, QString dataFolder, QString szIniPath, QWidget* parent = nullptr);

  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;

  // 系统设置
  QLineEdit* Edit4;  // 软件名称
  QCheckBox* CheckBox3;  // 停供费
  QRadioButton *rb8, *rb9;
  QLineEdit *Edit3, *Edit9;
  QRadioButton *rb1, *rb2, *rb3;  // 滞纳金计算公式
  QLineEdit *Edit6, *Edit7;
  QCheckBox* CheckBox5;  // 停供检测
  QPushButton *Button5, *Button6;

  // 打印设置
  QPushButton* Button1;  // 自定义收费单据
  QRadioButton *rb6, *rb7, *rb12;
  QPushButton* Button2;
  QRadioButton *rb14, *rb15, *rb21;
  QPushButton* Button7;

  // 其他设置
  QRadioButton *rb10, *rb11;
  QLineEdit* Edit8;  // 建筑和供热面积换算比例, saved with the first page
  QRadioButton *rb18, *rb19;
  QRadioButton *rbtbms1, *rbtbms2;
  QPushButton *Button3, *Button4;
  QPushButton* Button13;  // 修改维护密码 (权限管理)

  // 收费项目
  QCheckBox* CheckBox1;  // 开户费
  QRadioButton *rb16, *rb17, *rb20;
  QLineEdit *Edit1, *Edit10;
  QCheckBox* CheckBox2;  // 撤网费
  QLineEdit* Edit2;
  QCheckBox* CheckBox4;  // 占网费
  QLineEdit* Edit5;
  QRadioButton *rb4, *rb5, *rbj, *rb13;  // 计算精度
  QRadioButton *rbskfs1, *rbskfs2;       // 收款方式
  QPushButton *Button11, *Button12;

  // 收费后打印
  QRadioButton *rb22, *rb23;
  QPushButton *Button8, *Button9, *Button10;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button5Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  void Button11Click();
  void Button13Click();

 private:
  QWidget* buildGeneralPage();
  QWidget* buildPrintPage();
  QWidget* buildOtherPage();
  QWidget* buildChargingPage();
  QWidget* buildAfterChargePage();
  // Fills the controls from the session.
  void showSession();
  // Runs one save; shows its refusal or failure. True when everything was saved.
  bool save(const std::function<SettingsSaved()>& action);
  // Saves, then says "设置完毕".
  void saveAndConfirm(const std::function<SettingsSaved()>& action);
  void openTemplate(const QString& fileName);
  QString chosenStyle() const;  // 收据样式 by rb6, rb7, rb12

  Database& db_;
  QString dataFolder_;
  QString szIniPath_;
};

}  // namespace hc
