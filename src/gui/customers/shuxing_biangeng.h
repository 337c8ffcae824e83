#pragma once

#include <QDialog>

#include "engine/customers/attribute_rename.h"

class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// 属性变更: renames a heating station, building, unit or room value for every
// customer at once. Each group has its own old and new value and "成批修改";
// every "取消" closes the window.
class TFshuxing_biangeng : public QDialog {
  Q_OBJECT

 public:
  explicit TFshuxing_biangeng(Database& db, QWidget* parent = nullptr);

  // The fields open empty: a sample value applied in haste would rename real customers.
  QLineEdit* Edit7;      // 原供热站名称
  QLineEdit* Edit8;      // 修改后名称
  QPushButton* Button7;  // 成批修改
  QPushButton* Button8;  // 取消
  QLineEdit* Edit3;      // 原大楼名称
  QLineEdit* Edit4;
  QPushButton* Button3;
  QPushButton* Button4;
  QLineEdit* Edit1;      // 原单元名称
  QLineEdit* Edit2;
  QPushButton* Button1;
  QPushButton* Button2;
  QLineEdit* Edit5;      // 原房间名称
  QLineEdit* Edit6;
  QPushButton* Button5;
  QPushButton* Button6;

 Q_SIGNALS:
  // A rename was committed (values trimmed); the main window reloads what shows them.
  void renamed(hc::CustomerAttribute attribute, const QString& from, const QString& to);

 public Q_SLOTS:
  void Button7Click();  // station
  void Button3Click();  // building
  void Button1Click();  // unit
  void Button5Click();  // room

 private:
  // One group's fields and buttons, laid out in a box titled with the attribute.
  struct Group {
    QLineEdit* from;
    QLineEdit* to;
    QPushButton* apply;
    QPushButton* cancel;
  };
  Group addGroup(CustomerAttribute attribute, const char* fromName, const char* toName, const char* applyName,
                 const char* cancelName);
  void rename(CustomerAttribute attribute, const QLineEdit* from, const QLineEdit* to);

  Database& db_;
};

}  // namespace hc
