#pragma once

#include <QString>
#include <QStringList>

namespace hc {

class Database;
struct Session;

// The groups of data initialisation (数据初始化) can empty.
struct InitialisationChoice {
  bool customers = false;  // 客户数据
  bool areas = false;      // 区域数据
  bool business = false;   // 业务数据
  bool any() const { return customers || areas || business; }
};

// The tables each group empties.
QStringList customerDataTables();
QStringList areaDataTables();
QStringList businessDataTables();

// Empties the chosen groups in one transaction under the customer and payment
// locks, with the run-log row "数据初始化"; a failure changes nothing.
// 客户数据 on SQLite also restarts the customers' key counter (a server
// catalogue keeps it); 业务数据 keeps the customers, all marked not owing, and
// clears the session's current charge year. Returns the refusal of an
// operator whom 登陆 no longer grants 数据初始化 (nothing emptied). Throws DbError.
QString initialiseData(Database& db, const InitialisationChoice& choice, Session& session);

// 数据初始化 in the rights.
constexpr int kInitialisationRightColumn = 1;
constexpr int kInitialisationRightPosition = 6;

}  // namespace hc
