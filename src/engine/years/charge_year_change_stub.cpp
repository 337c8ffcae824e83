// Stand-in bodies so the windows can be built before the engine lands; the
// engine branch replaces this file.
#include "engine/years/charge_year_change.h"

namespace hc {

QString yearLabelRefusal(const QString&) { return {}; }
YearChangeOutcome archiveCurrentYear(Database&, const QString&, Session&, const YearChangeProgress&) { return {}; }
QString newYearPrecondition(Database&, const Session&) { return {}; }
YearChangeOutcome createChargeYear(Database&, const NewYearRequest&, Session&, const YearChangeProgress&) { return {}; }
QString yearDeletePrecondition(Database&, const Session&) { return {}; }
YearChangeOutcome deleteChargeYear(Database&, const QString&, Session&) { return {}; }
ResultTable stoppedInBothYears(Database&, const QString&, const QString&) { return {}; }

}  // namespace hc
