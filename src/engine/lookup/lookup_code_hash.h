#pragma once

#include <QString>

namespace hc {

// Lookup codes are twelve decimal digits, shown in groups of four.

// A new code from the system's random source, in groups ("1234 5678 9012").
QString newLookupCode();

// The twelve digits of a typed code (spaces and dashes dropped), or an empty
// string when what is left is not twelve digits.
QString lookupCodeDigits(const QString& typed);

// The twelve digits in groups of four.
QString groupedLookupCode(const QString& digits);

// The stored form of a code: PBKDF2-HMAC-SHA256 with a random salt of its own,
// "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in base64). The
// iteration count makes a check cost well under a millisecond: cheap for the
// web page, slow for someone guessing codes offline from a copied database.
QString hashLookupCode(const QString& code);

// True when `typed` (any spacing) is the code `stored` was made from; compared
// in constant time. A stored text that is not such a hash never matches.
bool verifyLookupCode(const QString& stored, const QString& typed);

// Does the work of one check against a hash that matches nothing, so an answer
// for an address without a code takes as long as one for a wrong code.
void verifyAgainstDummy(const QString& typed);

}  // namespace hc
