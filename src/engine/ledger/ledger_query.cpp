/*
 * Builds the ledger's queries on 交费明细表 from a LedgerFilter. conditions turns each set filter into
 * a bound clause; ledgerRows and ledgerSummary run that clause, with the summary leaving out the
 * standard and address filters, and ledgerTotals sums the money columns of the result.
 * checkLedgerFilter has to pass first, because conditions skips a lone date and binds an
 * unreadable standard as 0.
 */
#include "engine/ledger/ledger_query.h"

#include <QVariantMap>

#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/db/like_pattern.h"

namespace hc {
namespace {

// The where clause of the checked filters, in the window's order; every value bound.
QString conditions(const LedgerFilter& f, bool withStandardAndAddress, QVariantMap* params) {
  // "1=1" lets every clause begin with " and ", so a filter with nothing set selects every row.
  QString sql = u" where 1=1"_qs;
  // Each parameter takes its column's name, so a column can be filtered only once.
  const auto equal = [&](const std::optional<QString>& value, const QString& column) {
    if (!value) return;
    sql += u" and "_qs + column + u"=:"_qs + column;
    params->insert(column, *value);
  };
  equal(f.chargeYear, u"交费年度"_qs);
  // Both ends are inclusive, so from = to selects that one day; a single set date adds no clause.
  if (f.from && f.to) {
    sql += u" and 交费日期 between :sj1 and :sj2"_qs;
    params->insert(u"sj1"_qs, isoDate(*f.from));
    params->insert(u"sj2"_qs, isoDate(*f.to));
  }
  equal(f.region, u"客户地区"_qs);
  if (f.name) {
    sql += u" and 客户姓名 like :客户姓名"_qs + likeEscape();
    params->insert(u"客户姓名"_qs, likeContains(*f.name));
  }
  equal(f.feeName, u"费用名称"_qs);
  equal(f.operatorName, u"操作员"_qs);
  equal(f.invoice, u"发票号"_qs);
  equal(f.district, u"小区名称"_qs);
  equal(f.building, u"大楼名称"_qs);
  equal(f.collector, u"收费员"_qs);
  if (withStandardAndAddress) {
    if (f.standard) {
      sql += u" and 供热标准=:供热标准"_qs;
      // An unreadable standard would bind 0 here; checkLedgerFilter refuses it before this runs.
      params->insert(u"供热标准"_qs, Money::parse(*f.standard).value_or(Money()).toVariant());
    }
    equal(f.address, u"联系地址"_qs);
  }
  return sql;
}

// A column missing from the table (index -1) counts as 0; cells are read as raw Money integers,
// which keeps the sums exact.
Money cell(const QVariantList& row, int column) {
  return column < 0 ? Money() : Money::fromRaw(row.at(column).toLongLong());
}

}  // namespace

const QStringList& ledgerSumColumns() {
  static const QStringList columns{u"供热面积"_qs, u"费用金额"_qs, u"优惠金额"_qs, u"减免金额"_qs, u"交费金额"_qs,
                                   u"现金"_qs,     u"银行卡"_qs,   u"转账"_qs,     u"汇款"_qs,     u"支票"_qs};
  return columns;
}

std::optional<QString> checkLedgerFilter(const LedgerFilter& f) {
  // Refuses one date set without the other, or either date invalid; for example, setting only
  // `from` returns the first message.
  if (f.from.has_value() != f.to.has_value() || (f.from && (!f.from->isValid() || !f.to->isValid())))
    return u"请选择交费日期的起止日期"_qs;
  if (f.from && *f.to < *f.from) return u"结束日期不能早于开始日期"_qs;
  if (f.standard && !Money::parse(*f.standard)) return u"供热标准请输入数字"_qs;
  return std::nullopt;
}

LedgerTotals ledgerTotals(const ResultTable& t) {
  // Positions 0..9 follow ledgerSumColumns' order, so reordering that list would move sums into
  // the wrong totals fields.
  QList<int> at;
  for (const QString& c : ledgerSumColumns()) at.append(t.columnIndex(c));
  LedgerTotals s;
  s.count = t.rowCount();
  for (const QVariantList& r : t.rows) {
    s.area += cell(r, at[0]);
    s.fee += cell(r, at[1]);
    s.discount += cell(r, at[2]);
    s.reduction += cell(r, at[3]);
    s.paid += cell(r, at[4]);
    s.cash += cell(r, at[5]);
    s.bankCard += cell(r, at[6]);
    s.transfer += cell(r, at[7]);
    s.remittance += cell(r, at[8]);
    s.cheque += cell(r, at[9]);
  }
  return s;
}

LedgerRows ledgerRows(Database& db, const LedgerFilter& filter) {
  QVariantMap params;
  const QString where = conditions(filter, true, &params);
  LedgerRows out;
  out.rows = db.select(u"select * from 交费明细表"_qs + where + u" order by 流水号"_qs, params);
  out.totals = ledgerTotals(out.rows);
  return out;
}

ResultTable ledgerSummary(Database& db, const LedgerFilter& filter) {
  QVariantMap params;
  const QString where = conditions(filter, false, &params);
  // The same list is both selected and grouped, so every output column except 交费总额 is a grouping
  // key.
  const QString groups = u"交费年度,费用名称,客户地区,供热面积,联系地址,客户姓名,优惠比例,优惠金额"_qs;
  return db.select(u"select "_qs + groups + u",sum(交费金额) as 交费总额 from 交费明细表"_qs + where +
                       u" group by "_qs + groups + u" order by 交费年度,联系地址,费用名称"_qs,
                   params);
}

ResultTable paymentsOfDeletedCustomers(Database& db, const QString& year, const QString& currentYear) {
  // not exists instead of not in: one customer row with an empty address would hide every row.
  const QString customers = year == currentYear ? u"客户资料"_qs : u"历史客户资料"_qs;
  // The table name is one of two fixed names; only the year is bound.
  return db.select(u"select * from 交费明细表 p where p.交费年度=:交费年度 and not exists "
                   "(select 1 from "_qs + customers + u" c where c.联系地址=p.联系地址) order by p.流水号"_qs,
                   {{u"交费年度"_qs, year}});
}

}  // namespace hc
