/*
 * Picks mobile numbers out of customers' phone fields and splits the composing window's number
 * list into lines; mobilesForAll runs each field through mobileFromPhoneField and keeps only the
 * first appearance of each number.
 */
#include "engine/sms/sms_numbers.h"

#include <QSet>

namespace hc {

QString mobileFromPhoneField(const QString& phones) {
  if (phones.startsWith(u'1')) return phones.section(u',', 0, 0);
  const int comma = phones.indexOf(u",1"_qs);
  if (comma < 0) return {};
  // Example: "0739-1234567,13812345678" has ",1" at index 12, so the 11 characters from index 13
  // give 13812345678.
  return phones.mid(comma + 1, 11);
}

QStringList mobilesForAll(const QStringList& phoneFields) {
  QStringList out;
  QSet<QString> seen;
  for (const QString& field : phoneFields) {
    const QString mobile = mobileFromPhoneField(field);
    if (mobile.isEmpty() || seen.contains(mobile)) continue;
    seen.insert(mobile);
    out.append(mobile);
  }
  return out;
}

QStringList queueNumberLines(const QString& memoText) {
  QStringList out;
  for (const QString& line : memoText.split(u'\n')) {
    const QString number = line.trimmed();
    if (!number.isEmpty()) out.append(number);
  }
  return out;
}

}  // namespace hc
