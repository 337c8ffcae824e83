#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QString>

#include "gui/widgets/more_rows.h"

namespace hc {

// The households of the icon view: caption 客户姓名, key 联系地址, picture index.
// A plain list model, so a node of 100,000 households is laid out in batches and
// no widget item is made per household; a longer view comes in pages.
class HouseholdListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  struct Item {
    QString name;
    QString address;
    int icon = 2;
  };
  static constexpr int AddressRole = Qt::UserRole + 1;
  static constexpr int IconIndexRole = Qt::UserRole + 2;

  explicit HouseholdListModel(QObject* parent = nullptr);

  // New items; rows still to come are asked for through `more` (see MoreRows).
  void setItems(QList<Item> items, MoreRows more = {});
  void appendItems(QList<Item> items);
  void setIconMode(const QString& mode);
  void setIcon(int row, int icon);

  const QList<Item>& items() const { return items_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  QList<Item> items_;
  QString iconMode_;
  MoreRows more_;
};

}  // namespace hc
