#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "engine/customers/customer_entry.h"
#include "engine/customers/customer_entry_save.h"

namespace hc {

class Database;
struct Session;

// A save of the historic entry window (Tkehu_add_lishi): an archived row of
// record.year (历史客户资料), and with status "使用" the same customer with its
// heating fee in further archived years.
struct HistoricSaveRequest {
  EntryMode mode = EntryMode::Add;
  CustomerRecord record;                 // record.year is the archived year
  std::optional<CustomerRecord> before;  // as opened (edit mode)
  QString otherYears;                    // "其他年度", separated by ","
  FeeBoxes boxes;
  bool paidLock = false;  // decided when the window opened
};

// Every charge year but the current one, oldest first.
QStringList historicYears(Database& db, const Session& session);
// The entries of "其他年度", trimmed, empty ones left out.
QStringList splitOtherYears(const QString& text);
// Any payment of the year locks type, status and fees of an archived row.
bool hasHistoricPaidLock(Database& db, const QString& address, const QString& year);

// Every check of the historic save in the system's order, with its message;
// empty when the save may go on. Writes nothing.
QString historicSaveRefusal(Database& db, const HistoricSaveRequest& request, const Session& session);

// Checks again and saves in one transaction under the payment lock. Under the
// paid lock only the row is written and the year's fee items stay. Needs
// 历史客户资料录入 (a new row) or 历史客户资料修改 (an edit) as 登陆 holds them.
SaveOutcome saveHistoricCustomer(Database& db, const HistoricSaveRequest& request, const Session& session,
                                 QDate today = QDate::currentDate());

}  // namespace hc
