/*
 * Builds the searches of the customer list's two tabs. A Conditions value gathers a where clause
 * and its bound values from the filled filter fields, the status box item picks a fixed condition
 * from one of two tables, and results are ordered by area down to the room. The file also lists
 * the status items and the shown columns, and finds the addresses held more than once among the
 * current customers.
 */
#include "engine/customerlist/customer_search.h"

#include "engine/access/station_scope.h"
#include "platform/db/database.h"
#include "platform/db/like_pattern.h"

namespace hc {
namespace {

// One item of a status box: the condition it appends and its bound value.
struct StatusItem {
  const char16_t* item;
  const char16_t* condition;  // over :筛选状态
  // Null when the condition binds nothing, as for 已交费 on the current tab.
  const char16_t* value;
};

const QList<StatusItem>& currentStatuses() {
  static const QList<StatusItem> items{
      {u"已交费", u" and 已缴费用<>0", nullptr},
      {u"不欠费", u" and 是否欠费=:筛选状态", u"否"},
      {u"使用", u" and 当前状态=:筛选状态", u"使用"},
      {u"欠费", u" and 是否欠费=:筛选状态", u"是"},
      {u"占网", u" and 当前状态=:筛选状态", u"占用"},  // stored as 占用
      {u"停供", u" and 当前状态=:筛选状态", u"停供"},
      {u"撤网户", u" and 当前状态=:筛选状态", u"撤网户"},
      {u"未签协议", u" and 当前状态=:筛选状态", u"未签协议"},
      {u"未联网", u" and 当前状态=:筛选状态", u"未联网"},
  };
  return items;
}

// In the archive 已交费 means "owes nothing that year".
const QList<StatusItem>& historyStatuses() {
  static const QList<StatusItem> items{
      {u"已交费", u" and 是否欠费=:筛选状态", u"否"},
      {u"欠费", u" and 是否欠费=:筛选状态", u"是"},
      {u"使用", u" and 当前状态=:筛选状态", u"使用"},
      {u"占网", u" and 当前状态=:筛选状态", u"占用"},
      {u"停供", u" and 当前状态=:筛选状态", u"停供"},
      {u"撤网户", u" and 当前状态=:筛选状态", u"撤网户"},
      {u"未签协议", u" and 当前状态=:筛选状态", u"未签协议"},
      {u"未联网", u" and 当前状态=:筛选状态", u"未联网"},
  };
  return items;
}

QStringList itemsOf(const QList<StatusItem>& items) {
  QStringList out;
  for (const StatusItem& s : items) out.append(QString::fromUtf16(s.item));
  return out;
}

// A where clause assembled from the filled fields, every value bound.
struct Conditions {
  QString sql = u" where 1=1"_qs;
  QVariantMap params;

  void equals(const QString& column, const QString& value) {
    if (value.isEmpty()) return;
    // The column name serves as the parameter name too, so each column can be bound only once per
    // clause.
    sql += u" and %1=:%1"_qs.arg(column);
    params.insert(column, value);
  }
  void contains(const QString& column, const QString& value) {
    if (value.isEmpty()) return;
    sql += u" and %1 like :%1"_qs.arg(column) + likeEscape();
    // The value becomes a contains-pattern, and the clause carries the escape clause that
    // likeEscape returns.
    params.insert(column, likeContains(value));
  }
  void nonZero(const QString& column, bool on) {
    if (on) sql += u" and %1<>0"_qs.arg(column);
  }
  void status(const QList<StatusItem>& items, const QString& item) {
    // Every item whose text matches appends its condition; an empty or unknown item adds nothing.
    for (const StatusItem& s : items) {
      if (item != QString::fromUtf16(s.item)) continue;
      sql += QString::fromUtf16(s.condition);
      // Example: 欠费 appends 是否欠费=:筛选状态 and binds 是; 已交费 on the current tab binds nothing.
      if (s.value) params.insert(u"筛选状态"_qs, QString::fromUtf16(s.value));
    }
  }
};

const QString kAreaOrder = u" order by 客户地区,小区名称,大楼名称,单元,楼层,房间号"_qs;

}  // namespace

const QStringList& customerListColumns() {
  static const QStringList columns =
      (u"客户姓名,联系电话,客户地区,联系地址,客户单位,身份证号,客户类型,备用1,供热面积,供热标准,热费金额,当前状态,"
       "小区名称,大楼名称,单元,楼层,房间号,建筑面积,建筑换算供热比例,手工编码,其他信息,新开户,开户费,手机号码,"
       "优惠金额,减免金额,应收停供费,应收撤网费,应收占网费,已缴费用,是否欠费,最后缴纳日期,开户减免,优惠比例,"
       "是否欠开户费,开户日期,滞纳金,开户滞纳金,物业费单价,物业费总额,物业费减免,物业费已收,id"_qs)
          .split(u',');
  return columns;
}

QStringList currentStatusItems() { return itemsOf(currentStatuses()); }
QStringList historyStatusItems() { return itemsOf(historyStatuses()); }

bool statusShowsOwingColumn(const QString& item) {
  // Returns false for 已交费, 不欠费 and 欠费, and true for any other item, an empty one included.
  return item != u"已交费"_qs && item != u"不欠费"_qs && item != u"欠费"_qs;
}

namespace {

// The filters both tabs have, in the same words.
template <class Filter>
void addSharedFilters(Conditions& c, const Filter& f) {
  c.equals(u"客户地区"_qs, f.region);
  c.equals(u"小区名称"_qs, f.district);
  c.equals(u"大楼名称"_qs, f.building);
  c.contains(u"客户姓名"_qs, f.name);
  c.contains(u"联系电话"_qs, f.telephone);
  c.contains(u"手机号码"_qs, f.mobile);
  c.equals(u"客户类型"_qs, f.customerType);
  c.contains(u"联系地址"_qs, f.address);
  c.nonZero(u"优惠金额"_qs, f.discounted);
  c.nonZero(u"减免金额"_qs, f.reduced);
}

}  // namespace

bool scopedToOneRegion(const QString& scope) { return !coversEveryStation(scope); }

ResultTable searchCurrentCustomers(Database& db, const CustomerListFilter& f, const QString& scope) {
  Conditions c;
  // The station scope goes first and may bind its own values into c.params.
  c.sql += stationScopeCondition(u"客户地区"_qs, scope, c.params);
  addSharedFilters(c, f);
  c.equals(u"手工编码"_qs, f.cardNumber);
  if (f.newAccount) {
    c.sql += u" and 新开户=:新开户"_qs;
    c.params.insert(u"新开户"_qs, u"是"_qs);
  }
  c.status(currentStatuses(), f.status);
  // SQLite names a plain column as declared ("Id"); the alias gives both engines "id".
  const QString columns = customerListColumns().join(u',').replace(u",id"_qs, u",id as id"_qs);
  // id ends the ordering, so customers at the same room keep a fixed order.
  return db.select(u"select "_qs + columns + u" from 客户资料"_qs + c.sql + kAreaOrder + u",id"_qs, c.params);
}

ResultTable searchHistoryCustomers(Database& db, const HistoryListFilter& f) {
  Conditions c;
  if (f.byYear) {
    c.sql += u" and 年度=:年度"_qs;
    c.params.insert(u"年度"_qs, f.year);
  }
  addSharedFilters(c, f);
  c.status(historyStatuses(), f.status);
  // 年度 ends the ordering, so rows with equal area keys come out by year.
  return db.select(u"select * from 历史客户资料"_qs + c.sql + kAreaOrder + u",年度"_qs, c.params);
}

QString searchCountText(int rows) { return u"查询结果：共有%1条记录符合条件"_qs.arg(rows); }

QStringList duplicateAddresses(Database& db) {
  QStringList out;
  const ResultTable t = db.select(
      u"select 联系地址 from 客户资料 where id not in (select min(id) as id from 客户资料 group by 联系地址) "
      "order by 联系地址"_qs);
  for (const QVariantList& r : t.rows) out.append(r.value(0).toString());
  return out;
}

}  // namespace hc
