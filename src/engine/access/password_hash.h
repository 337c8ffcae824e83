#pragma once

#include <QString>

namespace hc {

// Operator passwords are stored as argon2id hashes (libsodium's crypto_pwhash_str
// format, "$argon2id$..."); the clear text is never stored or logged.
QString hashPassword(const QString& password);

// True when `stored` is a hash made by hashPassword.
bool isPasswordHash(const QString& stored);

// Checks a typed password against the stored value. A value that is not a hash
// (a row carried over from an older database) is compared as text; the caller
// rewrites it as a hash after a successful log-in.
bool verifyPassword(const QString& stored, const QString& typed);

}  // namespace hc
