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

// While one lives, generateCompany and generatePaymentSeason leave the company
// already in the database as it is, so a set of scenarios runs one after
// another on the one company its first step made (with one payment per payer:
// a season of three million payments would only lengthen the set's set-up).
class KeepGeneratedCompany {
 public:
  KeepGeneratedCompany();
  ~KeepGeneratedCompany();
  KeepGeneratedCompany(const KeepGeneratedCompany&) = delete;
  KeepGeneratedCompany& operator=(const KeepGeneratedCompany&) = delete;
};
bool keepingGeneratedCompany();

}  // namespace hc::bench
