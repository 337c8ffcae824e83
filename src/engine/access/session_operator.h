#pragma once

namespace hc {

class Database;
struct Session;

// Reads the session operator's scope and rights again from 登陆, as another
// workstation or a restore may have changed them. Returns false when the
// operator no longer exists: the session is then logged out (no name, every
// right denied), so it never keeps rights that nobody holds.
bool reloadSessionOperator(Database& db, Session& s);

}  // namespace hc
