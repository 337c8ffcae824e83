#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>
#include <variant>

#include "engine/customers/attribute_rename.h"
#include "engine/customers/household_view.h"
#include "engine/sms/sms_dispatcher.h"
#include "platform/db/database.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hc {

class DataModule;
class DataGrid;
class HouseholdListModel;
class StartChecklistPanel;
class TFduanxin_fasong;
class TFgenggai_zhuangtai;
class TFshoufei;

// The clerk's workplace: the area tree, the households of the chosen area as
// icons or as a grid, the search panel, the status filters, the summaries, the
// main menu and the tool bar. Every function of the system is reached from here.
class TFmain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFmain(DataModule& dm, QWidget* parent = nullptr);

  QAction* item(const QString& name) const;  // a menu item ("N5")
  QMenu* header(const QString& name) const;  // a menu header ("N10")
  QToolButton* toolButton(const QString& name) const;

  // What the log-in does before it shows the window: captions, year and
  // district boxes, icon mode, hiding rules, the tree.
  void prepareAfterLogin(bool remoteWorkstation);
  // The caption by the current charge year.
  void updateCaption();
  // Reads the logged-in operator's rights again and applies them to the guarded
  // items and buttons (after the operator window closes).
  void reloadRights();
  // Applies the session's icon mode to the list and the legend.
  void applyIconMode();

  // Rebuilds the area tree (N20); on failure asks to reconnect.
  void rebuildTree();
  // Fills the district box of the search panel again (after an area change).
  void refreshDistrictChoices();
  // Loads the households of the selected tree node (TreeView1 double-click).
  void loadSelectedNode();
  // Searches with the search panel (Button1).
  void search();
  // Recomputes the picture of every listed household with this address.
  void shuaxinmain(const QString& address);
  // After the current charge year changed: the caption, the year box and the
  // listed households follow the session's year.
  void chargeYearChanged();

  // The listed households, for callers and tests.
  int householdCount() const;
  QString householdAddress(int row) const;
  int householdIconIndex(int row) const;
  QString selectedAddress() const;  // empty when none is selected
  void selectHousehold(int row);

  // The charging window (收费录入), made on first use and kept for the session.
  TFshoufei& chargingWindow();
  // The customer card (更改状态) of a double-clicked household, made on first use.
  TFgenggai_zhuangtai& customerCard();

  // The SMS dispatch, on a connection of its own; made when first switched on.
  SmsDispatcher* smsDispatcher() const { return smsDispatcher_.get(); }
  // Switches the dispatch on after log-in when an account is stored, not for remote access.
  void startSmsDispatch(bool remoteWorkstation);
  // The composing window (短信发送), a top-level window of its own while open.
  TFduanxin_fasong* smsComposing() const;

  // Registers what a menu entry or tool button does (later windows plug in here).
  void setEntryAction(const QString& name, std::function<void()> action);

  // Controls.
  QTreeWidget* TreeView1;
  QComboBox* ComboBox1;  // year
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
  QComboBox* ComboBox2;  // district
  QPushButton* Button1;
  DataGrid* DBGridEh3;  // customer types of the node
  QTabWidget* PageControl1;
  QListView* ListView1;
  DataGrid* DBGridEh1;
  QLabel *Label5, *Label10, *Label12, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19;
  QLabel* Label20;  // summary line
  QRadioButton *rbqianfei, *rbyijiao, *rbzhanwang, *rbtingyong, *rbchewang, *rbweilianwang, *rbweiqianxieyi,
      *rball;
  QLabel *Imageqf, *Imagebq, *Imagetg;
  QStatusBar* sb1;
  QLabel* sb1Panel1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void buildToolBar();
  QWidget* buildLeftSide();
  QWidget* buildSearchPanel();
  QWidget* buildRightSide();
  QGroupBox* buildDetailGroup();
  void wireEntries();
  // Shortcuts, the search boxes' order and the refresh after money changes (main_keyboard.cpp).
  void wireKeyboard();
  // After a search: the first household found selected, the list focused.
  void showFirstFound();
  void notYetOpen();
  void runEntry(const QString& name);

  // Clears the tree down to its root "全部区域".
  void resetTree();
  // Loads the households of a node; the top node warns that it is slow unless `quiet`.
  void loadNode(const TreeNodePath& path, bool quiet);
  void runSearch(const SearchCriteria& criteria);
  // Fills the household view again as it was last filled (node or search),
  // with the household at `address` selected when it is listed.
  void showAgain(const QString& address);
  // After a customer moved to a new address (N38, the customer list's popup).
  void followAddressChange(const QString& from, const QString& to);
  // After a rename of the attribute window: the tree, the district choices and
  // the households, the chosen node following a renamed name.
  void followRename(CustomerAttribute attribute, const QString& from, const QString& to);
  // Selects the deepest tree node along `path` and makes `path` that node's.
  void selectNode(TreeNodePath& path);

  StatusFilter statusFilter() const;
  ViewYear viewYear() const;
  TreeNodePath selectedPath() const;
  void refillYearBox(const QString& current);  // the year box from 收费年度, `current` chosen
  void fillTree();
  // Shows the first page of `pages` in the icon view and the grid, which ask
  // for the rest as they scroll; the number of households of the whole view.
  int showHouseholds(HouseholdPages pages, bool forceOwingIcon);
  void fetchMoreHouseholds();
  void showDetail();
  void openHousehold(const QString& address);
  void charge();
  void backup();
  // 数据管理 of standalone mode with only its backup or only its restore button enabled.
  void openDataManagement(bool backup);
  void openDataInitialisation();
  // After gn.db was replaced by a backup: rights, settings, tree, years and households.
  void followRestore();
  void openManual();
  void remarkOwing();
  void switchSmsDispatchOn();
  void openSmsComposing();
  void openSmsAccount();

  DataModule& dm_;
  HouseholdListModel* households_;
  StartChecklistPanel* startChecklist_;  // 开始使用, for a new company
  TFshoufei* chargingWindow_ = nullptr;
  TFgenggai_zhuangtai* customerCard_ = nullptr;
  QMap<QString, std::function<void()>> entryActions_;
  // What the household view shows, so it can be filled again after a change.
  std::variant<std::monostate, TreeNodePath, SearchCriteria> shown_;
  // The rows of the view not fetched yet.
  HouseholdPages pages_;
  bool forceOwingIcon_ = false;
  // The dispatcher goes before its connection.
  std::unique_ptr<Database> smsDb_;
  std::unique_ptr<SmsDispatcher> smsDispatcher_;
  QPointer<TFduanxin_fasong> smsComposing_;
};

}  // namespace hc
