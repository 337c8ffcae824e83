#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace hc {

// True when both paths name one file: the same file on disk when both exist
// (links and "..": resolved), else the same absolute path.
inline bool sameFile(const QString& a, const QString& b) {
  const QFileInfo x(a), y(b);
  if (x.exists() && y.exists()) return x.canonicalFilePath() == y.canonicalFilePath();
  return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}

}  // namespace hc
