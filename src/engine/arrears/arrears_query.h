#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// The historic-arrears conditions (历史欠费查询); an unset member does not filter.
struct ArrearsFilter {
  std::optional<QString> year;          // 交费年度
  std::optional<QString> feeName;       // 费用名称
  std::optional<QString> name;          // 客户姓名, any part of it
  std::optional<QString> region;        // 客户地区 (换热站)
  std::optional<QString> district;      // 小区名称
  std::optional<QString> building;      // 大楼名称 of the current customers, whatever the year
  std::optional<QString> customerType;  // 客户类型: of that year's archive when `year` is an earlier year
  std::optional<QString> address;       // 联系地址, exact
};

// The fee names the arrears window offers.
const QStringList& arrearsFeeNames();

// The columns of the arrears grid, in its order, and those its footer sums.
const QStringList& arrearsColumns();
const QStringList& arrearsSumColumns();

// The fee items of any year the filter chooses, every column, in 编号 order.
ResultTable arrearsRows(Database& db, const ArrearsFilter& filter, const QString& currentYear);

struct YearArrears {
  QString year;
  Money owed;  // sum of 欠费金额
};

// The outstanding sum of every year that has fee items, oldest first.
QList<YearArrears> arrearsPerYear(Database& db);

// What the arrears window's condition lists offer, each name once.
struct ArrearsChoices {
  QStringList years;      // 收费年度 labels
  QStringList regions;    // 区域, in 排序编号 order
  QStringList districts;  // 小区信息.小区名称
  QStringList buildings;  // 大楼信息.大楼名称
  QStringList types;      // 客户类型.客户类型
};
ArrearsChoices arrearsChoices(Database& db);

}  // namespace hc
