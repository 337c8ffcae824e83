#pragma once

namespace hc {

// How long a workstation's write waits for another workstation's lock (a bulk
// import, the late fees, the year change) before it gives up and says so:
// long enough for a clerk's payment to outwait the usual bulk work, short
// enough that the clerk is told instead of facing a frozen window. SQLite's
// busy timeout and PostgreSQL's lock_timeout of the program's connection.
inline constexpr int kLockWaitMs = 15000;

}  // namespace hc
