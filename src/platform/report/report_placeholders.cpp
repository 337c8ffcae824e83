/*
 * Scans the text left to right, copying the literal runs and replacing each bracketed name with
 * the lookup's answer, or with nothing when it returns nullopt.
 */
#include "platform/report/report_placeholders.h"

namespace hc {

QString fillPlaceholders(const QString& text, const std::function<std::optional<QString>(const QString&)>& lookup) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype open = text.indexOf(u'[', i);
    // Text after the last complete pair, including an unclosed '[', is copied whole after the
    // loop.
    if (open < 0) break;
    const qsizetype close = text.indexOf(u']', open + 1);
    if (close < 0) break;
    // "[[名字]" keeps the first '[' as text: the innermost pair is the placeholder.
    const qsizetype innerOpen = text.lastIndexOf(u'[', close);
    out += QStringView(text).mid(i, innerOpen - i);
    out += lookup(text.mid(innerOpen + 1, close - innerOpen - 1)).value_or(QString());
    i = close + 1;
  }
  out += QStringView(text).mid(i);
  return out;
}

}  // namespace hc
