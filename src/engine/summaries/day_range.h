#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace hc {

// A range of charge days, both ends included.
struct DayRange {
  QDate from;
  QDate to;
};

// The refusal of a range whose end lies before its start; nullopt when it is usable.
std::optional<QString> dayRangeRefusal(const DayRange& range);

}  // namespace hc
