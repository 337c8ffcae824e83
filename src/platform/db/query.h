#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "platform/db/named_parameters.h"
#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// One statement on a Database. Named parameters may be Chinese (":联系地址");
// they are rewritten to positional ones and bound by name, so a repeated name is
// bound at every place it stands. A statement without parameters runs unprepared
// (PostgreSQL cannot prepare DDL).
class Query {
 public:
  Query(Database& db, const QString& sql);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // An invalid QVariant binds NULL; a null QString binds the empty text.
  Query& bind(const QString& name, const QVariant& value);
  Query& bind(const QString& name, const QString& value) { return bind(name, QVariant(value)); }
  Query& bind(const QString& name, const char16_t* value) { return bind(name, QString::fromUtf16(value)); }
  Query& bind(const QString& name, Money value) { return bind(name, value.toVariant()); }
  Query& bindAll(const QVariantMap& params);

  // Runs the statement; throws DbError carrying the engine's message.
  Query& exec();

  // Tests: `observer` sees every statement with its bound values just before
  // it runs, on any connection of this thread; statements the observer runs
  // itself are not shown to it. An empty function stops observing.
  using Observer = std::function<void(Database& db, const QString& sql, const QVariantMap& values)>;
  static void observeStatements(Observer observer);

  bool next() { return query_.next(); }
  QVariant value(int column) const { return query_.value(column); }
  QVariant value(const QString& column) const { return query_.value(column); }
  QString text(const QString& column) const { return query_.value(column).toString(); }
  // A money column; NULL reads as 0.
  Money money(const QString& column) const { return Money::fromRaw(query_.value(column).toLongLong()); }
  qint64 integer(const QString& column) const { return query_.value(column).toLongLong(); }
  bool isNull(const QString& column) const { return query_.isNull(column); }

  int rowsAffected() const { return query_.numRowsAffected(); }
  // The remaining rows, detached from the connection.
  ResultTable toTable();

 private:
  Database& db_;
  QString namedSql_;
  PositionalStatement statement_;
  QVariantMap values_;
  QSqlQuery query_;
};

}  // namespace hc
