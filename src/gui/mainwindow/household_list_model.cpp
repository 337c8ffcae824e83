/*
 * Holds the households of the icon view and answers each role from the stored item. The picture is
 * not stored: it is built on request from the item's icon index and the current icon mode through
 * HouseholdIcons, which reads each picture file only once. A new list replaces everything through
 * a model reset, later pages arrive as inserted rows, and further pages are asked for through the
 * MoreRows value given with the list.
 */
#include "gui/mainwindow/household_list_model.h"

#include "gui/mainwindow/household_icons.h"

namespace hc {

HouseholdListModel::HouseholdListModel(QObject* parent) : QAbstractListModel(parent) {}

void HouseholdListModel::setItems(QList<Item> items, MoreRows more) {
  // A reset rather than row signals, because the rows and the source of further pages are both
  // replaced at once.
  beginResetModel();
  items_ = std::move(items);
  more_ = std::move(more);
  endResetModel();
}

void HouseholdListModel::appendItems(QList<Item> items) {
  if (items.isEmpty()) return;
  // Rows are numbered after the existing ones: with 3 items and 2 appended, rows 3 to 4 are
  // announced.
  beginInsertRows({}, int(items_.size()), int(items_.size() + items.size()) - 1);
  items_ += std::move(items);
  endInsertRows();
}

// Only the top level of a flat list can grow, so a valid parent never fetches.
bool HouseholdListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && more_.any(); }

void HouseholdListModel::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) more_.fetch();
}

void HouseholdListModel::setIconMode(const QString& mode) {
  iconMode_ = mode;
  // Only pictures change with the mode, so views repaint the decoration of every row but nothing
  // else.
  if (!items_.isEmpty()) Q_EMIT dataChanged(index(0), index(int(items_.size()) - 1), {Qt::DecorationRole});
}

void HouseholdListModel::setIcon(int row, int icon) {
  // `row` must be an existing row; both the picture and the stored index change.
  items_[row].icon = icon;
  Q_EMIT dataChanged(index(row), index(row), {Qt::DecorationRole, IconIndexRole});
}

int HouseholdListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(items_.size());
}

QVariant HouseholdListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= items_.size()) return {};
  const Item& item = items_[index.row()];
  switch (role) {
    case Qt::DisplayRole: return item.name;
    case Qt::ToolTipRole: return item.address;
    case Qt::DecorationRole: return HouseholdIcons::household(item.icon, iconMode_);
    case AddressRole: return item.address;
    case IconIndexRole: return item.icon;
    default: return {};
  }
}

}  // namespace hc
