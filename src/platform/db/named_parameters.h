#pragma once

#include <QString>
#include <QStringList>

namespace hc {

// A statement with its named parameters (":联系地址") turned into positional ones.
// Qt cannot bind names made of Chinese characters, so every statement passes
// through here; the names are kept in order of appearance (a repeated name
// appears as often as it is used).
struct PositionalStatement {
  QString sql;
  QStringList names;
};

// Quoted text ('...' and "..."), comments and the cast operator "::" are left
// alone; a name is a ':' followed by letters, digits or '_'.
PositionalStatement rewriteNamedParameters(const QString& sql);

}  // namespace hc
