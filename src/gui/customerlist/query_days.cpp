/*
 * Builds the date pickers of the query windows and turns a checked from-to filter into an optional
 * DayRange. It warns and returns false when dayRangeRefusal refuses the range.
 */
#include "gui/customerlist/query_days.h"

#include <QCheckBox>
#include <QDateEdit>

#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"

namespace hc {

QDateEdit* queryDayPicker(QWidget* parent, const char* name) {
  auto* d = named(new QDateEdit(QDate::currentDate(), parent), name);
  d->setCalendarPopup(true);
  d->setDisplayFormat(u"yyyy-MM-dd"_qs);
  return d;
}

bool checkedDays(QWidget* window, const QCheckBox* box, const QDateEdit* from, const QDateEdit* to,
                 std::optional<DayRange>* days) {
  // Reset first, so an unchecked box or a refused range leaves days unset.
  days->reset();
  if (!box->isChecked()) return true;
  const DayRange range{from->date(), to->date()};
  if (auto refused = dayRangeRefusal(range)) {
    Prompt::current().warning(window, *refused);
    return false;
  }
  *days = range;
  return true;
}

}  // namespace hc
