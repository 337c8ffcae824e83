#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/db/dialect.h"
#include "platform/db/result_table.h"

namespace hc {

class Query;

struct ConnectionSettings {
  DbEngine engine = DbEngine::SQLite;
  QString file;      // SQLite: the database file
  bool readOnly = false;  // SQLite: open without writing anything (a shipped file)
  int busyTimeoutMs = 10000;  // SQLite: how long to wait for another program's write lock
  QString host;      // PostgreSQL: host name or socket folder
  int port = 5432;
  QString user;
  QString password;  // never logged or shown
  QString database;  // PostgreSQL catalogue
};

// One open connection to SQLite or PostgreSQL. Owns its QSqlDatabase under a
// private connection name and removes it on destruction.
class Database {
 public:
  // Opens the connection; throws DbError with the engine's message on failure.
  static std::unique_ptr<Database> open(const ConnectionSettings& settings);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  DbEngine engine() const { return dialect_.engine(); }
  const Dialect& dialect() const { return dialect_; }
  const ConnectionSettings& settings() const { return settings_; }
  QSqlDatabase handle() const;

  // Closes and opens the connection again with the same settings.
  void reopen();

  // Runs one statement with named parameters (":名称") bound from `params`.
  // Returns the number of rows affected. Throws DbError.
  int exec(const QString& sql, const QVariantMap& params = {});
  // Runs a select and returns its rows detached from the connection.
  ResultTable select(const QString& sql, const QVariantMap& params = {});
  // The first column of the first row, or an invalid QVariant when there is none.
  QVariant scalar(const QString& sql, const QVariantMap& params = {});

  bool tableExists(const QString& table);
  // The tables of the database (or of the current schema on PostgreSQL), the
  // engine's own excluded.
  int tableCount();

  // Nesting depth of Transaction guards; managed by Transaction.
  int transactionDepth() const { return transactionDepth_; }

  // Crash tests: the process ends (exit code kFaultExitCode) right after the
  // n-th statement from now that succeeds, on any connection. 0 disarms.
  static void exitAfterStatements(int n);
  static constexpr int kFaultExitCode = 86;

 private:
  friend class Transaction;
  friend class Query;
  Database(const ConnectionSettings& settings, QString connectionName);
  void openConnection();
  void configureSqlite();
  void switchToWal();
  static void countStatement();

  // PostgreSQL: once a statement fails inside a transaction the server refuses
  // every command until the rollback, freeing a prepared statement included (Qt
  // would print its own warning over the real error). Statements that end in
  // that state are kept here and freed when the transaction or savepoint ends.
  void noteFailedStatement();
  void keepWhileAborted(const QSqlQuery& query);
  void releaseFailedStatements();

  ConnectionSettings settings_;
  Dialect dialect_;
  QString connectionName_;
  int transactionDepth_ = 0;
  bool transactionAborted_ = false;
  QList<QSqlQuery> failedStatements_;
};

}  // namespace hc
