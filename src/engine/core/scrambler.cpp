/*
 * Packs the UTF-8 bytes of a text into 6-bit groups and writes each group as the character
 * kFirstCode plus its value; decoding reverses this. For example "A" is 0x41, whose first six bits
 * give 16, written as 'L'. The last two bits are padded to 010000, also 16, so "A" becomes "LL".
 * Decoding "LL" collects 12 bits and takes the top 8, giving 65, which is 'A'.
 */
#include "engine/core/scrambler.h"

#include <QByteArray>

namespace hc {
namespace {

constexpr int kFirstCode = 60;        // '<'
constexpr int kMaxEncodedChars = 10000;

}  // namespace

QString jiami(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  QString out;
  unsigned bits = 0;
  int bitCount = 0;
  for (const char byte : bytes) {
    // Output stops at kMaxEncodedChars characters, so a longer text is cut short.
    if (out.size() >= kMaxEncodedChars) break;
    bits = (bits << 8) | static_cast<unsigned char>(byte);
    bitCount += 8;
    while (bitCount >= 6 && out.size() < kMaxEncodedChars) {
      bitCount -= 6;
      out.append(QChar(kFirstCode + ((bits >> bitCount) & 0x3F)));
    }
    // Only the bits not yet written are kept, fewer than six, so the shift never runs past the
    // width of an unsigned.
    bits &= (1u << bitCount) - 1;
  }
  // The two or four bits left over are shifted up and padded with zero bits to make one last
  // character.
  if (bitCount > 0) out.append(QChar(kFirstCode + ((bits << (6 - bitCount)) & 0x3F)));
  return out;
}

QByteArray jiemiBytes(const QString& text) {
  QByteArray out;
  unsigned bits = 0;
  int bitCount = 0;
  for (const QChar c : text) {
    if (out.size() >= text.size()) break;
    const char16_t code = c.unicode();
    // Characters below '<' cannot come from jiami, so they are taken as plain text.
    if (code < kFirstCode) {
      // Not scrambled: passes through and drops any half-built byte.
      out.append(static_cast<char>(code));
      bits = 0;
      bitCount = 0;
      continue;
    }
    bits = (bits << 6) | ((code - kFirstCode) & 0x3F);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      out.append(static_cast<char>((bits >> bitCount) & 0xFF));
      bits &= (1u << bitCount) - 1;
    }
  }
  return out;
}

QString jiemi(const QString& text) { return QString::fromUtf8(jiemiBytes(text)); }

}  // namespace hc
