#pragma once

#include <QString>

namespace hc {

// A typed text for "column like :p escape '\'": the text anywhere in the column,
// its own % and _ (and the escape character) matching themselves.
QString likeContains(const QString& text);

// What follows "column like :p" so that the escapes of likeContains hold.
inline QString likeEscape() { return QStringLiteral(" escape '\\'"); }

}  // namespace hc
