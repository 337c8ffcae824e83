#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace hc {

class Database;

// One node of the area tree: region > district > building > unit.
struct AreaNode {
  QString name;
  QList<AreaNode> children;
};

// The regions the operator may see (`scope` "总部" = all), each with its districts,
// buildings and, when `withUnits`, units; in the tree's order. Four selects in all,
// whatever the size of the company.
QList<AreaNode> loadAreaTree(Database& db, const QString& scope, bool withUnits);

// The charge years of 收费年度, for the year box.
QStringList chargeYears(Database& db);

// The district names of the search box, of the operator's region only unless "总部".
QStringList districtChoices(Database& db, const QString& scope);

}  // namespace hc
