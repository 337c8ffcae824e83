/*
 * Parses stored dates, and chooses and updates the customer row of a charge year.
 * updateCustomerYearRow merges the row's key parameters over the caller's, so the row keys win on
 * a clash.
 */
#include "engine/charging/desk_rows.h"

#include <QRegularExpression>

#include "engine/core/current_year_guard.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

std::optional<QDate> storedDate(const QVariant& v) {
  // Only the leading date is matched, so a trailing time is ignored.
  static const QRegularExpression parts(u"^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})"_qs);
  const QRegularExpressionMatch m = parts.match(v.toString());
  if (!m.hasMatch()) return std::nullopt;
  // Out-of-range parts, such as month 13, make an invalid date and give nullopt.
  const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!d.isValid()) return std::nullopt;
  return d;
}

CustomerYearRow customerYearRow(const QString& address, const QString& year, const QString& currentYear) {
  // An empty year is treated as the current year.
  if (year.isEmpty() || year == currentYear)
    return {u"客户资料"_qs, u" where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}}, currentYear};
  return {u"历史客户资料"_qs, u" where 联系地址=:联系地址 and 年度=:年度"_qs,
          {{u"联系地址"_qs, address}, {u"年度"_qs, year}}, currentYear};
}

int updateCustomerYearRow(Database& db, const CustomerYearRow& row, const QString& sets, QVariantMap params) {
  // The year check comes before the update, so a changed year writes nothing.
  if (auto changed = changedYearRefusal(db, row.chosenBy)) throw DbError(*changed);
  for (auto it = row.params.begin(); it != row.params.end(); ++it) params.insert(it.key(), it.value());
  return db.exec(u"update "_qs + row.table + u" set "_qs + sets + row.where, params);
}

}  // namespace hc
