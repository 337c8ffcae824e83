#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/db/result_table.h"

namespace hc {

class Database;

// Writes one row of the run log 运行日志 for the session's operator.
// 行为 is the action text; 备注 the optional detail.
void xie_rizhi(Database& db, const QString& xingwei, const QString& beizhu = {});

// Writes a run-log row under an explicit operator name (start-up, before any log-in).
void writeRunLog(Database& db, const QString& user, const QString& xingwei, const QString& beizhu = {});
// The same at a given time (the caller's clock).
void writeRunLogAt(Database& db, const QString& user, const QString& xingwei, const QString& beizhu,
                   const QDateTime& at);

// The run log, oldest first; with a range, the rows from the first day to the end
// of the last day.
ResultTable runLogRows(Database& db, std::optional<QDate> from = {}, std::optional<QDate> to = {});

}  // namespace hc
