// The area tree and the household view of the main window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>

#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/customers/area_tree.h"
#include "gui/customers/genggai_zhuangtai.h"
#include "gui/mainwindow/household_icons.h"
#include "gui/mainwindow/household_list_model.h"
#include "gui/mainwindow/main.h"
#include "gui/mainwindow/start_checklist_panel.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Copies the area list into the tree depth-first, picking each item's icon by its depth. Called
// with level 1 under the root, regions get treeNode(1), their children treeNode(2), and so on.
void addChildren(QTreeWidgetItem* parent, const QList<AreaNode>& nodes, int level) {
  for (const AreaNode& node : nodes) {
    auto* item = new QTreeWidgetItem(parent, {node.name});
    item->setIcon(0, HouseholdIcons::treeNode(level));
    addChildren(item, node.children, level + 1);
  }
}

// Counts the item's ancestors, so the root "全部区域" is 0 and a region is 1; selectedPath stores this
// as the path's level.
int depthOf(const QTreeWidgetItem* item) {
  int depth = 0;
  for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++depth;
  return depth;
}

// A negative column index gives empty text, so a column the result lacks shows as blank instead of
// being read from the row.
QString columnText(const ResultTable& t, const QVariantList& row, int column) {
  return column < 0 ? QString() : row.value(column).toString();
}

}  // namespace

// Order matters: the year box is filled before the tree, and resetTree must create the root before
// fillTree hangs the regions under it. On a remote workstation the method returns after the
// notice, leaving only the root until the tree is rebuilt by hand.
void TFmain::prepareAfterLogin(bool remoteWorkstation) {
  const Session& s = session();
  item(u"N48"_qs)->setVisible(s.teshu_yaoqiu == u"青澜汇岩热力"_qs);
  sb1Panel1->setText(u"操作员："_qs + s.yonghuming);
  PageControl1->setCurrentIndex(0);
  header(u"N27"_qs)->menuAction()->setVisible(s.gongsi_jiancheng == u"岚泰"_qs);
  updateCaption();
  applyIconMode();
  showErrors(this, [&] { refillYearBox(s.dangqian_niandu); });
  refreshDistrictChoices();
  resetTree();
  startChecklist_->refresh();
  startSmsDispatch(remoteWorkstation);
  if (remoteWorkstation) {
    Prompt::current().information(
        this, u"由于启用远程连接模式，默认不打开树状图，如果需要请手工刷新树状图"_qs);
    return;
  }
  showErrors(this, [&] { fillTree(); });
}

// The empty first entry lets a search run without a district; the rest are the district choices
// taken with the operator's rights.
void TFmain::refreshDistrictChoices() {
  showErrors(this, [&] {
    ComboBox2->clear();
    ComboBox2->addItem(QString());
    ComboBox2->addItems(districtChoices(dm_.main(), session().quanxian));
  });
}

// The root exists after this call, and fillTree and selectNode reach it as topLevelItem(0).
void TFmain::resetTree() {
  TreeView1->clear();
  auto* root = new QTreeWidgetItem(TreeView1, {u"全部区域"_qs});
  root->setIcon(0, HouseholdIcons::treeNode(0));
}

// Adds under the existing root without clearing it, so calling it twice without resetTree would
// list every region twice. Whether the session's xianshi_danyuan is "是" is passed on to
// loadAreaTree.
void TFmain::fillTree() {
  const Session& s = session();
  const QList<AreaNode> regions = loadAreaTree(dm_.main(), s.quanxian, s.xianshi_danyuan == u"是"_qs);
  QTreeWidgetItem* root = TreeView1->topLevelItem(0);
  addChildren(root, regions, 1);
  root->setExpanded(true);
  TreeView1->setCurrentItem(root);
}

// Any std::exception from the rebuild is treated as a lost connection. The reconnect is tried
// whatever the clerk answers; a failed reconnect ends here, and the tree is rebuilt only when the
// clerk agreed, so a refusal leaves the tree as far as the failed rebuild got.
void TFmain::rebuildTree() {
  auto rebuild = [this] {
    resetTree();
    refillYearBox(dm_.main().scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString());
    fillTree();
  };
  try {
    rebuild();
  } catch (const std::exception&) {
    const bool again = Prompt::current().confirm(this, u"连接服务器超时，是否重新连接？"_qs);
    if (!showErrors(this, [this] { dm_.reconnect(); })) return;
    if (again) showErrors(this, rebuild);
  }
}

// The radio buttons are tested in this order and the first checked one wins; none checked gives
// All, the same as rball.
StatusFilter TFmain::statusFilter() const {
  if (rbqianfei->isChecked()) return StatusFilter::Owing;
  if (rbyijiao->isChecked()) return StatusFilter::Paid;
  if (rbzhanwang->isChecked()) return StatusFilter::Occupied;
  if (rbtingyong->isChecked()) return StatusFilter::Stopped;
  if (rbchewang->isChecked()) return StatusFilter::Withdrawn;
  if (rbweilianwang->isChecked()) return StatusFilter::NotConnected;
  if (rbweiqianxieyi->isChecked()) return StatusFilter::NoAgreement;
  return StatusFilter::All;
}

// An empty year box falls back to the session's current year with the flag false. The flag is true
// only when the box names a year other than the session's: with session year A and box year B the
// result is {B, true}.
ViewYear TFmain::viewYear() const {
  const QString chosen = ComboBox1->currentText();
  return {chosen.isEmpty() ? session().dangqian_niandu : chosen,
          !chosen.isEmpty() && chosen != session().dangqian_niandu};
}

// Names are collected from the item upward, stopping before the root. For a building item (depth
// 3) names holds region, district and building, and unit stays empty because value() returns an
// empty string past the end. With no current item the default path is returned.
TreeNodePath TFmain::selectedPath() const {
  TreeNodePath path;
  const QTreeWidgetItem* item = TreeView1->currentItem();
  if (!item) return path;
  path.level = depthOf(item);
  QStringList names;
  for (const QTreeWidgetItem* i = item; i && i->parent(); i = i->parent()) names.prepend(i->text(0));
  path.region = names.value(0);
  path.district = names.value(1);
  path.building = names.value(2);
  path.unit = names.value(3);
  return path;
}

namespace {

// Column positions are looked up once, by header name. With forceOwingIcon every household gets
// icon 0 without its status or owing column being read.
QList<HouseholdListModel::Item> householdItems(const ResultTable& rows, bool forceOwingIcon) {
  const int name = rows.columnIndex(u"客户姓名"_qs);
  const int address = rows.columnIndex(u"联系地址"_qs);
  const int status = rows.columnIndex(u"当前状态"_qs);
  const int owing = rows.columnIndex(u"是否欠费"_qs);
  QList<HouseholdListModel::Item> items;
  items.reserve(rows.rowCount());
  for (const QVariantList& row : rows.rows) {
    const int icon = forceOwingIcon ? 0 : householdIcon(columnText(rows, row, status), columnText(rows, row, owing));
    items.append({columnText(rows, row, name), columnText(rows, row, address), icon});
  }
  return items;
}

}  // namespace

// pages_ is replaced before the first page is read, and the MoreRows callbacks read pages_ through
// this, so a later call switches the scrolling of both views to the new pages. The totals cover
// the whole view, not only the first page, and the household count returned is the one the summary
// line shows.
int TFmain::showHouseholds(HouseholdPages pages, bool forceOwingIcon) {
  pages_ = std::move(pages);
  forceOwingIcon_ = forceOwingIcon;
  const ResultTable first = pages_.next(dm_.main(), HouseholdPages::kWindowPage);
  const HouseholdPages::Totals totals = pages_.totals(dm_.main());
  const MoreRows more{[this] { return !pages_.atEnd(); }, [this] { fetchMoreHouseholds(); }};
  households_->setItems(householdItems(first, forceOwingIcon_), more);
  DBGridEh1->setData(first);
  DBGridEh1->setMoreRows(more, {{u"供热面积"_qs, totals.area}, {u"热费金额"_qs, totals.fee}});
  return totals.households;
}

void TFmain::fetchMoreHouseholds() {
  const bool fetched = showErrors(this, [this] {
    const ResultTable page = pages_.next(dm_.main(), HouseholdPages::kWindowPage);
    households_->appendItems(householdItems(page, forceOwingIcon_));
    DBGridEh1->appendRows(page);
  });
  // A page that failed is not asked for again at every scroll.
  if (!fetched) pages_ = HouseholdPages();
}

// Does nothing while the tree has no current item.
void TFmain::loadSelectedNode() {
  if (!TreeView1->currentItem()) return;
  loadNode(selectedPath(), false);
}

// shown_ is set before the query, so even a failed load is what showAgain repeats. The summary
// line is written with the count that showHouseholds returns.
void TFmain::loadNode(const TreeNodePath& path, bool quiet) {
  shown_ = path;
  const ViewYear view = viewYear();
  showErrors(this, [&] {
    if (path.level == 0 && !quiet)
      Prompt::current().information(this, u"最顶层节点数据量比较大，显示速度会慢一些，请耐心等待。"_qs);
    const AreaSummary summary = summariseArea(dm_.main(), session().quanxian, path, view);
    const int shown = showHouseholds(HouseholdPages::ofNode(session().quanxian, path, view, statusFilter()), false);
    DBGridEh3->setData(summary.typeSummary);
    Label20->setText(summary.line(shown));
  });
}

// Every text is trimmed, so a box holding only spaces searches as empty; after the search the
// first household found is selected.
void TFmain::search() {
  SearchCriteria k;
  k.district = ComboBox2->currentText().trimmed();
  k.cardNumber = Edit3->text().trimmed();
  k.name = Edit1->text().trimmed();
  k.exactName = CheckBox1->isChecked();
  k.room = Edit2->text().trimmed();
  k.exactRoom = CheckBox2->isChecked();
  k.building = Edit6->text().trimmed();
  k.exactBuilding = CheckBox6->isChecked();
  k.unit = Edit7->text().trimmed();
  k.exactUnit = CheckBox7->isChecked();
  k.identity = Edit5->text().trimmed();
  k.exactIdentity = CheckBox5->isChecked();
  k.mobile = Edit4->text().trimmed();
  k.exactMobile = CheckBox4->isChecked();
  runSearch(k);
  showFirstFound();
}

// shown_ records the criteria first, so a later refresh repeats this search with the year and
// status filter that hold at that time.
void TFmain::runSearch(const SearchCriteria& k) {
  shown_ = k;
  showErrors(this, [&] {
    // Without a current year every household shows the owing picture.
    showHouseholds(HouseholdPages::found(session().quanxian, k, viewYear(), statusFilter()),
                   session().dangqian_niandu.isEmpty());
  });
}

// The selected address is read here so the refilled view can select the same household again.
void TFmain::chargeYearChanged() {
  updateCaption();
  showErrors(this, [this] { refillYearBox(session().dangqian_niandu); });
  showAgain(selectedAddress());
}

// findText gives -1 for a year that is not in the list, and index -1 leaves the box empty, which
// viewYear reads as the session's year.
void TFmain::refillYearBox(const QString& current) {
  ComboBox1->clear();
  ComboBox1->addItems(chargeYears(dm_.main()));
  // Without a current year nothing is chosen, so the view shows the current customers.
  ComboBox1->setCurrentIndex(ComboBox1->findText(current));
}

// loadedBefore is taken before the refill, because the refill shows only the first page again.
// When the view was never filled, nothing is loaded or selected.
void TFmain::showAgain(const QString& address) {
  const int loadedBefore = householdCount();
  if (const auto* node = std::get_if<TreeNodePath>(&shown_))
    loadNode(*node, true);
  else if (const auto* criteria = std::get_if<SearchCriteria>(&shown_))
    runSearch(*criteria);
  else
    return;
  // The household is looked for as far down as the view had been fetched before.
  for (int row = 0;; ++row) {
    // Example: 150 rows were loaded before and the first page holds 100. At row 100 another page
    // is fetched, and the search goes on through it. It stops at the first end of the loaded rows
    // at or after row 150, at the end of the pages, or when a fetch adds no rows.
    if (row == householdCount()) {
      if (row >= loadedBefore || pages_.atEnd()) return;
      fetchMoreHouseholds();
      if (row == householdCount()) return;
    }
    // The first row with the address is selected; if none matches, the selection stays as the
    // refill left it.
    if (households_->items()[row].address == address) return selectHousehold(row);
  }
}

// The selection moves to the new address only when the moved customer was the selected one.
void TFmain::followAddressChange(const QString& from, const QString& to) {
  const QString selected = selectedAddress();
  showAgain(selected == from ? to : selected);
}

// The renamed name is written into the path held in shown_ before the tree is rebuilt, so
// selectNode looks for the new name. Only station, building and unit renames change the path, and
// a failed tree fill leaves the household view as it was.
void TFmain::followRename(CustomerAttribute attribute, const QString& from, const QString& to) {
  const QString selected = selectedAddress();
  auto* node = std::get_if<TreeNodePath>(&shown_);
  if (node) {
    QString* name = attribute == CustomerAttribute::Station    ? &node->region
                    : attribute == CustomerAttribute::Building ? &node->building
                    : attribute == CustomerAttribute::Unit     ? &node->unit
                                                               : nullptr;
    if (name && *name == from) *name = to;
  }
  resetTree();
  if (!showErrors(this, [&] { fillTree(); })) return;
  // A station rename changes the districts of a limited operator's scope.
  if (attribute == CustomerAttribute::Station) refreshDistrictChoices();
  if (node) selectNode(*node);
  showAgain(selected);
}

// Walks down from the root, matching one name per level, and stops at the first level whose name
// is not found. The path is then rewritten from the reached item: a level-3 path whose building is
// gone ends on the district with level 2, and showAgain then loads that node.
void TFmain::selectNode(TreeNodePath& path) {
  QTreeWidgetItem* item = TreeView1->topLevelItem(0);
  const QStringList names{path.region, path.district, path.building, path.unit};
  for (int level = 0; item && level < path.level; ++level) {
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < item->childCount() && !next; ++i)
      if (item->child(i)->text(0) == names[level]) next = item->child(i);
    if (!next) break;
    item = next;
  }
  TreeView1->setCurrentItem(item);
  path = selectedPath();
}

// Every listed row with this address is updated, each under its own error handling. Without a
// current year the icon is forced to 0, as runSearch does; a household without a detail row keeps
// its icon.
void TFmain::shuaxinmain(const QString& address) {
  const bool noCurrentYear = session().dangqian_niandu.isEmpty();
  const QList<HouseholdListModel::Item>& items = households_->items();
  for (int row = 0; row < items.size(); ++row) {
    if (items[row].address != address) continue;
    showErrors(this, [&] {
      if (noCurrentYear) {
        households_->setIcon(row, 0);
        return;
      }
      const std::optional<QVariantMap> detail = householdDetail(dm_.main(), address, viewYear());
      if (!detail) return;
      households_->setIcon(row, householdIcon(detail->value(u"当前状态"_qs).toString(),
                                              detail->value(u"是否欠费"_qs).toString()));
    });
  }
}

// Does nothing without a selection or when no detail row is found, and the labels then keep their
// old text. The money columns, area and standard included, hold raw integers that are shown as
// Money text.
void TFmain::showDetail() {
  const QString address = selectedAddress();
  if (address.isEmpty()) return;
  showErrors(this, [&] {
    const std::optional<QVariantMap> row = householdDetail(dm_.main(), address, viewYear());
    if (!row) return;
    auto text = [&](const QString& c) { return row->value(c).toString(); };
    auto money = [&](const QString& c) { return Money::fromRaw(row->value(c).toLongLong()).toString(); };
    Label5->setText(text(u"客户类型"_qs));
    Label10->setText(text(u"客户地区"_qs));
    Label12->setText(text(u"客户姓名"_qs));
    Label14->setText(text(u"联系电话"_qs));
    Label15->setText(text(u"联系地址"_qs));
    Label16->setText(money(u"供热标准"_qs));
    Label17->setText(money(u"供热面积"_qs));
    Label18->setText(money(u"热费金额"_qs));
    Label19->setText(text(u"当前状态"_qs));
  });
}

// The year box's text is passed on as it stands, which is empty when no year is chosen.
void TFmain::openHousehold(const QString& address) {
  if (address.isEmpty()) return;
  TFgenggai_zhuangtai& card = customerCard();
  card.openFor(address, ComboBox1->currentText());
  card.exec();
}

// Made once; making it also makes the charging window it is given. The customerChanged connection
// is made only here, so later opens do not add it again.
TFgenggai_zhuangtai& TFmain::customerCard() {
  if (!customerCard_) {
    customerCard_ = new TFgenggai_zhuangtai(dm_.main(), chargingWindow(), dm_.folder().path(), this);
    connect(customerCard_, &TFgenggai_zhuangtai::customerChanged, this, &TFmain::shuaxinmain);
  }
  return *customerCard_;
}

// value(row) gives a default item for a row out of range instead of failing.
int TFmain::householdCount() const { return int(households_->items().size()); }
QString TFmain::householdAddress(int row) const { return households_->items().value(row).address; }
int TFmain::householdIconIndex(int row) const { return households_->items().value(row).icon; }

QString TFmain::selectedAddress() const {
  const QModelIndex current = ListView1->currentIndex();
  return current.isValid() ? current.data(HouseholdListModel::AddressRole).toString() : QString();
}

void TFmain::selectHousehold(int row) { ListView1->setCurrentIndex(households_->index(row)); }

}  // namespace hc
