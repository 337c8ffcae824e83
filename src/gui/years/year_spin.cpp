/*
 * Builds the year spin box and sets it from a year label; setYearSpin leaves the box alone when
 * the trimmed label does not parse as a number.
 */
#include "gui/years/year_spin.h"

#include <QSpinBox>

#include "gui/widgets/named.h"

namespace hc {

QSpinBox* makeYearSpin(QWidget* parent, const char* name) {
  auto* box = named(new QSpinBox(parent), name);
  box->setRange(2000, 2050);
  box->setGroupSeparatorShown(false);
  return box;
}

void setYearSpin(QSpinBox* box, const QString& label, int offset) {
  bool ok = false;
  const int year = label.trimmed().toInt(&ok);
  if (ok) box->setValue(year + offset);
}

}  // namespace hc
