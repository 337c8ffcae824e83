/*
 * Serves a household's read-only view of its own account: an address picker narrows 客户资料 part by
 * part and then lists rooms, and the account read checks the lookup code before anything is
 * returned. The picker's queries share partColumns and chosenConditions, so each step filters on
 * the parts chosen before it and sorts labels in numeric collation. lookupHouseholdAccount fetches
 * the stored hash joined to 客户资料, runs a dummy check when there is none, and only on a matching
 * code calls readAccount, which gathers the masked name, area, the current year's deadline, the
 * open card items split by year and the last three years' payments.
 */
#include "engine/lookup/household_lookup.h"

#include <QCollator>
#include <algorithm>

#include "engine/access/login.h"
#include "engine/card/customer_card.h"
#include "engine/charging/desk_rows.h"
#include "engine/core/session.h"
#include "engine/lookup/lookup_code_hash.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"

namespace hc {
namespace {

// The address parts in the picker's order, with their columns in 客户资料.
struct PartColumn {
  // A pointer to the member of LookupAddressParts that holds this part, so one loop can read any
  // of the four.
  QString LookupAddressParts::*part;
  QString column;
};
// The list's order is the picker's order: lookupAddressChoices and chosenConditions index it by
// position.
const QList<PartColumn>& partColumns() {
  static const QList<PartColumn> columns{{&LookupAddressParts::station, u"客户地区"_qs},
                                         {&LookupAddressParts::district, u"小区名称"_qs},
                                         {&LookupAddressParts::building, u"大楼名称"_qs},
                                         {&LookupAddressParts::unit, u"单元"_qs}};
  return columns;
}

// Building and room labels carry numbers: "2号楼" comes before "10号楼".
QCollator labelOrder() {
  QCollator c(QLocale(QLocale::Chinese, QLocale::China));
  c.setNumericMode(true);
  return c;
}

// The conditions on the first `count` parts, with their parameters: plain
// comparisons, so the area index (客户资料_区域) finds the rows. An empty part
// matches an empty or missing value.
QStringList chosenConditions(const LookupAddressParts& chosen, int count, QVariantMap& params) {
  QStringList where;
  for (int i = 0; i < count; ++i) {
    const PartColumn& p = partColumns()[i];
    const QString value = chosen.*(p.part);
    // Only lookupRooms passes an empty part here (a building without units), so it must match rows
    // whose unit is null as well as ''.
    if (value.isEmpty()) {
      where << u"("_qs + p.column + u" is null or "_qs + p.column + u"='')"_qs;
      continue;
    }
    where << p.column + u"=:"_qs + p.column;
    // Each parameter is named after its column, for example :小区名称, so each part binds once.
    params.insert(p.column, value);
  }
  return where;
}

// Ordered as the payment-way columns that recentPayments selects from index 5 on; howPaid reads
// them from that offset in the same order.
const QStringList kPaymentWays{u"现金"_qs, u"银行卡"_qs, u"转账"_qs, u"汇款"_qs, u"支票"_qs};

// Lists each way whose amount is non-zero: a payment split between cash and card gives "现金、银行卡",
// and one with every way zero gives an empty text.
QString howPaid(const QVariantList& row, int firstWay) {
  QStringList ways;
  for (int i = 0; i < kPaymentWays.size(); ++i)
    if (row[firstWay + i].toLongLong() != 0) ways.append(kPaymentWays[i]);
  return ways.join(u"、"_qs);
}

QList<AccountPayment> recentPayments(Database& db, const QString& address, const QDateTime& now) {
  // Columns 0 to 4 fill AccountPayment's fields; the payment-way columns follow from index 5. The
  // start is the same day three years before `now`.
  const ResultTable t = db.select(
      u"select 交费日期, 交费金额, 流水号, 交费年度, 费用名称, "_qs + kPaymentWays.join(u", "_qs) +
          u" from 交费明细表 where 联系地址=:联系地址 and 交费日期>=:起始 "
          "order by 交费日期 desc, 流水号2 desc"_qs,
      {{u"联系地址"_qs, address}, {u"起始"_qs, isoDate(now.date().addYears(-3))}});
  QList<AccountPayment> out;
  out.reserve(t.rowCount());
  for (const QVariantList& r : t.rows)
    out.append({r[0].toString(), moneyOf(r[1]), r[2].toString(), howPaid(r, 5), r[3].toString(), r[4].toString()});
  return out;
}

// Builds a Session of its own only to load the stored charging and late-fee settings, so the
// estimate comes from what is stored, not from a logged-in session.
LateFeeSettings storedLateFeeSettings(Database& db) {
  Session s;
  loadChargingSettings(db, s);
  loadLateFeeFormula(db, s);
  return LateFeeSettings::fromSession(s);
}

HouseholdAccount readAccount(Database& db, const QString& address, const QDateTime& now) {
  HouseholdAccount a;
  const ResultTable customer = db.select(u"select 客户姓名, 供热面积 from 客户资料 where 联系地址=:联系地址"_qs,
                                         {{u"联系地址"_qs, address}});
  // An address gone from 客户资料 leaves the name empty and the area at its default.
  if (!customer.rows.isEmpty()) {
    a.maskedName = maskedCustomerName(customer.rows[0][0].toString());
    a.heatingArea = moneyOf(customer.rows[0][1]);
  }
  a.currentYear = readCurrentYear(db);
  a.deadline = db.scalar(u"select 收费截止日期 from 收费年度 where 收费年度=:年度"_qs, {{u"年度"_qs, a.currentYear}})
                   .toString();
  // Items whose year equals the current year go to currentItems, all others to earlierItems.
  for (const CardItem& i : cardItems(db, address, now, storedLateFeeSettings(db))) {
    const AccountItem item{i.year, i.feeName, i.outstanding, i.lateFee};
    (i.year == a.currentYear ? a.currentItems : a.earlierItems).append(item);
  }
  a.payments = recentPayments(db, address, now);
  return a;
}

}  // namespace

QStringList lookupAddressChoices(Database& db, const LookupAddressParts& chosen) {
  int count = 0;
  while (count < partColumns().size() && !(chosen.*(partColumns()[count].part)).isEmpty()) ++count;
  // With all four parts chosen there is no next part, so there are no choices.
  if (count == partColumns().size()) return {};
  QVariantMap params;
  const QString column = partColumns()[count].column;
  // Empty values of the next part are left out, so a building without units offers no unit
  // choices.
  const QStringList where = chosenConditions(chosen, count, params) << column + u"<>''"_qs;
  QStringList out;
  for (const QVariantList& r :
       db.select(u"select distinct "_qs + column + u" from 客户资料 where "_qs + where.join(u" and "_qs), params).rows)
    out.append(r[0].toString());
  std::sort(out.begin(), out.end(), labelOrder());
  return out;
}

QList<LookupRoom> lookupRooms(Database& db, const LookupAddressParts& chosen) {
  // The unit may be empty: chosenConditions then matches rooms without a unit.
  if (chosen.station.isEmpty() || chosen.district.isEmpty() || chosen.building.isEmpty()) return {};
  QVariantMap params;
  const QStringList where = chosenConditions(chosen, int(partColumns().size()), params) << u"联系地址<>''"_qs;
  QList<LookupRoom> rooms;
  for (const QVariantList& r :
       db.select(u"select 房间号, 联系地址 from 客户资料 where "_qs + where.join(u" and "_qs), params).rows)
    rooms.append({r[0].toString(), r[1].toString()});
  const QCollator order = labelOrder();
  std::sort(rooms.begin(), rooms.end(), [&](const LookupRoom& a, const LookupRoom& b) {
    // Rooms sort by their label first; the address breaks ties between equal labels.
    if (const int c = order.compare(a.room, b.room); c != 0) return c < 0;
    return order.compare(a.address, b.address) < 0;
  });
  return rooms;
}

std::optional<HouseholdAccount> lookupHouseholdAccount(Database& db, const QString& address, const QString& code,
                                                       const QDateTime& now) {
  // Only a household still in 客户资料 can be looked up; an unknown address, one
  // without a code and a wrong code all cost one check of a hash.
  const QVariant stored = db.scalar(u"select q.摘要 from 查询码 q join 客户资料 c on c.联系地址=q.联系地址 "
                                    "where q.联系地址=:联系地址"_qs,
                                    {{u"联系地址"_qs, address}});
  // No row means an unknown address or one without a code; the dummy check spends the same hashing
  // time before giving the same nullopt as a wrong code.
  if (!stored.isValid()) {
    verifyAgainstDummy(code);
    return std::nullopt;
  }
  if (!verifyLookupCode(stored.toString(), code)) return std::nullopt;
  return readAccount(db, address, now);
}

QString maskedCustomerName(const QString& name) {
  const QList<uint> characters = name.trimmed().toUcs4();
  if (characters.isEmpty()) return {};
  // Works on code points, so a character outside the BMP is kept whole rather than split into
  // surrogates; a three-character name gives one character and two stars.
  QString out = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), 1);
  out += QString(characters.size() - 1, u'*');
  return out;
}

}  // namespace hc
