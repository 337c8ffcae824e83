#pragma once

#include <QString>
#include <optional>

#include "engine/sms/sms_gateway.h"

namespace hc {

class Database;
struct Session;

// The gateway account of 短信帐户 (its first row). The password is kept
// scrambled (jiami): the gateway needs it back in clear, so it is reversible.
struct SmsAccount {
  QString user;
  QString password;
  GatewayKind kind = GatewayKind::Kind0739;
};

// The stored account; nothing when no row or no user name is stored. Throws DbError.
std::optional<SmsAccount> readSmsAccount(Database& db);

// The SMS windows need the rights-management right until they have one of their own.
bool maySms(const Session& s);
QString noSmsRightMessage();
// The same right as 登陆 holds it now for the session's operator: every SMS
// write asks this inside its transaction.
bool storedSmsRight(Database& db, const Session& s);

// Stores the account in the one row (made when missing). Call it only after
// the gateway accepted the account. Returns the refusal (no right, no name).
// Throws DbError.
QString saveSmsAccount(Database& db, const Session& s, const SmsAccount& account);

// Removes every account row; queued messages stay. Throws DbError.
QString deleteSmsAccount(Database& db, const Session& s);

}  // namespace hc
