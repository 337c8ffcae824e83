#pragma once

#include <QtGlobal>

namespace hc {

class Database;

// Every cross-workstation lock of the program, named once. The numbers are
// shared by all workstations of one catalogue and must never change.
enum class LockKey : qint64 {
  Upgrade = 7320151,       // schema creation and upgrade
  CustomerRows = 4201,     // writers of many customer rows: type changes, area renames, year change, imports
  MasterData = 4202,       // areas and operators: check-then-write of names
  Payment = 4203,          // payments, reversals, deletes of payments, prepayments
  Settings = 4204,         // the single-row settings tables 收费其他设置 and 滞纳金公式
};

// Holds one named lock across workstations while it lives.
//
// PostgreSQL: inside a transaction it takes a transaction-level advisory lock
// that the commit or rollback releases; outside one it takes a session-level
// lock and releases it on destruction (the upgrade spans several transactions).
// SQLite: does nothing; the IMMEDIATE write transaction already serialises all
// writers of the file, so a writer takes its Transaction first.
class AdvisoryLock {
 public:
  AdvisoryLock(Database& db, LockKey key);
  ~AdvisoryLock();
  AdvisoryLock(const AdvisoryLock&) = delete;
  AdvisoryLock& operator=(const AdvisoryLock&) = delete;

 private:
  Database& db_;
  LockKey key_;
  bool sessionLevel_ = false;
};

}  // namespace hc
