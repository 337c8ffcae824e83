#pragma once

#include <QString>
#include <QStringList>

#include "company_shape.h"

namespace hc {
class Database;
}

namespace hc::bench {

// The rules a generated company keeps; returns one line for each rule broken,
// nothing when the company is consistent.
QStringList checkCompany(Database& db, const CompanyShape& shape);

// Counts and money totals of the company, the same on both engines for the same
// shape and seed.
QString companyFingerprint(Database& db, const CompanyShape& shape);

}  // namespace hc::bench
