/*
 * Rewrites :name parameters into positional ? markers in one pass over the statement, recording
 * each name in order of appearance. Quoted text, comments and :: casts are copied through whole,
 * so a colon inside them is never taken as a parameter. The helpers return the index just past a
 * quoted run or comment; an unterminated one runs to the end of the text.
 */
#include "platform/db/named_parameters.h"

namespace hc {
namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Index just past a quoted run that starts at `start` (the quote itself); a doubled
// quote inside is an escaped quote.
qsizetype skipQuoted(const QString& sql, qsizetype start) {
  const QChar quote = sql[start];
  qsizetype i = start + 1;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return i;
}

qsizetype skipLineComment(const QString& sql, qsizetype start) {
  const qsizetype end = sql.indexOf(u'\n', start);
  return end < 0 ? sql.size() : end + 1;
}

qsizetype skipBlockComment(const QString& sql, qsizetype start) {
  const qsizetype end = sql.indexOf(QStringLiteral("*/"), start + 2);
  return end < 0 ? sql.size() : end + 2;
}

}  // namespace

PositionalStatement rewriteNamedParameters(const QString& sql) {
  PositionalStatement out;
  out.sql.reserve(sql.size());
  qsizetype i = 0;
  while (i < sql.size()) {
    const QChar c = sql[i];
    qsizetype next = i + 1;
    if (c == u'\'' || c == u'"') {
      next = skipQuoted(sql, i);
    } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
      next = skipLineComment(sql, i);
    } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
      next = skipBlockComment(sql, i);
    } else if (c == u':') {
      if (i + 1 < sql.size() && sql[i + 1] == u':') {
        next = i + 2;  // a cast, e.g. x::text
      } else if (i + 1 < sql.size() && isNameChar(sql[i + 1])) {
        qsizetype end = i + 1;
        while (end < sql.size() && isNameChar(sql[end])) ++end;
        // For "a=:x and b=:x" the output is "a=? and b=?" with names [x, x], so each use gets its
        // own bound value.
        out.names.append(sql.mid(i + 1, end - i - 1));
        out.sql.append(u'?');
        // The name is already replaced by '?', so the copy below is skipped.
        i = end;
        continue;
      }
    }
    out.sql.append(QStringView(sql).mid(i, next - i));
    i = next;
  }
  return out;
}

}  // namespace hc
