#pragma once

#include <QDialog>

#include "engine/masterdata/areas.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace hc {

class DataGrid;
class Database;

// "供热参数设置": the four levels of the heating network (stations, districts,
// buildings, units), one tab each. Guarded by right1 position 1 "区域设置": for
// an operator without it the window does not open (no message; the main window
// disables its entries).
class Tqvyu_shezhi : public QDialog {
  Q_OBJECT

 public:
  explicit Tqvyu_shezhi(Database& db, QWidget* parent = nullptr);

  // Whether the session's operator may open the window.
  static bool mayOpen();
  int exec() override;
  void setVisible(bool visible) override;

  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // 供热站设置
  QWidget* TabSheet2;  // 小区设置
  QWidget* TabSheet3;  // 楼号设置
  QWidget* TabSheet4;  // 单元设置

  DataGrid* DBGridEh4;  // stations
  QLineEdit* sortNumberEdit;  // 排序编号 of the chosen station; empty for none
  QPushButton* Button1;   // 添加
  QPushButton* Button10;  // 修改
  QPushButton* Button2;   // 删除

  DataGrid* DBGridEh3;  // districts
  QComboBox* ComboBox1;  // station
  QLineEdit* Edit2;      // district
  QPushButton* Button3;  // 添加
  QPushButton* Button9;  // 修改
  QPushButton* Button4;  // 删除

  DataGrid* DBGridEh2;  // buildings
  QComboBox* ComboBox2;  // station
  QComboBox* ComboBox3;  // district
  QLineEdit* Edit3;      // building
  QPushButton* Button5;  // 添加
  QPushButton* Button6;  // 删除

  DataGrid* DBGridEh1;  // units
  QComboBox* ComboBox4;  // station
  QComboBox* ComboBox5;  // district
  QComboBox* ComboBox6;  // building
  QLineEdit* Edit4;      // unit
  QPushButton* Button7;  // 添加
  QPushButton* Button8;  // 删除

 public Q_SLOTS:
  void PageControl1Change(int index);
  void ComboBox2Change();
  void ComboBox4Change();
  void ComboBox5Change();
  void DBGridEh4RowChange();
  void sortNumberEdited();
  void Button1Click();
  void Button10Click();
  void Button2Click();
  void Button3Click();
  void Button9Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();

 Q_SIGNALS:
  // The hierarchy changed: the area tree and district lists must be rebuilt.
  void areasChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildStationTab();
  QWidget* buildDistrictTab();
  QWidget* buildBuildingTab();
  QWidget* buildUnitTab();
  DataGrid* grid(AreaLevel level) const;
  // Reloads a level's grid, keeping the chosen row where it still exists.
  void reloadGrid(AreaLevel level);
  AreaPath placeAt(AreaLevel level, int row) const;
  // The place in the chosen row of a level's grid; false when the grid is empty.
  bool chosenPlace(AreaLevel level, AreaPath& path) const;
  void addPlace(AreaLevel level, const AreaPath& path);
  void deleteChosen(AreaLevel level);
  void areasWritten(AreaLevel level);
  // Shows a dialog over this window without blocking; the grid of `level` is
  // reloaded when it closes.
  void openDialog(QDialog* dialog, AreaLevel level);

  Database& db_;
};

}  // namespace hc
