#pragma once

#include <QString>
#include <optional>

namespace hc {
class Database;
}

namespace hc::web {

// Why the service must not run on this connection: on PostgreSQL, a role that
// may insert, update or delete in any table of the schema (交费明细表 first of
// all); on SQLite, a connection not opened read only. Nothing when it may.
std::optional<QString> refusalForWritingConnection(Database& db);

}  // namespace hc::web
