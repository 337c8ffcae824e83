#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>

#include "platform/db/database.h"

namespace hc {

struct BackupResult {
  bool ok = false;
  QString message;  // "备份成功！！", or why it failed (pg_dump's own text, password masked)
};

// Network-mode backup (数据备份): pg_dump of the server catalogue, custom format,
// into `file` on this workstation. The file is written only when the dump
// succeeds, so a failed backup never destroys an earlier one. Blocks until
// pg_dump ends or `timeout` passes.
BackupResult backupServerDatabase(const ConnectionSettings& settings, const QString& file,
                                  std::chrono::milliseconds timeout = std::chrono::hours(2));

// pg_dump on PATH, else the newest /usr/lib/postgresql/*/bin/pg_dump; empty when none.
QString findPgDump();

// The argument list for pg_dump. Never holds the password.
QStringList pgDumpArguments(const ConnectionSettings& settings, const QString& file);
// The process environment for pg_dump: the password goes here (PGPASSWORD), nowhere else.
QProcessEnvironment pgDumpEnvironment(const ConnectionSettings& settings);

}  // namespace hc
