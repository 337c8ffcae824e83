#include "platform/db/query.h"

#include <QSqlError>
#include <QSqlRecord>

#include "platform/db/conflict_retry.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

thread_local Query::Observer statementObserver;
thread_local bool insideObserver = false;

}  // namespace

void Query::observeStatements(Observer observer) { statementObserver = std::move(observer); }

Query::Query(Database& db, const QString& sql)
    : db_(db), namedSql_(sql), statement_(rewriteNamedParameters(sql)), query_(db.handle()) {
  query_.setForwardOnly(true);
}

Query::~Query() { db_.keepWhileAborted(query_); }

Query& Query::bind(const QString& name, const QVariant& value) {
  // A null QString is an empty text, as a control gives it; NULL is bound only
  // through an invalid QVariant.
  const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
  values_.insert(name.startsWith(u':') ? name.mid(1) : name, nullText ? QVariant(u""_qs) : value);
  return *this;
}

Query& Query::bindAll(const QVariantMap& params) {
  for (auto it = params.begin(); it != params.end(); ++it) bind(it.key(), it.value());
  return *this;
}

Query& Query::exec() {
  if (statementObserver && !insideObserver) {
    insideObserver = true;
    try {
      statementObserver(db_, namedSql_, values_);
    } catch (...) {
      insideObserver = false;
      throw;
    }
    insideObserver = false;
  }
  bool ok;
  if (statement_.names.isEmpty()) {
    ok = query_.exec(statement_.sql);
  } else {
    ok = query_.prepare(statement_.sql);
    if (ok) {
      for (const QString& name : statement_.names) {
        auto found = values_.constFind(name);
        if (found == values_.constEnd())
          throw DbError(QStringLiteral("参数 :%1 没有赋值").arg(name), namedSql_);
        query_.addBindValue(*found);
      }
      ok = query_.exec();
    }
  }
  if (!ok) {
    const QSqlError error = query_.lastError();
    QString message = error.databaseText().trimmed();
    if (message.isEmpty()) message = error.text();
    db_.noteFailedStatement();
    DbError e(message, namedSql_, error.nativeErrorCode());
    // Every write that gave up waiting for another workstation's lock tells the
    // clerk so in the same words, whatever it puts before them, and its
    // transaction rolls back whole.
    if (ranOutOfLockWait(e)) throw DbError(busyElsewhereMessage(), namedSql_, e.nativeCode());
    throw e;
  }
  Database::countStatement();
  return *this;
}

ResultTable Query::toTable() {
  ResultTable table;
  const QSqlRecord record = query_.record();
  for (int i = 0; i < record.count(); ++i) table.columns.append(record.fieldName(i));
  while (query_.next()) {
    QVariantList row;
    row.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) row.append(query_.value(i));
    table.rows.append(std::move(row));
  }
  return table;
}

}  // namespace hc
