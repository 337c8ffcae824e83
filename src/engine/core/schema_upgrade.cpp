#include "engine/core/schema_upgrade.h"

#include <algorithm>

#include "engine/core/run_log.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/conflict_retry.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

QString stripLeadingZeros(QString digits) {
  qsizetype i = 0;
  while (i + 1 < digits.size() && digits[i] == u'0') ++i;
  return digits.mid(i);
}

bool allDigits(const QString& s) {
  return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

QString currentVersion(Database& db) {
  const ResultTable rows = db.select(u"select 版本号 from 版本号"_qs);
  return rows.rows.isEmpty() ? QString() : normaliseVersion(rows.rows.first().value(0).toString());
}

// Inside the version's transaction, so the table never holds two rows.
void recordVersion(Database& db, const QString& version) {
  db.exec(u"delete from 版本号"_qs);
  db.exec(u"insert into 版本号 (版本号) values (:版本号)"_qs, {{u"版本号"_qs, version}});
}

// The pending rows cut into runs of one version each, oldest first.
QList<QList<UpgradeCommand>> byVersion(const QList<UpgradeCommand>& pending) {
  QList<QList<UpgradeCommand>> out;
  for (const UpgradeCommand& c : pending) {
    if (out.isEmpty() || compareVersions(out.last().first().version, c.version) != 0)
      out.append(QList<UpgradeCommand>());
    out.last().append(c);
  }
  return out;
}

// One version's statements and its version row commit together, so a program
// killed halfway leaves the version before it and the next start runs this one
// once. The version is read again under the write lock: another program may
// have run it meanwhile, or may already be further (the version never falls).
// A failing statement is rolled back to its savepoint, logged and skipped.
UpgradeResult runVersion(Database& target, Database& logDb, const QList<UpgradeCommand>& commands,
                         const QString& recorded, const QString& word) {
  UpgradeResult result;
  Transaction tx(target);
  if (compareVersions(recorded, currentVersion(target)) <= 0) return result;
  for (const UpgradeCommand& c : commands) {
    try {
      Transaction statement(target);
      target.exec(c.statement);
      statement.commit();
      ++result.ran;
    } catch (const DbError& e) {
      if (e.isConflict()) throw;  // the whole version is tried again
      ++result.failed;
      writeRunLog(logDb, u"系统"_qs, u"升级语句失败"_qs,
                  u"版本号 %1（%2）：%3"_qs.arg(c.version, word, e.message()));
    }
  }
  recordVersion(target, recorded);
  tx.commit();
  return result;
}

// Runs every version above the target's own up to the newest for `word`.
// `normalised`: the main database records versions without points, the scratch
// database as the command database writes them.
UpgradeResult runPending(Database& target, Database& logDb, Database& commands, const QString& word,
                         bool normalised) {
  const QString newest = targetVersion(commands, word);
  UpgradeResult total;
  for (const QList<UpgradeCommand>& version :
       byVersion(pendingCommands(commands, word, currentVersion(target), newest))) {
    const QString recorded = normalised ? normaliseVersion(version.first().version) : version.first().version;
    const UpgradeResult r =
        retryOnConflict(target, [&] { return runVersion(target, logDb, version, recorded, word); });
    total.ran += r.ran;
    total.failed += r.failed;
  }
  return total;
}

}  // namespace

QString normaliseVersion(const QString& version) { return QString(version).remove(u'.').trimmed(); }

int compareVersions(const QString& a, const QString& b) {
  const QString x = normaliseVersion(a);
  const QString y = normaliseVersion(b);
  if (x.isEmpty() || y.isEmpty()) return int(!x.isEmpty()) - int(!y.isEmpty());
  if (allDigits(x) && allDigits(y)) {
    const QString nx = stripLeadingZeros(x), ny = stripLeadingZeros(y);
    if (nx.size() != ny.size()) return nx.size() < ny.size() ? -1 : 1;
    return nx.compare(ny);
  }
  return x.compare(y);
}

QString upgradeTargetWord(const Database& main) {
  return main.engine() == DbEngine::PostgreSQL ? u"sql"_qs : u"access"_qs;
}

QString scratchTargetWord() { return u"本地"_qs; }

namespace {

QList<UpgradeCommand> commandsFor(Database& commands, const QString& word) {
  // Compared here, not in SQL: the stored versions are text with points.
  const ResultTable rows = commands.select(
      u"select 版本号, sql语句 from 命令表 where 数据库=:数据库 order by rowid"_qs, {{u"数据库"_qs, word}});
  QList<UpgradeCommand> out;
  for (const QVariantList& row : rows.rows) out.append({row.value(0).toString(), row.value(1).toString()});
  return out;
}

}  // namespace

QString targetVersion(Database& commands, const QString& word) {
  QString best;
  for (const UpgradeCommand& c : commandsFor(commands, word))
    if (best.isEmpty() || compareVersions(c.version, best) > 0) best = c.version;
  return best;
}

QList<UpgradeCommand> pendingCommands(Database& commands, const QString& word, const QString& from,
                                      const QString& to) {
  QList<UpgradeCommand> out;
  for (const UpgradeCommand& c : commandsFor(commands, word))
    if (compareVersions(c.version, from) > 0 && compareVersions(c.version, to) <= 0) out.append(c);
  std::stable_sort(out.begin(), out.end(), [](const UpgradeCommand& a, const UpgradeCommand& b) {
    return compareVersions(a.version, b.version) < 0;
  });
  return out;
}

UpgradeResult upgradeMainDatabase(Database& main, Database& commands) {
  // PostgreSQL: one workstation upgrades at a time, across all versions.
  AdvisoryLock lock(main, LockKey::Upgrade);
  return runPending(main, main, commands, upgradeTargetWord(main), true);
}

UpgradeResult upgradeScratchDatabase(Database& scratch, Database& commands, Database& main) {
  // An older scratch file may lack the version table; create it and go on at once,
  // so this run already has the scratch tables.
  scratch.exec(u"create table if not exists 版本号 (版本号 varchar (55))"_qs);
  return runPending(scratch, main, commands, scratchTargetWord(), false);
}

void noticeUpgradeWait(Database& db, const std::function<void()>& onWait) {
  if (!onWait || db.transactionDepth() > 0) return;
  if (db.dialect().isPostgres()) {
    const QVariantMap key{{u"锁"_qs, qint64(LockKey::Upgrade)}};
    if (!db.scalar(u"select pg_try_advisory_lock(:锁)"_qs, key).toBool()) {
      onWait();
      return;
    }
    db.exec(u"select pg_advisory_unlock(:锁)"_qs, key);
    return;
  }
  // SQLite: ask for the write lock without waiting.
  bool busy = false;
  db.exec(u"PRAGMA busy_timeout=0"_qs);
  try {
    db.exec(db.dialect().beginWrite());
    db.exec(u"ROLLBACK"_qs);
  } catch (const DbError& e) {
    if (!e.isConflict()) throw;
    busy = true;
  }
  db.exec(u"PRAGMA busy_timeout=%1"_qs.arg(db.settings().busyTimeoutMs));
  if (busy) onWait();
}

}  // namespace hc
