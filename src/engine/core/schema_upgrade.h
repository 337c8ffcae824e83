#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace hc {

class Database;

// One row of the command database's 命令表.
struct UpgradeCommand {
  QString version;    // as stored
  QString statement;
};

// Versions are compared as numbers after every "." is removed ("9" < "10",
// "2.1.3" is 213); an empty version is below every other.
QString normaliseVersion(const QString& version);
int compareVersions(const QString& a, const QString& b);

// The target words of 命令表.数据库.
QString upgradeTargetWord(const Database& main);  // "sql" on PostgreSQL, "access" on SQLite
QString scratchTargetWord();                       // "本地"

// The newest version for a target, as stored (empty when the target has no rows).
QString targetVersion(Database& commands, const QString& word);
// The rows of a target with from < version <= to, in version order.
QList<UpgradeCommand> pendingCommands(Database& commands, const QString& word, const QString& from,
                                      const QString& to);

struct UpgradeResult {
  int ran = 0;
  int failed = 0;
};

// Brings the main database up to the newest version of the command database,
// one transaction per version holding its statements and its version row. A
// failing statement is skipped and written to the run log with its version and
// the engine's message; its version is recorded as reached all the same. The
// recorded version only rises: an older program finds nothing to do. One program
// upgrades at a time (PostgreSQL: the upgrade lock; SQLite: the write lock), and
// each version is checked again under the lock, so it runs once.
UpgradeResult upgradeMainDatabase(Database& main, Database& commands);

// The same for the workstation's scratch database; failures are logged into the
// main database's run log.
UpgradeResult upgradeScratchDatabase(Database& scratch, Database& commands, Database& main);

// Calls `onWait` when another program holds the upgrade lock (PostgreSQL) or the
// write lock (SQLite) right now, so the caller can say why it waits before it
// takes the lock and waits for real.
void noticeUpgradeWait(Database& db, const std::function<void()>& onWait);

}  // namespace hc
