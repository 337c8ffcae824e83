#pragma once

#include <memory>

namespace hc {

class Database;
struct ConnectionSettings;

// The SMS dispatcher's own connection to the main database (settings of the
// main connection). Its statements run on the window's thread: on a SQLite
// file held by another connection it gives the tick up at once instead of
// freezing the window; on a server it waits as long as any write of the
// program does. Throws DbError.
std::unique_ptr<Database> openSmsConnection(const ConnectionSettings& main);

}  // namespace hc
