/*
 * Copies SQLite databases with raw sqlite3 connections and the online backup API rather than
 * through Qt. copySqliteDatabase takes the native handle out of an open Qt connection, and
 * copySqliteFile opens the source file read only. Both pass the source to backup, which opens the
 * target through RawConnection so that it is closed on every exit path. Failures become DbError
 * with SQLite's text and numeric result code, which DbError::isConflict reads. syncToDisk is a
 * separate POSIX fsync helper.
 */
#include "platform/db/sqlite_copy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlDriver>
#include <QThread>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

constexpr int kBusyWaitMs = 10000;

// With a connection, its last error message is used; without one, the generic text for the code.
QString sqliteText(sqlite3* db, int code) {
  return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

[[noreturn]] void fail(sqlite3* db, int code) {
  throw DbError(sqliteText(db, code), {}, QString::number(code));
}

// A raw connection that is closed however the copy ends.
class RawConnection {
 public:
  RawConnection(const QString& file, int flags) {
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags, nullptr);
    // sqlite3_open_v2 may return a handle even when it fails, so its message is read before the
    // handle is closed.
    if (rc != SQLITE_OK) {
      const QString text = sqliteText(db_, rc);
      sqlite3_close(db_);
      throw DbError(text, {}, QString::number(rc));
    }
    // Extended codes are on, so DbError can tell, e.g., 2067 from plain 19.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
  }
  ~RawConnection() { sqlite3_close(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  sqlite3* get() const { return db_; }

  void exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db_, rc);
  }

 private:
  sqlite3* db_ = nullptr;
};

sqlite3* nativeHandle(Database& db) {
  if (db.engine() != DbEngine::SQLite) throw DbError(QStringLiteral("只能复制 SQLite 数据库"));
  const QVariant v = db.handle().driver()->handle();
  // The driver handle is a QVariant whose type name says which native pointer it holds. Any other
  // type, or a null pointer, means there is no open SQLite connection.
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
    throw DbError(QStringLiteral("数据库连接没有打开"));
  sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
  if (!handle) throw DbError(QStringLiteral("数据库连接没有打开"));
  return handle;
}

// Copies all of `from` in one step; a busy source or target is waited for.
void backup(sqlite3* from, const QString& target) {
  RawConnection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from, "main");
  // A failed init leaves its error on the target connection, so that connection supplies the
  // message.
  if (!b) fail(to.get(), sqlite3_errcode(to.get()));
  const QDeadlineTimer deadline(kBusyWaitMs);
  int rc;
  do {
    // A step of -1 copies all remaining pages. BUSY or LOCKED is retried every 20 ms until the 10
    // s deadline.
    rc = sqlite3_backup_step(b, -1);
    if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired()) QThread::msleep(20);
  } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired()));
  // The backup is finished before any throw, so it is freed on every path.
  const int finished = sqlite3_backup_finish(b);
  // An error from the step is reported before one from finish. A busy timeout is described from
  // its code alone.
  if (rc != SQLITE_DONE) fail(rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? nullptr : to.get(), rc);
  if (finished != SQLITE_OK) fail(to.get(), finished);
  // The pages carry the source's journal mode; a copy in rollback mode is one
  // self-contained file.
  to.exec("PRAGMA journal_mode=DELETE");
}

}  // namespace

void copySqliteDatabase(Database& source, const QString& target) { backup(nativeHandle(source), target); }

void copySqliteFile(const QString& source, const QString& target) {
  RawConnection from(source, SQLITE_OPEN_READONLY);
  backup(from.get(), target);
}

bool syncToDisk(const QString& path) {
  // Read-only access is enough for fsync and also opens folders.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace hc
