#pragma once

#include <QString>
#include <functional>

#include "engine/years/charge_year_change.h"

class QWidget;

namespace hc {

// Runs one year change under a progress dialog that follows its steps. The work
// stays on this thread (the connection belongs to it); the dialog is repainted
// at each step and has no cancel button, since the change is one transaction.
// An error escaping the work is shown at once and reported as Failed with no
// message, so showYearChangeOutcome does not show it twice.
YearChangeOutcome runYearChange(QWidget* parent, const QString& text,
                                const std::function<YearChangeOutcome(const YearChangeProgress&)>& work);

// Shows the outcome's message: information when done, a warning when refused,
// the error box when the database failed.
void showYearChangeOutcome(QWidget* parent, const YearChangeOutcome& outcome);

}  // namespace hc
