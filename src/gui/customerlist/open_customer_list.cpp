/*
 * Lists the main-window entries that open the customer list with the status each presets, and
 * opens that list modally, reusing one list kept as a direct child of the owner.
 */
#include "gui/customerlist/open_customer_list.h"

#include <QComboBox>

#include "gui/customerlist/kehu_list.h"

namespace hc {

const QList<CustomerListEntry>& customerListEntries() {
  // std::nullopt leaves the status box untouched; the other entries write their text into it.
  static const QList<CustomerListEntry> entries{
      {u"N3"_qs, std::nullopt},       {u"SpeedButton3"_qs, QString()}, {u"N12"_qs, u"已交费"_qs},
      {u"N13"_qs, u"欠费"_qs},        {u"N14"_qs, u"停供"_qs},         {u"N15"_qs, u"未联网"_qs},
  };
  return entries;
}

Tkehu_list& customerListOf(QWidget* owner, Database& db) {
  // Only direct children are searched, so a list parented deeper under the owner is not found and
  // a second one is made.
  if (auto* list = owner->findChild<Tkehu_list*>(QString(), Qt::FindDirectChildrenOnly)) return *list;
  return *new Tkehu_list(db, owner);
}

void showCustomerList(QWidget* owner, Database& db, const std::optional<QString>& status) {
  Tkehu_list& list = customerListOf(owner, db);
  list.setSelectionMode(QString());
  if (status) list.ComboBox6->setEditText(*status);
  list.exec();
}

}  // namespace hc
