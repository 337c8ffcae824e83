#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "engine/masterdata/areas.h"

namespace hc {

// How one level of the hierarchy is stored and what the clerk is told about it.
struct AreaLevelInfo {
  QString table;                // the level's own table
  QStringList columns;          // its name columns, station first
  QString duplicate;            // add of an existing place
  QString blankName;            // add or rename with an empty name
  QString blankChoice;          // add below an unchosen place of this level
};

const AreaLevelInfo& areaLevelInfo(AreaLevel level);

// "c1=:n0 and c2=:n1 …" over the first names.size() columns, the values bound as
// :<stem>0 … in `params`; `alias` qualifies the columns ("t." for a subquery).
QString matchNames(const QStringList& columns, const QStringList& names, QVariantMap& params,
                   const QString& stem = QStringLiteral("n"), const QString& alias = {});

bool isBlank(const QString& name);

}  // namespace hc
