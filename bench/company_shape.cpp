/*
 * Sizes and validates the company shape. shapeForCustomers fixes the regions, buildings per
 * district and units per building, then chooses just enough districts per region to house the
 * customers. shapeProblem returns the first rule the shape breaks, or empty text when it is
 * usable.
 */
#include "company_shape.h"

#include <algorithm>

namespace hc::bench {
namespace {

constexpr int kRegions = 6;
constexpr int kBuildingsPerDistrict = 12;
constexpr int kUnitsPerBuilding = 4;
constexpr int kHouseholdsPerUnit = 24;
// Serial numbers (流水号) have seven digits and each customer pays at most once.
constexpr int kMaxCustomers = 9'999'999;

}  // namespace

CompanyShape shapeForCustomers(int customers, quint32 seed) {
  CompanyShape shape;
  shape.customers = customers;
  shape.regions = kRegions;
  shape.buildingsPerDistrict = kBuildingsPerDistrict;
  shape.unitsPerBuilding = kUnitsPerBuilding;
  const int perRegion = kBuildingsPerDistrict * kUnitsPerBuilding * kHouseholdsPerUnit * kRegions;
  // perRegion is 12 × 4 × 24 × 6 = 6,912. Ceiling division then gives 10,000 customers (10,000 +
  // 6,911) / 6,912 = 2 districts per region, and at least one.
  shape.districtsPerRegion = std::max(1, (customers + perRegion - 1) / perRegion);
  shape.seed = seed;
  return shape;
}

QString shapeProblem(const CompanyShape& shape) {
  if (shape.customers < 1 || shape.customers > kMaxCustomers)
    return QStringLiteral("customers must be between 1 and %1").arg(kMaxCustomers);
  if (shape.regions < 1 || shape.districtsPerRegion < 1 || shape.buildingsPerDistrict < 1 ||
      shape.unitsPerBuilding < 1)
    return QStringLiteral("every level of the area tree needs at least one entry");
  if (shape.currentYear.isEmpty() || shape.archivedYears.contains(shape.currentYear))
    return QStringLiteral("the current year must be set and differ from the archived years");
  for (const QString& year : shape.years()) {
    bool number = false;
    const int value = year.toInt(&number);
    // Rejects text that is not a number, is not four characters long, or lies outside 2000 to
    // 2050, such as "99" or "2100".
    if (!number || year.size() != 4 || value < 2000 || value > 2050)
      return QStringLiteral("charge year %1 is not a four-digit year from 2000 to 2050").arg(year);
  }
  return {};
}

}  // namespace hc::bench
