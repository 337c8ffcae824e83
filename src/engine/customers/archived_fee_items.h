#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "engine/customers/fee_items.h"

namespace hc {

class Database;

// Which window regenerates an archived year's items; they differ in their
// messages and run-log texts.
enum class ArchivedFlavor {
  YearEdit,  // Tkehu_add2 on an archived year
  Historic,  // Tkehu_add_lishi
};

struct ArchivedItemsRequest {
  ArchivedFlavor flavor = ArchivedFlavor::Historic;
  CustomerEntry entry;
  QString heatingFeeText;  // 热费金额 as typed, for the messages
  FeeBoxes boxes;
  std::optional<CustomerAtOpening> opening;  // empty for a row being added
  QString year;                              // the archived year
  QDate today;
  QString operatorName;
};

// Rebuilds the fee items of an archived year for one address from the entry
// and the boxes, and brings the fee columns of its 历史客户资料 row of that
// year in line. Runs inside the caller's Transaction, after the row is
// written and only when the year has no payments but property fees (the
// caller checks under the payment lock). "物业费" is never touched.
FeeItemsResult regenerateArchivedFeeItems(Database& db, const ArchivedItemsRequest& request,
                                          const FeeSettings& settings);

}  // namespace hc
