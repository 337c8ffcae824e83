#pragma once

#include <QString>
#include <QVariantMap>

#include "platform/db/database.h"
#include "platform/money/money.h"

namespace hc::test {

// A small company for the summaries: the district 幸福小区 stands under two
// stations (站A and 站B), 空小区 has a customer without area; every household is
// in use. Current year 2026, archive year 2025.
//
//   站A/幸福小区 2026: A1 1200 m² paid up, 热费 3000; A2 400 m² owing, 热费 500 (item 500)
//                 2025: A1 1000 m² paid up, 热费 2800 + 滞纳金 20
//   站B/幸福小区 2026: B1 100 m² paid up, 热费 250 - 优惠 50; B2 200 m² owing, nothing charged
//   站A/空小区   2026: Z1 0 m² owing
//   payments: A1 2026 1000 on 2026-11-02 and 2000 on 2026-11-03; B1 2026 200 on
//             2026-11-03; A1 2025 2820 on 2025-11-05
inline void fillSummariesCompany(Database& db) {
  auto raw = [](const char* amount) { return QVariant::fromValue(Money::fromText(QString::fromUtf8(amount)).raw()); };
  for (const auto& [station, district] : {std::pair{u"站A"_qs, u"幸福小区"_qs}, std::pair{u"站B"_qs, u"幸福小区"_qs},
                                          std::pair{u"站A"_qs, u"空小区"_qs}})
    db.exec(u"insert into 小区信息 (供热站,小区名称) values (:s,:d)"_qs, {{u"s"_qs, station}, {u"d"_qs, district}});

  struct Customer {
    const char16_t *address, *station, *district;
    const char *area, *fee, *discount;
    const char16_t* owing;
  };
  for (const Customer& c : {Customer{u"A1", u"站A", u"幸福小区", "1200", "3000", "0", u"否"},
                            Customer{u"A2", u"站A", u"幸福小区", "400", "500", "0", u"是"},
                            Customer{u"B1", u"站B", u"幸福小区", "100", "250", "50", u"否"},
                            Customer{u"B2", u"站B", u"幸福小区", "200", "0", "0", u"是"},
                            Customer{u"Z1", u"站A", u"空小区", "0", "0", "0", u"是"}})
    db.exec(u"insert into 客户资料 (联系地址,客户姓名,客户地区,小区名称,供热面积,热费金额,优惠金额,是否欠费,是否欠开户费,已缴费用,"
            "当前状态) values (:a,:a,:s,:d,:area,:fee,:disc,:owing,'否',0,'使用')"_qs,
            {{u"a"_qs, QString::fromUtf16(c.address)}, {u"s"_qs, QString::fromUtf16(c.station)},
             {u"d"_qs, QString::fromUtf16(c.district)}, {u"area"_qs, raw(c.area)}, {u"fee"_qs, raw(c.fee)},
             {u"disc"_qs, raw(c.discount)}, {u"owing"_qs, QString::fromUtf16(c.owing)}});
  db.exec(u"insert into 历史客户资料 (联系地址,客户姓名,客户地区,小区名称,供热面积,热费金额,滞纳金,是否欠费,年度,"
          "当前状态) values ('A1','A1','站A','幸福小区',:area,:fee,:late,'否','2025','使用')"_qs,
          {{u"area"_qs, raw("1000")}, {u"fee"_qs, raw("2800")}, {u"late"_qs, raw("20")}});
  db.exec(u"insert into 欠费明细表 (联系地址,客户地区,小区名称,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金) "
          "values ('A2','站A','幸福小区','2026','采暖费',:x,:x,0,0)"_qs,
          {{u"x"_qs, raw("500")}});

  struct Payment {
    const char16_t *address, *station, *year, *date;
    const char* amount;
  };
  qint64 serial = 0;
  for (const Payment& p : {Payment{u"A1", u"站A", u"2026", u"2026-11-02", "1000"},
                           Payment{u"A1", u"站A", u"2026", u"2026-11-03", "2000"},
                           Payment{u"B1", u"站B", u"2026", u"2026-11-03", "200"},
                           Payment{u"A1", u"站A", u"2025", u"2025-11-05", "2820"}})
    db.exec(u"insert into 交费明细表 (联系地址,客户地区,小区名称,交费年度,交费日期,交费金额,费用名称,流水号2) "
            "values (:a,:s,'幸福小区',:y,:d,:x,'采暖费',:n)"_qs,
            {{u"a"_qs, QString::fromUtf16(p.address)}, {u"s"_qs, QString::fromUtf16(p.station)},
             {u"y"_qs, QString::fromUtf16(p.year)}, {u"d"_qs, QString::fromUtf16(p.date)}, {u"x"_qs, raw(p.amount)},
             {u"n"_qs, ++serial}});
}

// Rows whose 客户地区 or 小区名称 does not name a district row of 小区信息, all
// of 2026: payments O1 100.12 on 11-03 (客户地区 empty, 空小区), O2 200.5 on 11-05
// (客户地区 "站 A", 空小区), O3 300.01 on 11-03 (站C, 幸福小区: a name under two
// stations), O4 400.23 on 11-05 (无名小区: in no district), O5 50 on 11-03 (no
// station, no district); and O6 in use in 空小区 without a station, 热费 700 owed.
inline void addOddlyPlacedRows(Database& db) {
  auto raw = [](const char* amount) { return QVariant::fromValue(Money::fromText(QString::fromUtf8(amount)).raw()); };
  struct Payment {
    const char16_t* address;
    QVariant station, district;
    const char16_t* date;
    const char* amount;
  };
  qint64 serial = 100;
  for (const Payment& p : {Payment{u"O1", u""_qs, u"空小区"_qs, u"2026-11-03", "100.12"},
                           Payment{u"O2", u"站 A"_qs, u"空小区"_qs, u"2026-11-05", "200.5"},
                           Payment{u"O3", u"站C"_qs, u"幸福小区"_qs, u"2026-11-03", "300.01"},
                           Payment{u"O4", u"站A"_qs, u"无名小区"_qs, u"2026-11-05", "400.23"},
                           Payment{u"O5", QVariant(), QVariant(), u"2026-11-03", "50"}})
    db.exec(u"insert into 交费明细表 (联系地址,客户地区,小区名称,交费年度,交费日期,交费金额,费用名称,流水号2) "
            "values (:a,:s,:d,'2026',:day,:x,'采暖费',:n)"_qs,
            {{u"a"_qs, QString::fromUtf16(p.address)}, {u"s"_qs, p.station}, {u"d"_qs, p.district},
             {u"day"_qs, QString::fromUtf16(p.date)}, {u"x"_qs, raw(p.amount)}, {u"n"_qs, ++serial}});
  db.exec(u"insert into 客户资料 (联系地址,客户姓名,客户地区,小区名称,供热面积,热费金额,是否欠费,是否欠开户费,已缴费用,当前状态) "
          "values ('O6','O6','','空小区',:area,:fee,'是','否',0,'使用')"_qs,
          {{u"area"_qs, raw("28")}, {u"fee"_qs, raw("700")}});
  db.exec(u"insert into 欠费明细表 (联系地址,客户地区,小区名称,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金) "
          "values ('O6','','空小区','2026','供暖年费',:x,:x,0,0)"_qs,
          {{u"x"_qs, raw("700")}});
}

// Payments of 2026-11-04 by operator and method (and one of 11-05):
//   甲 300 cash; 500 = cash 200 + card 250 + cheque 50; -300 cash (a reversal)
//   乙 1000.5 in 空小区 without methods (single-method mode); 120.25 transfer
//   丙 88.8 with the method columns not written (a prepayment)
//   no operator: 66.6 remittance;  甲 999 cash on 11-05
inline void addPaymentsByMethod(Database& db) {
  struct Payment {
    const char16_t* operatorName;  // nullptr: none recorded
    const char* day;
    const char* district;
    const char *paid, *cash, *card, *transfer, *remittance, *cheque;  // nullptr: method columns not written
  };
  const Payment payments[] = {
      {u"甲", "2026-11-04", "幸福小区", "300", "300", "0", "0", "0", "0"},
      {u"甲", "2026-11-04", "幸福小区", "500", "200", "250", "0", "0", "50"},
      {u"甲", "2026-11-04", "幸福小区", "-300", "-300", "0", "0", "0", "0"},
      {u"乙", "2026-11-04", "空小区", "1000.5", "0", "0", "0", "0", "0"},
      {u"乙", "2026-11-04", "幸福小区", "120.25", "0", "0", "120.25", "0", "0"},
      {u"丙", "2026-11-04", "幸福小区", "88.8", nullptr, nullptr, nullptr, nullptr, nullptr},
      {nullptr, "2026-11-04", "幸福小区", "66.6", "0", "0", "0", "66.6", "0"},
      {u"甲", "2026-11-05", "幸福小区", "999", "999", "0", "0", "0", "0"},
  };
  auto amount = [](const char* text) {
    return text ? Money::fromText(QString::fromUtf8(text)).toVariant() : QVariant();
  };
  qint64 serial = 200;
  for (const Payment& p : payments)
    db.exec(u"insert into 交费明细表 (联系地址,操作员,交费日期,小区名称,交费年度,交费金额,现金,银行卡,转账,汇款,支票,流水号2) "
            "values ('A1',:o,:d,:q,'2026',:p,:c,:k,:t,:r,:z,:n)"_qs,
            {{u"o"_qs, p.operatorName ? QString::fromUtf16(p.operatorName) : QVariant()},
             {u"d"_qs, QString::fromUtf8(p.day)}, {u"q"_qs, QString::fromUtf8(p.district)}, {u"p"_qs, amount(p.paid)},
             {u"c"_qs, amount(p.cash)}, {u"k"_qs, amount(p.card)}, {u"t"_qs, amount(p.transfer)},
             {u"r"_qs, amount(p.remittance)}, {u"z"_qs, amount(p.cheque)}, {u"n"_qs, ++serial}});
}

}  // namespace hc::test
