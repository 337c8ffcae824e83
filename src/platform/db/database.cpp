#include "platform/db/database.h"

#include <QAtomicInt>
#include <QSqlError>

#include "platform/db/db_error.h"
#include "platform/db/query.h"

namespace hc {
namespace {

QString nextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("hc-connection-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString driverName(DbEngine engine) {
  return engine == DbEngine::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

}  // namespace

Database::Database(const ConnectionSettings& settings, QString connectionName)
    : settings_(settings), dialect_(settings.engine), connectionName_(std::move(connectionName)) {}

std::unique_ptr<Database> Database::open(const ConnectionSettings& settings) {
  std::unique_ptr<Database> db(new Database(settings, nextConnectionName()));
  QSqlDatabase handle = QSqlDatabase::addDatabase(driverName(settings.engine), db->connectionName_);
  if (!handle.isValid())
    throw DbError(QStringLiteral("数据库驱动 %1 不可用").arg(driverName(settings.engine)));
  db->openConnection();
  return db;
}

Database::~Database() {
  {
    QSqlDatabase handle = QSqlDatabase::database(connectionName_, false);
    if (handle.isOpen()) handle.close();
  }
  QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::handle() const { return QSqlDatabase::database(connectionName_, false); }

void Database::openConnection() {
  QSqlDatabase h = handle();
  if (settings_.engine == DbEngine::SQLite) {
    h.setDatabaseName(settings_.file);
    // Two programs on one file wait for each other instead of failing.
    h.setConnectOptions(settings_.readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                           : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  } else {
    h.setHostName(settings_.host);
    h.setPort(settings_.port);
    h.setUserName(settings_.user);
    h.setPassword(settings_.password);
    h.setDatabaseName(settings_.database);
    h.setConnectOptions(QStringLiteral("connect_timeout=5"));
  }
  if (!h.open()) throw DbError(h.lastError().text());
  transactionDepth_ = 0;
  if (settings_.engine == DbEngine::SQLite && !settings_.readOnly) configureSqlite();
}

void Database::configureSqlite() {
  // WAL lets readers go on while a payment is written; FULL makes a committed
  // payment survive a power cut. The first statement also proves the file is a
  // database at all.
  exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

void Database::reopen() {
  QSqlDatabase h = handle();
  h.close();
  openConnection();
}

int Database::exec(const QString& sql, const QVariantMap& params) {
  Query q(*this, sql);
  q.bindAll(params);
  q.exec();
  return q.rowsAffected();
}

ResultTable Database::select(const QString& sql, const QVariantMap& params) {
  Query q(*this, sql);
  q.bindAll(params);
  q.exec();
  return q.toTable();
}

QVariant Database::scalar(const QString& sql, const QVariantMap& params) {
  Query q(*this, sql);
  q.bindAll(params);
  q.exec();
  return q.next() ? q.value(0) : QVariant();
}

bool Database::tableExists(const QString& table) {
  if (settings_.engine == DbEngine::SQLite)
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=:表"),
                  {{QStringLiteral("表"), table}})
               .toInt() > 0;
  return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                               "WHERE table_schema=current_schema() AND table_name=:表"),
                {{QStringLiteral("表"), table.toLower()}})
             .toInt() > 0;
}

}  // namespace hc
