#include "platform/db/database.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QThread>
#include <atomic>
#include <unistd.h>

#include "platform/db/db_error.h"
#include "platform/db/query.h"

namespace hc {
namespace {

QString nextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("hc-connection-%1").arg(counter.fetchAndAddRelaxed(1));
}

std::atomic<int> statementsBeforeExit{0};

// SQLite keeps no statistics by itself: PRAGMA optimize analyses the tables
// this connection's plans needed them for and that changed much since, so a
// company the program grew itself is planned from its real shape. Without
// waiting: a program that closes must not stand still for another's lock.
void optimizeBeforeClose(const QSqlDatabase& handle, const ConnectionSettings& settings) {
  if (settings.engine != DbEngine::SQLite || settings.readOnly || !handle.isOpen()) return;
  QSqlQuery q(handle);
  if (q.exec(QStringLiteral("PRAGMA busy_timeout=0"))) q.exec(QStringLiteral("PRAGMA optimize"));
  // A failure leaves it to the next close.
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
  releaseFailedStatements();
  {
    QSqlDatabase handle = QSqlDatabase::database(connectionName_, false);
    if (transactionDepth_ == 0) optimizeBeforeClose(handle, settings_);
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
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings_.busyTimeoutMs);
    if (settings_.readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    h.setConnectOptions(options);
  } else {
    h.setHostName(settings_.host);
    h.setPort(settings_.port);
    h.setUserName(settings_.user);
    h.setPassword(settings_.password);
    h.setDatabaseName(settings_.database);
    h.setConnectOptions(QStringLiteral("connect_timeout=5"));
  }
  if (!h.open()) throw DbError(h.lastError().text(), {}, h.lastError().nativeErrorCode());
  transactionDepth_ = 0;
  if (settings_.engine == DbEngine::SQLite && !settings_.readOnly) configureSqlite();
  // Compiling a statement to machine code (JIT), which PostgreSQL starts once
  // the planner counts about a million rows, costs more seconds than it saves:
  // the summaries, imports and the year change read each row once.
  if (settings_.engine == DbEngine::PostgreSQL) exec(QStringLiteral("SET jit = off"));
}

void Database::configureSqlite() {
  // The wait comes first: on a new file the very first statement may meet
  // another program that is creating the database.
  exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(settings_.busyTimeoutMs));
  // WAL lets readers go on while a payment is written; FULL makes a committed
  // payment survive a power cut.
  switchToWal();
  exec(QStringLiteral("PRAGMA synchronous=FULL"));
  // Up to 64 MB of pages kept per connection (SQLite's default is 2 MB): the
  // work over all customers (the year change, imports, late fees) rewrites
  // pages all over the file and would otherwise spill and reread them while
  // the transaction runs. Memory is taken only as pages are read.
  exec(QStringLiteral("PRAGMA cache_size=-65536"));
  // PRAGMA optimize analyses a sample of each table, so closing a connection
  // to a large company stays quick.
  exec(QStringLiteral("PRAGMA analysis_limit=1000"));
}

void Database::switchToWal() {
  // The mode is kept in the file, so only the first start on a new file switches.
  // Switching needs the file to itself, and SQLite reports a busy file there at
  // once without waiting, so the wait of the busy timeout is done here.
  const QDeadlineTimer deadline(settings_.busyTimeoutMs);
  const auto isWal = [](const QVariant& mode) { return mode.toString().compare(u"wal", Qt::CaseInsensitive) == 0; };
  for (;;) {
    try {
      // Reading the mode also proves that the file is a database at all.
      if (isWal(scalar(QStringLiteral("PRAGMA journal_mode")))) return;
      if (isWal(scalar(QStringLiteral("PRAGMA journal_mode=WAL")))) return;
      if (deadline.hasExpired())
        throw DbError(QStringLiteral("database is locked"), QStringLiteral("PRAGMA journal_mode=WAL"),
                      QStringLiteral("5"));
    } catch (const DbError& e) {
      if (!e.isConflict() || deadline.hasExpired()) throw;
    }
    QThread::msleep(20);
  }
}

void Database::exitAfterStatements(int n) { statementsBeforeExit.store(n); }

void Database::countStatement() {
  if (statementsBeforeExit.load(std::memory_order_relaxed) <= 0) return;
  if (statementsBeforeExit.fetch_sub(1) == 1) _exit(kFaultExitCode);
}

void Database::noteFailedStatement() {
  if (engine() == DbEngine::PostgreSQL && transactionDepth_ > 0) transactionAborted_ = true;
}

void Database::keepWhileAborted(const QSqlQuery& query) {
  if (transactionAborted_) failedStatements_.append(query);
}

void Database::releaseFailedStatements() {
  transactionAborted_ = false;
  failedStatements_.clear();
}

void Database::reopen() {
  releaseFailedStatements();
  QSqlDatabase h = handle();
  if (transactionDepth_ == 0) optimizeBeforeClose(h, settings_);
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

int Database::tableCount() {
  if (settings_.engine == DbEngine::SQLite)
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
        .toInt();
  return scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema=current_schema()"))
      .toInt();
}


}  // namespace hc
