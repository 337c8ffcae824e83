#pragma once

#include <QStringList>

#include "company_shape.h"

namespace hc {
class Database;
}

namespace hc::bench {

// Fills a database that has the empty main schema with a whole company: the area
// tree, customer types, charge years, the customers of the current year, their
// archive for each archived year, the current year's heating-fee items, a season
// of payments against them and some historic arrears. Every table is filled by
// set-based statements in one transaction; the same shape and seed give the same
// company on both engines.
void generateCompany(Database& db, const CompanyShape& shape);

// The tables generateCompany fills with rows.
QStringList generatedTables();

// The fee name of the generated items and payments.
QString heatingFeeName();

}  // namespace hc::bench
