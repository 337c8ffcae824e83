#pragma once

#include <QString>

namespace hc {

class Database;

// RAII guard for one unit of work: commit explicitly, or everything since the
// guard was made is rolled back when it leaves scope. On SQLite the outermost
// guard begins IMMEDIATE so the write lock is held from the start; a guard made
// inside another becomes a savepoint, so per-row work can fail alone.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  void rollback();

 private:
  bool isSavepoint() const { return !savepoint_.isEmpty(); }
  void finish(const QString& sql);

  Database& db_;
  QString savepoint_;
  bool open_ = true;
};

}  // namespace hc
