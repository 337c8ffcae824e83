#pragma once

#include <QString>
#include <QVariantMap>

#include "company_shape.h"

namespace hc::bench {

// SQL expressions that derive every generated value arithmetically from a row
// number, so one INSERT ... SELECT makes all rows and both engines make the same
// company. Operands stay non-negative, so integer division and % agree.

// The opening of a statement that makes the rows n(i), i = 1 .. the bound
// parameter `countParameter`; works on both engines.
QString numberSequence(const QString& countParameter);

// Each generated attribute draws from its own stream, so attributes do not move
// in step with each other.
enum class Stream {
  Status, CustomerType, Area, OpeningDate, BirthYear, Surname, GivenName, SecondGiven, Mobile,
  PaymentDay, PaymentKind, Operator, HistoricArrears, HistoricAmount,
};

// The parameters every generator statement may use: a salt per stream derived
// from the seed (:盐N) and the sizes of the area tree (:每单元户数, :每楼单元数,
// :每小区楼数, :每站小区数). Statements take the ones they name.
QVariantMap generatorParameters(const CompanyShape& shape);

// A non-negative whole number below `modulus` spread over the rows `i`; the
// modulus is SQL (a literal or a parameter).
QString spread(const QString& i, Stream stream, const QString& modulus);
QString spread(const QString& i, Stream stream, int modulus);

// `x` as text with leading zeros to `width` digits; 0 <= x < 10^width.
QString padded(const QString& x, int width);

// Names of the area tree as SQL over 0-based global indexes: a unit index runs
// over all units of the company, a building index over all buildings, and so on.
class PlaceNames {
 public:
  explicit PlaceNames(const CompanyShape& shape);

  QString buildingOfUnit(const QString& unit) const;
  QString districtOfBuilding(const QString& building) const;
  QString regionOfDistrict(const QString& district) const;

  QString regionName(const QString& region) const;        // 供热站01
  QString districtName(const QString& district) const;    // 小区001
  QString buildingName(const QString& building) const;    // 3号楼
  QString unitName(const QString& unit) const;            // 2

 private:
  int regionDigits_;
  int districtDigits_;
};

}  // namespace hc::bench
