#pragma once

#include <QDialog>

#include "platform/money/money.h"

class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 面积变更: changes one customer's heated area for a charge year, moving the
// year's heating fee with it, and lists (and undoes) the customer's changes.
class TFmianji_biangeng : public QDialog {
  Q_OBJECT

 public:
  explicit TFmianji_biangeng(Database& db, QWidget* parent = nullptr);

  // The opener's customer and scope: `source` "当前" (the current year) or
  // "历史" (the archived row of `year`). Loads the change records.
  void setCustomer(const QString& name, const QString& address, Money area, const QString& source,
                   const QString& year);
  QString source() const { return source_; }

  QGroupBox* GroupBox1;  // 用户基本信息
  QLineEdit* Edit1;      // 姓名 (read-only)
  QLineEdit* Edit2;      // 地址 (read-only)
  QLineEdit* Edit3;      // 原供热面积 (read-only)
  QLineEdit* Edit4;      // 变更后面积
  QLineEdit* Edit5;      // 面积变更 (typing it sets Edit4)
  QLineEdit* Edit6;      // 变更年度 (read-only)
  QDateTimeEdit* dp1;    // 变更日期
  QLineEdit* Edit7;      // 备注 (read-only)
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 关闭
  QGroupBox* GroupBox2;  // 历史变更信息
  QPushButton* Button3;  // 删除
  DataGrid* DBGridEh1;

 Q_SIGNALS:
  // A change or a delete was committed on the customer row of `year`; the
  // customer list searches that year's tab again.
  void customerRowChanged(const QString& year);

 public Q_SLOTS:
  void Edit4Change();
  void Edit5Change();
  void Button1Click();
  void Button3Click();

 private:
  void showRecords();

  Database& db_;
  QString source_;
  QString year_;
};

}  // namespace hc
