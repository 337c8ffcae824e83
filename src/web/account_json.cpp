/*
 * Builds the compact JSON answers of the account API. itemJson and paymentJson turn each row into
 * an object, accountJson gathers them, and compact writes every answer without whitespace. Money
 * passes through money() and comes out as text.
 */
#include "web/account_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace hc::web {
namespace {

// The result is a JSON string such as "1234.50", not a number.
QJsonValue money(Money m) { return m.toFixed(2); }

QJsonObject itemJson(const AccountItem& i) {
  return {{u"year"_qs, i.year}, {u"feeName"_qs, i.feeName}, {u"arrears"_qs, money(i.arrears)},
          {u"lateFee"_qs, money(i.lateFee)}};
}

QJsonObject paymentJson(const AccountPayment& p) {
  return {{u"date"_qs, p.date},       {u"amount"_qs, money(p.amount)}, {u"serial"_qs, p.serial},
          {u"howPaid"_qs, p.howPaid}, {u"year"_qs, p.year},            {u"feeName"_qs, p.feeName}};
}

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

QByteArray accountJson(const HouseholdAccount& a) {
  QJsonArray items;
  // Current-year items come first and earlier years follow in the same "openItems" array, so a
  // client tells them apart only by "year".
  for (const AccountItem& i : a.currentItems) items.append(itemJson(i));
  for (const AccountItem& i : a.earlierItems) items.append(itemJson(i));
  QJsonArray payments;
  for (const AccountPayment& p : a.payments) payments.append(paymentJson(p));
  return compact({{u"name"_qs, a.maskedName},
                  {u"heatingArea"_qs, money(a.heatingArea)},
                  {u"currentYear"_qs, a.currentYear},
                  {u"deadline"_qs, a.deadline},
                  {u"openItems"_qs, items},
                  {u"payments"_qs, payments}});
}

QByteArray errorJson(const QString& message) { return compact({{u"error"_qs, message}}); }

QByteArray tooManyTriesJson(const QString& message, qint64 retryAfterSeconds) {
  return compact({{u"error"_qs, message}, {u"retryAfter"_qs, retryAfterSeconds}});
}

}  // namespace hc::web
