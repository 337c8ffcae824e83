/*
 * Turns one to three column letters into a 0-based index by reading them as base-26 digits in
 * which A counts as 1.
 */
#include "platform/workbook/column_letters.h"

namespace hc {

namespace {
constexpr int kLastColumn = 16383;  // XFD


template <typename Letters>
int indexFromLetters(Letters letters) {
  if (letters.isEmpty() || letters.size() > 3) return -1;
  int number = 0;
  for (QChar c : letters) {
    const char16_t u = c.toUpper().unicode();
    if (u < u'A' || u > u'Z') return -1;
    // For example, "AB" gives 1 × 26 + 2 = 28, which is index 27, and "XFD" gives 16384, which is
    // index 16383; even "ZZZ" (18278) fits an int easily.
    number = number * 26 + (u - u'A' + 1);
  }
  return number - 1 <= kLastColumn ? number - 1 : -1;
}

}  // namespace

int columnIndexFromLetters(QStringView letters) { return indexFromLetters(letters); }
int columnIndexFromLetters(QLatin1StringView letters) { return indexFromLetters(letters); }

}  // namespace hc
