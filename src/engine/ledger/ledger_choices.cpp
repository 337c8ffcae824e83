/*
 * Fills the ledger's filter lists with one-column queries, turning the first cell of each result
 * row into text, and holds the fixed list of fee names a payment row may carry.
 */
#include "engine/ledger/ledger_choices.h"

#include "platform/db/database.h"

namespace hc {
namespace {

// Reads only column 0 of each row, in the query's order; a query with no rows gives an empty list.
QStringList column(Database& db, const QString& sql, const QVariantMap& params = {}) {
  QStringList out;
  for (const QVariantList& row : db.select(sql, params).rows) out.append(row.at(0).toString());
  return out;
}

}  // namespace

// The four lists must stay in the order of LedgerChoices' members: years, regions, districts,
// operators.
LedgerChoices ledgerChoices(Database& db) {
  return {column(db, u"select 收费年度 from 收费年度 order by 收费年度 desc"_qs),
          column(db, u"select 区域 from 区域 order by 排序编号,区域"_qs),
          column(db, u"select distinct 小区名称 from 小区信息 order by 小区名称"_qs),
          column(db, u"select 用户 from 登陆 order by 用户"_qs)};
}

QStringList buildingsOf(Database& db, const QString& district) {
  return column(db, u"select distinct 大楼名称 from 大楼信息 where 小区名称=:小区名称 order by 大楼名称"_qs,
                {{u"小区名称"_qs, district}});
}

// Built once on the first call, so the returned reference stays valid for the program's life.
const QStringList& ledgerFeeNames() {
  static const QStringList names{u"供暖年费"_qs, u"开户费"_qs, u"占网费"_qs, u"停供费"_qs, u"撤网费"_qs, u"物业费"_qs};
  return names;
}

}  // namespace hc
