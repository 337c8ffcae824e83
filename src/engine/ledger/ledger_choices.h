#pragma once

#include <QStringList>

namespace hc {

class Database;

// What the ledger's filter lists offer.
struct LedgerChoices {
  QStringList years;      // 收费年度 of 收费年度, newest first
  QStringList regions;    // 区域.区域
  QStringList districts;  // 小区信息.小区名称, each name once
  QStringList operators;  // 登陆.用户
};
LedgerChoices ledgerChoices(Database& db);

// The buildings (大楼信息.大楼名称) of a district, each name once.
QStringList buildingsOf(Database& db, const QString& district);

// The fee names a payment row may carry (费用名称).
const QStringList& ledgerFeeNames();

}  // namespace hc
