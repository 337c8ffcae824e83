#pragma once

#include <QString>

namespace hc {

class Database;

// Page-by-page copies through SQLite's online backup: the copy is one consistent
// snapshot of what was committed when it began, whatever other connections write
// meanwhile, and never a copy of a live file with its write-ahead log left behind.
// The copy is a plain single file (rollback journal), so it opens anywhere, even
// read only. Both throw DbError with SQLite's message.

// Copies the open SQLite connection `source` into the file `target`, which is
// created or overwritten.
void copySqliteDatabase(Database& source, const QString& target);

// Opens the file `source` read only (its write-ahead log included, when it has
// one) and copies it into `target` as above. A file that is not a SQLite
// database fails here.
void copySqliteFile(const QString& source, const QString& target);

// Flushes a file or a folder (after a rename in it) to the disk; false when it
// could not be opened or flushed.
bool syncToDisk(const QString& path);

}  // namespace hc
