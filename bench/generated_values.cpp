/*
 * Builds SQL text that derives generated values from a row number: a recursive number sequence, a
 * salted modular spread for each attribute stream, zero padding, and area-tree arithmetic over
 * 0-based indexes. generatorParameters supplies the named parameters these fragments refer to, the
 * :盐N salts and the tree sizes. Any statement built with spread or PlaceNames must therefore bind
 * that map. The salts come only from the shape's seed and stream index, so the same seed gives the
 * same values on either engine.
 */
#include "generated_values.h"

#include <algorithm>

namespace hc::bench {
namespace {

// Multipliers of the streams; none is a multiple of the mixing modulus.
constexpr int kPrimes[] = {7919, 104729, 15485863, 32452843, 49979687, 67867967, 86028121,
                           122949823, 141650939, 160481183, 179424673, 198491317, 217645177,
                           236887691};
// The static_assert below ties this count to the last Stream value.
constexpr int kStreams = int(sizeof(kPrimes) / sizeof(kPrimes[0]));
static_assert(kStreams == int(Stream::HistoricAmount) + 1, "one multiplier per stream");

// A prime modulus folds i * P back into a range where the pattern no longer
// repeats with i; the products stay far below 2^63.
constexpr qint64 kMixingModulus = 1000003;

// Mixes all 64 bits of x; quint64 arithmetic wraps modulo 2^64.
quint64 splitmix(quint64 x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Parameter names follow the stream's index: 盐0 for Status, 盐1 for CustomerType, and so on.
QString saltName(Stream stream) { return QStringLiteral("盐%1").arg(int(stream)); }

// The number of decimal digits, for example 120 gives 3.
int digits(int count) { return int(QString::number(count).size()); }

}  // namespace

QString numberSequence(const QString& countParameter) {
  return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT CAST(1 AS BIGINT) UNION ALL "
                        "SELECT i + 1 FROM n WHERE i < :%1)")
      .arg(countParameter);
}

QVariantMap generatorParameters(const CompanyShape& shape) {
  QVariantMap p;
  for (int s = 0; s < kStreams; ++s)
    p.insert(saltName(Stream(s)), qint64(splitmix(quint64(shape.seed) * kStreams + s) % kMixingModulus));
  // Households per unit, rounded up so the units hold every customer.
  p.insert(QStringLiteral("每单元户数"), shape.householdsPerUnit());
  p.insert(QStringLiteral("每楼单元数"), shape.unitsPerBuilding);
  p.insert(QStringLiteral("每小区楼数"), shape.buildingsPerDistrict);
  p.insert(QStringLiteral("每站小区数"), shape.districtsPerRegion);
  return p;
}

// Example: Status (7919) with i = 3, salt 5 and modulus 10 gives (23757 + 5) % 1000003 % 10 = 2.
QString spread(const QString& i, Stream stream, const QString& modulus) {
  return QStringLiteral("((CAST(%1 AS BIGINT) * %2 + :%3) % %4 % (%5))")
      .arg(i, QString::number(kPrimes[int(stream)]), saltName(stream), QString::number(kMixingModulus), modulus);
}

QString spread(const QString& i, Stream stream, int modulus) {
  return spread(i, stream, QString::number(modulus));
}

// For example, width 3 and x = 7 give 1000 + 7 = 1007, which becomes "007".
QString padded(const QString& x, int width) {
  // 10^width + x has exactly width + 1 digits; dropping the leading 1 leaves the zeros.
  return QStringLiteral("substr(CAST(1%1 + (%2) AS TEXT), 2)").arg(QString(width, u'0'), x);
}

// Regions get at least two digits and districts at least three, more when the counts need them;
// 1200 districts give four.
PlaceNames::PlaceNames(const CompanyShape& shape)
    : regionDigits_(std::max(2, digits(shape.regions))), districtDigits_(std::max(3, digits(shape.districts()))) {}

// Integer division: with 4 units per building, unit 9 is in building 2.
QString PlaceNames::buildingOfUnit(const QString& unit) const {
  return QStringLiteral("((%1) / :每楼单元数)").arg(unit);
}

QString PlaceNames::districtOfBuilding(const QString& building) const {
  return QStringLiteral("((%1) / :每小区楼数)").arg(building);
}

QString PlaceNames::regionOfDistrict(const QString& district) const {
  return QStringLiteral("((%1) / :每站小区数)").arg(district);
}

// The + 1 makes names start at 1, so region 0 is named 供热站01.
QString PlaceNames::regionName(const QString& region) const {
  return QStringLiteral("('供热站' || %1)").arg(padded(QStringLiteral("(%1) + 1").arg(region), regionDigits_));
}

QString PlaceNames::districtName(const QString& district) const {
  return QStringLiteral("('小区' || %1)").arg(padded(QStringLiteral("(%1) + 1").arg(district), districtDigits_));
}

// Building names start again at 1 in each district: building 13 with 12 per district gives 13 % 12
// + 1 = 2, which is 2号楼.
QString PlaceNames::buildingName(const QString& building) const {
  return QStringLiteral("(CAST((%1) % :每小区楼数 + 1 AS TEXT) || '号楼')").arg(building);
}

QString PlaceNames::unitName(const QString& unit) const {
  return QStringLiteral("CAST((%1) % :每楼单元数 + 1 AS TEXT)").arg(unit);
}

}  // namespace hc::bench
