/*
 * Builds a LIKE contains pattern; backslash is escaped first, so later escapes stay single.
 */
#include "platform/db/like_pattern.h"

namespace hc {

QString likeContains(const QString& text) {
  QString escaped = text;
  escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + escaped + u'%';
}

}  // namespace hc
