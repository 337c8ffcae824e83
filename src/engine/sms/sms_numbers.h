#pragma once

#include <QString>
#include <QStringList>

namespace hc {

// The mobile number ">>" takes from a customer's 手机号码: a text that begins
// with "1" gives its part before the first ","; otherwise the 11 characters
// from the "1" after the first ",1" (a landline, then a mobile); else nothing.
QString mobileFromPhoneField(const QString& phones);

// The numbers ">>" lists for these 手机号码 texts: each customer's mobile
// number, once, in order.
QStringList mobilesForAll(const QStringList& phoneFields);

// The lines of the composing window's number list that get a queue row:
// trimmed, empty ones skipped.
QStringList queueNumberLines(const QString& memoText);

}  // namespace hc
