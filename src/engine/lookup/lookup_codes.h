#pragma once

#include <QString>
#include <optional>

namespace hc {

class Database;

// A household's lookup code: made by the program from the system's random
// source, shown in the clear only when it is made, stored only as a salted hash.

// Gives the household at `address` a new code, replacing any it had, and
// returns it in the clear. nullopt (with a Chinese message) for an address that
// is not in 客户资料.
std::optional<QString> renewLookupCode(Database& db, const QString& address, QString* error = nullptr);

}  // namespace hc
