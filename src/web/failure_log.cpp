/*
 * Writes failure lines through a sink at a capped rate; logSafe cleans outside text before it
 * enters a line.
 */
#include "web/failure_log.h"

#include <cstdio>

namespace hc::web {

QString logSafe(const QString& text) {
  QString out;
  for (const QChar c : text.left(120)) {
    // A backslash is escaped too, so every \xNN in the log stands for an escaped character and
    // never for text the client typed.
    if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
        c.category() == QChar::Separator_Paragraph || c == u'\\')
      out += u"\\x%1"_qs.arg(int(c.unicode()), 2, 16, QChar(u'0'));
    else
      out += c;
  }
  if (text.size() > 120) out += u"…"_qs;
  return out;
}

FailureLog::FailureLog(int linesPerMinute, Sink sink) : linesPerMinute_(linesPerMinute), sink_(std::move(sink)) {
  if (!sink_)
    sink_ = [](const QString& line) {
      std::fputs((line + u'\n').toUtf8().constData(), stderr);
      std::fflush(stderr);
    };
}

void FailureLog::failure(const QString& what, const QString& address, const QString& client,
                         Clock::time_point now) {
  QMutexLocker lock(&mutex_);
  // The minute is a fixed window that starts with the first call after the last window ran out,
  // not a sliding one.
  if (now - minuteStart_ >= std::chrono::minutes(1)) {
    minuteStart_ = now;
    linesThisMinute_ = 0;
  }
  if (linesThisMinute_ >= linesPerMinute_) {
    ++suppressed_;
    return;
  }
  ++linesThisMinute_;
  QString line = u"查询失败（%1）：地址“%2”，客户端 %3"_qs.arg(what, logSafe(address), logSafe(client));
  // The count of dropped lines rides on the next line that gets through and is then reset.
  if (suppressed_ > 0) line += u"；此前另有 %1 次失败未逐条记录"_qs.arg(suppressed_);
  suppressed_ = 0;
  sink_(line);
}

}  // namespace hc::web
