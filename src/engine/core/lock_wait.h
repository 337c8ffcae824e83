#pragma once

namespace hc {

class Database;

// How long a workstation's write waits for another workstation's lock (a bulk
// import, the late fees, the year change) before it gives up and says so:
// long enough for a clerk's payment to outwait the usual bulk work, short
// enough that the clerk is told instead of facing a frozen window. SQLite's
// busy timeout and PostgreSQL's lock_timeout of the program's connection.
inline constexpr int kLockWaitMs = 15000;

// Bounds the waits of a connection to the database server by kLockWaitMs (a
// session setting, so again after every reconnect). A SQLite connection gets
// its bound from the busy timeout it is opened with and is left as it is.
void boundLockWait(Database& db);

}  // namespace hc
