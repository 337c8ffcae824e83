#pragma once

#include <QString>

#include "engine/customers/fee_rules.h"

namespace hc {

class Database;

// Which fee kinds the new year charges besides the heating fee (the 开户费,
// 停供费 and 占用费 switches of 收费其他设置), and how their amounts are computed.
struct NewYearFees {
  bool opening = false;
  bool stopHeating = false;
  bool occupancy = false;
  FeeSettings rules;

  static NewYearFees fromSession(const Session& session);
};

// The yearly money of every customer back to nothing: reductions, discounts,
// the amount paid, the opening fee and its reduction, the late fee and the last payment date.
void resetYearlyMoney(Database& db);

// Each writes the year's items of one fee kind for all customers it concerns,
// in one statement, and flags those customers as owing; an amount of 0 gets no
// item and flags nobody.
void writeHeatingItems(Database& db, const QString& year);
void writeOpeningItems(Database& db, const QString& year, const FeeSettings& rules);
void writeStopHeatingItems(Database& db, const QString& year, const FeeSettings& rules);
void writeOccupancyItems(Database& db, const QString& year);

}  // namespace hc
