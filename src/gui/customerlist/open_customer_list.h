#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace hc {

class Database;
class Tkehu_list;

// A menu entry or tool button of the main window that opens the customer list,
// and what it puts into the status box first (nothing: the box keeps its text).
struct CustomerListEntry {
  QString name;
  std::optional<QString> status;
};
const QList<CustomerListEntry>& customerListEntries();

// The owner's one customer list, made on first use and kept, so its filters keep
// their values between showings.
Tkehu_list& customerListOf(QWidget* owner, Database& db);

// Shows the list for browsing (no selection mode), with the status box set first when given.
void showCustomerList(QWidget* owner, Database& db, const std::optional<QString>& status);

}  // namespace hc
