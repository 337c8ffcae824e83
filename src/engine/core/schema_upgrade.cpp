#include "engine/core/schema_upgrade.h"

#include <algorithm>

#include "engine/core/run_log.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

constexpr qint64 kUpgradeLockKey = 7320151;  // any fixed number shared by all workstations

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

void recordVersion(Database& db, const QString& version) {
  db.exec(u"delete from 版本号"_qs);
  db.exec(u"insert into 版本号 (版本号) values (:版本号)"_qs, {{u"版本号"_qs, version}});
}

// Runs the pending statements one by one; a failure is logged and skipped.
UpgradeResult runCommands(Database& target, Database& logDb, const QList<UpgradeCommand>& commands,
                          const QString& word) {
  UpgradeResult result;
  for (const UpgradeCommand& c : commands) {
    try {
      target.exec(c.statement);
      ++result.ran;
    } catch (const DbError& e) {
      ++result.failed;
      writeRunLog(logDb, u"系统"_qs, u"升级语句失败"_qs,
                  u"版本号 %1（%2）：%3"_qs.arg(c.version, word, e.message()));
    }
  }
  return result;
}

// Holds the cross-workstation upgrade lock for its lifetime (PostgreSQL only).
class UpgradeLock {
 public:
  explicit UpgradeLock(Database& db) : db_(db) {
    if (!db_.dialect().lockStatement().isEmpty())
      db_.exec(db_.dialect().lockStatement(), {{u"锁"_qs, kUpgradeLockKey}});
  }
  ~UpgradeLock() {
    try {
      if (!db_.dialect().unlockStatement().isEmpty())
        db_.exec(db_.dialect().unlockStatement(), {{u"锁"_qs, kUpgradeLockKey}});
    } catch (const DbError&) {
      // The lock goes with the session if the connection is gone.
    }
  }

 private:
  Database& db_;
};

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
  UpgradeLock lock(main);
  const QString word = upgradeTargetWord(main);
  const QString target = normaliseVersion(targetVersion(commands, word));
  const QString current = currentVersion(main);
  const UpgradeResult result = runCommands(main, main, pendingCommands(commands, word, current, target), word);
  recordVersion(main, target);
  return result;
}

UpgradeResult upgradeScratchDatabase(Database& scratch, Database& commands, Database& main) {
  // An older scratch file may lack the version table; create it and go on at once,
  // so this run already has the scratch tables.
  if (!scratch.tableExists(u"版本号"_qs)) scratch.exec(u"create table 版本号 (版本号 varchar (55))"_qs);
  const QString word = scratchTargetWord();
  const QString target = targetVersion(commands, word);
  const QString current = currentVersion(scratch);
  const UpgradeResult result = runCommands(scratch, main, pendingCommands(commands, word, current, target), word);
  recordVersion(scratch, target);
  return result;
}

}  // namespace hc
