#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace hc {

// A range of days a query looks at, both ends included.
struct DayRange {
  QDate from;
  QDate to;
};

// Why the range cannot run (a date missing, the end before the start); nullopt
// when it is usable.
std::optional<QString> dayRangeRefusal(const DayRange& range);

}  // namespace hc
