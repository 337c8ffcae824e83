/*
 * Hashes and checks operator passwords with libsodium's argon2id string format, using its
 * interactive limits. ensureSodium initialises the library on first use and throws when that
 * failed, and verifyPassword compares a stored value that is not a hash as plain text.
 */
#include "engine/access/password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace hc {
namespace {

void ensureSodium() {
  // The function-local static runs sodium_init only on the first call; a failure is remembered and
  // every later call throws.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

QString hashPassword(const QString& password) {
  ensureSodium();
  const QByteArray clear = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  // The output is a NUL-terminated ASCII string, so Latin-1 keeps it intact.
  return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(QStringLiteral("$argon2id$")); }

bool verifyPassword(const QString& stored, const QString& typed) {
  if (!isPasswordHash(stored)) return stored == typed;
  ensureSodium();
  // Converted back with Latin-1, as it was stored.
  const QByteArray hash = stored.toLatin1();
  const QByteArray clear = typed.toUtf8();
  return crypto_pwhash_str_verify(hash.constData(), clear.constData(),
                                  static_cast<unsigned long long>(clear.size())) == 0;
}

}  // namespace hc
