#pragma once

#include <QDialog>
#include <QStringList>

#include "engine/customers/customer_entry.h"
#include "engine/customers/customer_entry_checks.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace hc {

class Database;

// The form the three customer entry windows share ("基本信息"): the required
// and optional fields with their given names, the option boxes, and the
// values derived as the clerk types. Each window adds its buttons and save.
class CustomerEntryDialog : public QDialog {
  Q_OBJECT

 public:
  // The region list is named "DBComboBox6" in the customer window and
  // "DBLookupComboBox1" in the other two.
  CustomerEntryDialog(Database& db, const char* regionName, QWidget* parent);

  QTabWidget* PageControl1;
  QGroupBox* GroupBox1;  // "当前年度：" + year
  QGroupBox* GroupBox2;  // 选填项
  QComboBox* DBComboBox2;  // 客户类型
  QComboBox* regionBox;    // 供热区域
  QComboBox* DBComboBox3;  // 小区名称
  QComboBox* DBComboBox4;  // 大楼名称
  QComboBox* DBComboBox5;  // 单元
  QLineEdit* DBEdit12;     // 楼层
  QCheckBox* CheckBox1;    // 加入地址
  QLineEdit* DBEdit13;     // 房间号
  QLineEdit* DBEdit3;      // 客户姓名
  QLineEdit* DBEdit8;      // 电话
  QLineEdit* DBEdit16;     // 手机号码
  QLineEdit* DBEdit7;      // 地址
  QLineEdit* DBEdit9;      // 建筑面积
  QLineEdit* DBEdit11;     // 换算比例
  QLineEdit* DBEdit2;      // 供热面积
  QLineEdit* DBEdit6;      // 热费标准
  QLineEdit* DBEdit10;     // 热费金额
  QComboBox* DBComboBox1;  // 当前状态
  QCheckBox* cb1;          // 新开户
  QCheckBox* cb2;          // 开户费
  QCheckBox* cb3;          // 停供费
  QCheckBox* cb4;          // 撤网费
  QCheckBox* cb5;          // 占用费
  QLineEdit* DBEdit5;      // 身份证号
  QLineEdit* DBEdit14;     // 缴费卡号
  QLineEdit* DBEdit4;      // 客户单位
  QComboBox* DBComboBox7;  // 名称审核
  QLineEdit* DBEdit1;      // 备注
  QLineEdit* DBEdit18;     // 物业单价
  QLineEdit* DBEdit19;     // 物业总额
  QLabel* Label18;         // caption of 物业单价
  QLabel* Label19;         // caption of 物业总额

 protected:
  // Puts a record into the controls and the pick lists that belong to it.
  void showRecord(const CustomerRecord& record);
  CustomerRecord readRecord() const;
  void showBoxes(const OptionBoxes& boxes);
  OptionBoxes readBoxes() const;
  void setStatuses(const QStringList& statuses);

  // What the derived values may do in this window.
  bool deriveAmounts_ = true;      // area × standard, building area × ratio, property total
  bool deriveBuildingArea_ = true; // heating area from building area (a record being inserted)
  bool readyGate_ = false;         // address composition runs only while on
  EntryMode mode_ = EntryMode::Add;

  // Address composition of the window; empty keeps the address.
  virtual void composeAddress() {}
  // Enter moves on; these controls jump elsewhere.
  QList<std::pair<QWidget*, QWidget*>> enterJumps_;
  void keyPressEvent(QKeyEvent* event) override;

  // Shows each "生成…" message after the commit.
  void showMessages(const QStringList& messages);

  Database& db_;
  qint64 recordId_ = 0;
  QString recordYear_;
  CustomerRecord shownRecord_;

 private:
  void typeChosen();
  void statusChosen();
  void stationChosen();
  void districtChosen();
  void buildingChosen();
  void amountsEdited();
  void buildingAreaEdited();
  void propertyPriceEdited();
  void fillDistricts();
  void fillBuildings();
  void fillUnits();
};

// Answers the validator's questions through Prompt.
class PromptDialogue : public SaveDialogue {
 public:
  explicit PromptDialogue(QWidget* parent) : parent_(parent) {}
  bool confirm(const QString& text) override;
  void inform(const QString& text) override;

 private:
  QWidget* parent_;
};

}  // namespace hc
