#include "platform/workbook/cell_text.h"

#include <QDate>
#include <charconv>
#include <cmath>
#include <string>

namespace hc {

namespace {

// Built-in format ids that show dates or times. 27-36 and 50-58 are the
// Chinese-locale date ids a workbook may use without defining them.
NumberFormatKind builtInKind(int id) {
  if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 ||
      (id >= 50 && id <= 58))
    return NumberFormatKind::Date;
  if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
    return NumberFormatKind::Time;
  return NumberFormatKind::Number;
}

// [h], [mm], [ss]: hours, minutes or seconds counted past a day.
bool isElapsedTime(QStringView inside) {
  if (inside.isEmpty()) return false;
  for (QChar c : inside)
    if (!QStringView(u"hHmMsS").contains(c)) return false;
  return true;
}

// The format letters that count, lower-cased, with quoted text, [...] parts
// (an elapsed-time part counts as an h), escaped characters, the padding and
// fill operands of _ and *, and the AM/PM markers removed.
std::u16string codeLetters(QStringView code) {
  std::u16string letters;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == u'"') {
      while (++i < code.size() && code[i] != u'"') {
      }
    } else if (c == u'[') {
      const qsizetype start = i + 1;
      while (++i < code.size() && code[i] != u']') {
      }
      if (isElapsedTime(code.mid(start, i - start))) letters.push_back(u'h');
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
    } else if (code.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
      i += 4;
    } else if (code.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
      i += 2;
    } else {
      letters.push_back(c.toLower().unicode());
    }
  }
  return letters;
}

NumberFormatKind customKind(QStringView code) {
  const std::u16string letters = codeLetters(code);
  const auto has = [&](char16_t c) { return letters.find(c) != std::u16string::npos; };
  const bool time = has(u'h') || has(u's');
  if (has(u'y') || has(u'd') || (has(u'm') && !time)) return NumberFormatKind::Date;
  return time ? NumberFormatKind::Time : NumberFormatKind::Number;
}

// Rounds a digit string to `keep` digits, half up; returns true when the carry
// ran past the first digit (the string is then "1" followed by zeros).
bool roundDigits(std::string& digits, size_t keep) {
  if (digits.size() <= keep) return false;
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return false;
  for (size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  return true;
}

QString timeOfDay(int seconds) {
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool isTrimmed(QChar c) { return c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f; }

}  // namespace

NumberFormatKind classifyNumberFormat(int formatId, QStringView formatCode) {
  if (formatCode.isEmpty()) return builtInKind(formatId);
  return customKind(formatCode);
}

QString generalNumberText(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  if (value == 0) return QStringLiteral("0");

  // Shortest round-trip digits first, then the 15 a spreadsheet keeps.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  const bool negative = text[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits.push_back(text[i]);
  int exponent = std::stoi(text.substr(e + 1));
  if (roundDigits(digits, 15)) ++exponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // Digit i stands for 10^(exponent - i); place the point after `whole` digits.
  const int whole = exponent + 1;
  std::string plain;
  if (whole <= 0) {
    plain = "0." + std::string(size_t(-whole), '0') + digits;
  } else if (size_t(whole) >= digits.size()) {
    plain = digits + std::string(size_t(whole) - digits.size(), '0');
  } else {
    plain = digits.substr(0, size_t(whole)) + "." + digits.substr(size_t(whole));
  }
  return QString::fromLatin1((negative ? "-" : "") + plain);
}

QString serialDateText(double serial, NumberFormatKind kind, bool date1904) {
  if (kind == NumberFormatKind::Number || !std::isfinite(serial) || serial < 0 || serial >= 2958466)
    return generalNumberText(serial);

  qint64 days = qint64(std::floor(serial));
  int seconds = int(std::llround((serial - double(days)) * 86400.0));
  if (seconds >= 86400) {
    ++days;
    seconds -= 86400;
  }
  if (kind == NumberFormatKind::Time && days == 0) return timeOfDay(seconds);

  // The 1900 system counts a 29 February 1900 that never was: serials from 61
  // on count from 1899-12-30, the ones before from 1899-12-31.
  QDate date;
  if (date1904)
    date = QDate(1904, 1, 1).addDays(days);
  else if (days >= 61)
    date = QDate(1899, 12, 30).addDays(days);
  else
    date = QDate(1899, 12, 31).addDays(days);

  QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
  if (seconds != 0) text += u' ' + timeOfDay(seconds);
  return text;
}

QString trimCellText(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isTrimmed(text[begin])) ++begin;
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.mid(begin, end - begin).toString();
}

QString trimCellText(QString&& text) {
  if (text.isEmpty() || (!isTrimmed(text.front()) && !isTrimmed(text.back())))
    return std::move(text);
  return trimCellText(QStringView(text));
}

}  // namespace hc
