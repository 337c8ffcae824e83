#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace hc {

// Dates are stored as ISO text so that comparisons and BETWEEN work as text on
// both engines. Every stored date passes through these two helpers.
inline QString isoDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
inline QString isoDateTime(const QDateTime& t) {
  return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace hc
