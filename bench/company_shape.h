#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace hc::bench {

// The size and make-up of a generated company. Customers fill the units of the
// area tree in order, so every unit holds about the same number of households.
struct CompanyShape {
  int customers = 0;
  int regions = 0;
  int districtsPerRegion = 0;
  int buildingsPerDistrict = 0;
  int unitsPerBuilding = 0;
  QString currentYear = QStringLiteral("2026");
  QStringList archivedYears = {QStringLiteral("2024"), QStringLiteral("2025")};
  quint32 seed = 0;

  // The archived years and the current one, oldest first.
  QStringList years() const { return archivedYears + QStringList{currentYear}; }
  int districts() const { return regions * districtsPerRegion; }
  int buildings() const { return districts() * buildingsPerDistrict; }
  int units() const { return buildings() * unitsPerBuilding; }
  // Households per unit, rounded up so that the units hold every customer.
  int householdsPerUnit() const { return (customers + units() - 1) / units(); }
};

// A realistic tree for `customers` households: six heating stations, twelve
// buildings of four units per district, about two dozen households per unit.
CompanyShape shapeForCustomers(int customers, quint32 seed);

// Empty when the shape can be generated, else why not (the 7-digit serials and
// the padded names set the limits).
QString shapeProblem(const CompanyShape& shape);

}  // namespace hc::bench
