#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/customerlist/batch_tools.h"

namespace hc {

class Database;
struct Session;

// 符合条件成批删除 on the current tab, offered only while no charge year is
// current: the chosen customers go with their payments, fee items and
// area-change records stored without a year (records of archived years stay),
// and one run-log row "成批删除客户资料" each. One transaction; refused with a
// year current or without the batch-delete right.
BatchResult deleteChosenCustomers(Database& db, const QStringList& addresses, const Session& s);

// One archived row: its address and year.
struct ArchivedRowKey {
  QString address;
  QString year;
};

// 符合条件成批删除 on the history tab: the chosen archived rows go with the
// payments, fee items and area-change records of their year, and one run-log
// row "符合条件成批删除" follows. One transaction; refused without the right.
BatchResult deleteChosenArchivedRows(Database& db, const QList<ArchivedRowKey>& rows, const Session& s);

// 清空: deletes every current customer (fee items, payments and the archive
// stay) after a run-log row "清空客户资料". Offered only while no charge year
// is current, and only with the batch-delete right.
BatchResult clearAllCustomers(Database& db, const Session& s);

}  // namespace hc
