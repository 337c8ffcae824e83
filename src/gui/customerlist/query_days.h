#pragma once

#include <optional>

#include "engine/customerlist/account_queries.h"

class QCheckBox;
class QDateEdit;
class QWidget;

namespace hc {

// A date picker of the query windows ("yyyy-MM-dd", today, calendar popup).
QDateEdit* queryDayPicker(QWidget* parent, const char* name);

// The days of a checked "from .. to" filter. Unchecked gives an unset range;
// an impossible range is shown as a warning and gives false.
bool checkedDays(QWidget* window, const QCheckBox* box, const QDateEdit* from, const QDateEdit* to,
                 std::optional<DayRange>* days);

}  // namespace hc
