#include "engine/lookup/lookup_code_hash.h"

#include <sodium.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <cstring>
#include <stdexcept>

namespace hc {
namespace {

constexpr int kDigits = 12;
// About 0.6 ms of one core per check with libsodium's SHA-256 (0.4 µs a
// round): cheap for the web page, and codes for 100,000 households take about
// a minute of processor time, spread over the cores. The count is stored with
// each hash, so raising it later leaves the older codes working.
constexpr int kIterations = 1500;
// Bounds on a stored count, so a damaged row cannot make a check run for minutes.
constexpr int kMaxIterations = 1000000;
constexpr int kSaltBytes = 16;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

using Block = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

void ensureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

// PBKDF2-HMAC-SHA256 with one output block (RFC 8018): the keyed state is made
// once and copied for each round.
Block pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
  ensureSodium();
  crypto_auth_hmacsha256_state keyed;
  crypto_auth_hmacsha256_init(&keyed, reinterpret_cast<const unsigned char*>(password.constData()),
                              static_cast<size_t>(password.size()));
  Block u{};
  Block out{};
  crypto_auth_hmacsha256_state st = keyed;
  const unsigned char blockIndex[4] = {0, 0, 0, 1};
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(salt.constData()),
                                static_cast<unsigned long long>(salt.size()));
  crypto_auth_hmacsha256_update(&st, blockIndex, sizeof blockIndex);
  crypto_auth_hmacsha256_final(&st, u.data());
  out = u;
  for (int i = 1; i < iterations; ++i) {
    st = keyed;
    crypto_auth_hmacsha256_update(&st, u.data(), u.size());
    crypto_auth_hmacsha256_final(&st, u.data());
    for (size_t k = 0; k < out.size(); ++k) out[k] ^= u[k];
  }
  sodium_memzero(&keyed, sizeof keyed);
  sodium_memzero(&st, sizeof st);
  return out;
}

QByteArray randomBytes(int n) {
  QByteArray bytes(n, Qt::Uninitialized);
  QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                       reinterpret_cast<quint32*>(bytes.data()) + n / 4);
  return bytes;
}

QString hashWith(const QByteArray& digits, const QByteArray& salt, int iterations) {
  const Block h = pbkdf2(digits, salt, iterations);
  return kScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
         QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(h.data()), h.size()).toBase64());
}

}  // namespace

QString newLookupCode() {
  // Rejection sampling keeps every code equally likely.
  constexpr quint64 kCodes = 1000000000000ULL;
  constexpr quint64 kLimit = (~0ULL / kCodes) * kCodes;
  quint64 v = 0;
  do v = QRandomGenerator::system()->generate64();
  while (v >= kLimit);
  return groupedLookupCode(QStringLiteral("%1").arg(v % kCodes, kDigits, 10, QChar(u'0')));
}

QString lookupCodeDigits(const QString& typed) {
  QString digits;
  for (const QChar c : typed) {
    if (c.isSpace() || c == u'-' || c == u'－') continue;
    if (c < u'0' || c > u'9') return {};
    digits.append(c);
  }
  return digits.size() == kDigits ? digits : QString();
}

QString groupedLookupCode(const QString& digits) {
  QStringList groups;
  for (int i = 0; i < digits.size(); i += 4) groups.append(digits.mid(i, 4));
  return groups.join(u' ');
}

QString hashLookupCode(const QString& code) {
  return hashWith(lookupCodeDigits(code).toLatin1(), randomBytes(kSaltBytes), kIterations);
}

bool verifyLookupCode(const QString& stored, const QString& typed) {
  const QStringList parts = stored.split(u'$');
  const QString digits = lookupCodeDigits(typed);
  bool numeric = false;
  const int iterations = parts.size() == 4 ? parts[1].toInt(&numeric) : 0;
  if (parts.size() != 4 || parts[0] != kScheme || !numeric || iterations < 1 || iterations > kMaxIterations ||
      digits.isEmpty()) {
    verifyAgainstDummy(typed);
    return false;
  }
  const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
  const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
  const Block h = pbkdf2(digits.toLatin1(), salt, iterations);
  return expected.size() == static_cast<int>(h.size()) &&
         sodium_memcmp(expected.constData(), h.data(), h.size()) == 0;
}

void verifyAgainstDummy(const QString& typed) {
  static const QByteArray salt = randomBytes(kSaltBytes);
  volatile unsigned char sink = pbkdf2(typed.toUtf8(), salt, kIterations)[0];
  (void)sink;
}

}  // namespace hc
