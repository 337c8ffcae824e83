#pragma once

#include <QString>

class QSpinBox;
class QWidget;

namespace hc {

// The year spin box of the year windows (2000–2050).
QSpinBox* makeYearSpin(QWidget* parent, const char* name);

// Sets the box to `label` + `offset` when the label is a year; otherwise leaves it.
void setYearSpin(QSpinBox* box, const QString& label, int offset = 0);

}  // namespace hc
