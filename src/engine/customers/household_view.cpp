/*
 * Builds the queries behind the household grid, its summary line, the search and the detail group,
 * over either the current customer table or the archive of a year. Every query starts from
 * nodeCondition, which adds the year, the node's address parts and the station scope as named
 * parameters. The status filter and the search texts are then appended to that same Condition. The
 * same NULL-safe order keys drive both the order by and HouseholdPages' keyset paging. The pager
 * remembers the last row's keys between next calls and stops after a short page.
 */
#include "engine/customers/household_view.h"

#include "engine/access/station_scope.h"
#include "platform/db/database.h"
#include "platform/db/like_pattern.h"

namespace hc {
namespace {

struct Condition {
  QString sql;  // " where ..." over the view's table
  QVariantMap params;
};

QString table(const ViewYear& view) { return view.historic ? u"历史客户资料"_qs : u"客户资料"_qs; }

// The view's table restricted to the node, the operator's station scope (权限:
// one station, or "总部" or empty for all) and the year of the archive.
Condition nodeCondition(const TreeNodePath& node, const ViewYear& view, const QString& scope) {
  // Starting with "where 1=1" lets every later piece begin with " and".
  Condition c{u" where 1=1"_qs, {}};
  auto add = [&](const QString& column, const QString& value) {
    // The column name doubles as the placeholder name, so each column can be added only once per
    // Condition.
    c.sql += u" and %1=:%1"_qs.arg(column);
    c.params.insert(column, value);
  };
  if (view.historic) add(u"年度"_qs, view.year);
  // Levels are cumulative: a level-3 node filters region, district and building together.
  if (node.level >= 1) add(u"客户地区"_qs, node.region);
  if (node.level >= 2) add(u"小区名称"_qs, node.district);
  if (node.level >= 3) add(u"大楼名称"_qs, node.building);
  if (node.level >= 4) add(u"单元"_qs, node.unit);
  c.sql += stationScopeCondition(u"客户地区"_qs, scope, c.params);
  return c;
}

void addStatusFilter(Condition& c, StatusFilter filter, const ViewYear& view) {
  auto status = [&](const QString& value) {
    // Every status case shares the placeholder 筛选状态, and the switch sets at most one of them per
    // Condition.
    c.sql += u" and 当前状态=:筛选状态"_qs;
    c.params.insert(u"筛选状态"_qs, value);
  };
  switch (filter) {
    case StatusFilter::All: break;
    case StatusFilter::Owing:
      c.sql += u" and 是否欠费=:筛选欠费"_qs;
      c.params.insert(u"筛选欠费"_qs, u"是"_qs);
      break;
    case StatusFilter::Paid:
      // Paid means not owing and having at least one payment row of the view's year with the same
      // address.
      c.sql += u" and 是否欠费=:筛选欠费 and 联系地址 in (select 联系地址 from 交费明细表 where 交费年度=:筛选年度)"_qs;
      c.params.insert(u"筛选欠费"_qs, u"否"_qs);
      c.params.insert(u"筛选年度"_qs, view.year);
      break;
    case StatusFilter::Occupied: status(u"占用"_qs); break;
    case StatusFilter::Stopped: status(u"停供"_qs); break;
    case StatusFilter::Withdrawn: status(u"撤网户"_qs); break;
    case StatusFilter::NotConnected: status(u"未联网"_qs); break;
    case StatusFilter::NoAgreement: status(u"未签协议"_qs); break;
  }
}

// The view's order: the address parts, then the address, which is unique in a
// year. NULL reads as empty, so the order and the keyset comparison of a page
// agree on both engines (they sort NULL at opposite ends).
const QStringList& orderColumns() {
  static const QStringList columns{u"客户地区"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"单元"_qs,
                                   u"楼层"_qs,     u"房间号"_qs,   u"联系地址"_qs};
  return columns;
}

QStringList orderKeys() {
  QStringList keys;
  // For example, 楼层 becomes coalesce(楼层,'').
  for (const QString& c : orderColumns()) keys.append(u"coalesce(%1,'')"_qs.arg(c));
  return keys;
}

QString orderBy() { return u" order by "_qs + orderKeys().join(u','); }

QString householdColumns(const ViewYear& view) {
  // The archive has no row key; the grid shows it empty there.
  const QString id = view.historic ? u"CAST(NULL AS BIGINT) as Id"_qs : u"Id"_qs;
  return id + u", 客户类型, 客户地区, 客户姓名, 联系电话, 联系地址, 备用1, 供热面积, 供热标准, 热费金额, "
              "是否欠费, 小区名称, 大楼名称, 单元, 楼层, 房间号, 当前状态"_qs;
}

QString selectHouseholds(const ViewYear& view) {
  return u"select "_qs + householdColumns(view) + u" from "_qs + table(view);
}

void addTextCondition(Condition& c, const QString& column, const QString& value, bool exact) {
  // An empty field adds no filter.
  if (value.isEmpty()) return;
  const QString name = u"查找"_qs + column;
  if (exact) {
    c.sql += u" and %1=:%2"_qs.arg(column, name);
    c.params.insert(name, value);
  } else {
    // likeEscape appends the escape clause and likeContains wraps the text, so the match is on a
    // part of the column.
    c.sql += u" and %1 like :%2"_qs.arg(column, name) + likeEscape();
    c.params.insert(name, likeContains(value));
  }
}

// The sums are cast to BIGINT and read as Money's raw value. A NULL sum reads as 0.
Money moneyOf(const QVariant& v) { return Money::fromRaw(v.toLongLong()); }

}  // namespace

int householdIcon(const QString& status, const QString& owing) {
  // 2, the not-owing picture, covers 使用 and any status not listed here.
  int icon = 2;
  if (status == u"停供"_qs) icon = 3;
  else if (status == u"未联网"_qs) icon = 1;
  else if (status == u"撤网户"_qs) icon = 5;
  else if (status == u"占用"_qs) icon = 6;
  else if (status == u"未签协议"_qs) icon = 4;
  // When owing, only stopped, occupied and withdrawn have their own pictures; every other status
  // shows 0.
  if (owing != u"是"_qs) return icon;
  if (status == u"停供"_qs) return 7;
  if (status == u"占用"_qs) return 8;
  if (status == u"撤网户"_qs) return 9;
  return 0;
}

ResultTable loadHouseholds(Database& db, const QString& scope, const TreeNodePath& node, const ViewYear& view,
                           StatusFilter filter) {
  Condition c = nodeCondition(node, view, scope);
  addStatusFilter(c, filter, view);
  return db.select(selectHouseholds(view) + c.sql + orderBy(), c.params);
}

AreaSummary summariseArea(Database& db, const QString& scope, const TreeNodePath& node, const ViewYear& view) {
  const Condition c = nodeCondition(node, view, scope);
  AreaSummary s;
  s.typeSummary = db.select(u"select 客户类型, count(*) as 总户数, CAST(sum(供热面积) AS BIGINT) as 总面积 from %1%2 "
                            "group by 客户类型 order by 客户类型"_qs.arg(table(view), c.sql),
                            c.params);
  // The four status values are bound as parameters named after themselves, in a copy of the node's
  // parameters.
  QVariantMap p = c.params;
  p.insert(u"未联网"_qs, u"未联网"_qs);
  p.insert(u"停供"_qs, u"停供"_qs);
  p.insert(u"撤网户"_qs, u"撤网户"_qs);
  p.insert(u"未签协议"_qs, u"未签协议"_qs);
  // One pass over the node for every figure of the summary line.
  const ResultTable totals = db.select(
      u"select count(*), CAST(sum(coalesce(供热面积,0)) AS BIGINT), "
      "CAST(sum(coalesce(热费金额,0)+coalesce(应收停供费,0)+coalesce(应收撤网费,0)+coalesce(应收占网费,0)"
      "-coalesce(优惠金额,0)-coalesce(减免金额,0)) AS BIGINT), "
      "sum(case when 当前状态=:未联网 then 1 else 0 end), sum(case when 当前状态=:停供 then 1 else 0 end), "
      "sum(case when 当前状态=:撤网户 then 1 else 0 end), sum(case when 当前状态=:未签协议 then 1 else 0 end) "
      "from %1%2"_qs.arg(table(view), c.sql),
      p);
  // An aggregate without group by returns one row even for an empty node. Its NULL sums then read
  // as 0.
  const QVariantList& t = totals.rows.first();
  s.households = t.value(0).toInt();
  s.totalArea = moneyOf(t.value(1));
  s.totalFee = moneyOf(t.value(2));
  s.notConnected = t.value(3).toInt();
  s.stopped = t.value(4).toInt();
  s.withdrawn = t.value(5).toInt();
  s.noAgreement = t.value(6).toInt();
  return s;
}

QString AreaSummary::line(int shown) const {
  // Connected households are counted over the same node as the four status
  // counts, so the figure is never negative.
  const int connected = households - notConnected - stopped - withdrawn - noAgreement;
  // `shown` comes from the caller, while `connected` covers the whole node. For example, 100
  // households with 5 not connected, 3 stopped, 2 withdrawn and 0 without agreement gives 90.
  return u"总供热面积：%1 总户数：%2 其中已联网：%3 未联网：%4 停供：%5 撤网：%6 未签协议：%7 总费用：%8"_qs
      .arg(totalArea.toString())
      .arg(shown)
      .arg(connected)
      .arg(notConnected)
      .arg(stopped)
      .arg(withdrawn)
      .arg(noAgreement)
      .arg(totalFee.toString());
}

namespace {

Condition searchCondition(const QString& scope, const SearchCriteria& k, const ViewYear& view, StatusFilter filter) {
  // The level-0 node adds only the year and the scope, so the district box can bind 小区名称 without a
  // clash.
  Condition c = nodeCondition(TreeNodePath{}, view, scope);
  if (!k.district.isEmpty()) {
    c.sql += u" and 小区名称=:小区名称"_qs;
    c.params.insert(u"小区名称"_qs, k.district);
  }
  // The card number is always matched on a part of the text.
  addTextCondition(c, u"手工编码"_qs, k.cardNumber, false);
  addTextCondition(c, u"客户姓名"_qs, k.name, k.exactName);
  addTextCondition(c, u"房间号"_qs, k.room, k.exactRoom);
  addTextCondition(c, u"大楼名称"_qs, k.building, k.exactBuilding);
  addTextCondition(c, u"单元"_qs, k.unit, k.exactUnit);
  addTextCondition(c, u"身份证号"_qs, k.identity, k.exactIdentity);
  addTextCondition(c, u"手机号码"_qs, k.mobile, k.exactMobile);
  addStatusFilter(c, filter, view);
  return c;
}

}  // namespace

ResultTable searchHouseholds(Database& db, const QString& scope, const SearchCriteria& k, const ViewYear& view,
                             StatusFilter filter) {
  const Condition c = searchCondition(scope, k, view, filter);
  return db.select(selectHouseholds(view) + c.sql + orderBy(), c.params);
}

HouseholdPages HouseholdPages::ofNode(const QString& scope, const TreeNodePath& node, const ViewYear& view,
                                      StatusFilter filter) {
  Condition c = nodeCondition(node, view, scope);
  addStatusFilter(c, filter, view);
  return HouseholdPages(u" from "_qs + table(view) + c.sql, c.params, view.historic);
}

HouseholdPages HouseholdPages::found(const QString& scope, const SearchCriteria& criteria, const ViewYear& view,
                                     StatusFilter filter) {
  const Condition c = searchCondition(scope, criteria, view, filter);
  return HouseholdPages(u" from "_qs + table(view) + c.sql, c.params, view.historic);
}

HouseholdPages::HouseholdPages(QString from, QVariantMap params, bool historic)
    : from_(std::move(from)), params_(std::move(params)), historic_(historic), atEnd_(false) {}

ResultTable HouseholdPages::next(Database& db, int limit) {
  // A default pager starts at the end and returns nothing. A limit of 0 or less also returns
  // nothing, without a query.
  if (atEnd_ || limit <= 0) return {};
  const QStringList keys = orderKeys();
  QString after;
  QVariantMap p = params_;
  // The first page has no key. Later pages take the rows whose whole key tuple is greater than the
  // last row's, comparing column by column in the same order as the order by.
  if (!lastKey_.isEmpty()) {
    QStringList names;
    for (int i = 0; i < keys.size(); ++i) {
      names.append(u":页键%1"_qs.arg(i));
      p.insert(u"页键%1"_qs.arg(i), lastKey_.value(i));
    }
    after = u" and (%1) > (%2)"_qs.arg(keys.join(u','), names.join(u','));
  }
  p.insert(u"页行数"_qs, limit);
  // The sort key rides along at the end of each row, so the next page can start after it.
  QStringList keyColumns;
  for (int i = 0; i < keys.size(); ++i) keyColumns.append(u"%1 as 页键%2"_qs.arg(keys[i]).arg(i));
  // householdColumns looks only at `historic`, so an empty year is enough to choose the Id column.
  ResultTable page = db.select(u"select "_qs + householdColumns(ViewYear{QString(), historic_}) + u", "_qs +
                                   keyColumns.join(u", "_qs) + from_ + after + orderBy() + u" limit :页行数"_qs,
                               p);
  // The key columns are the last keys.size() columns. With 17 household columns and 7 keys the
  // page has 24 columns, so shown is 17.
  const qsizetype shown = page.columns.size() - keys.size();
  // Only a nonempty page moves the key. The key columns are then cut from every row and from the
  // column list.
  if (!page.rows.isEmpty()) lastKey_ = page.rows.last().mid(shown);
  for (QVariantList& row : page.rows) row.resize(shown);
  page.columns.resize(shown);
  // A short page marks the end. After a full last page, one more call returns no rows and then
  // sets the end.
  if (page.rowCount() < limit) atEnd_ = true;
  return page;
}

HouseholdPages::Totals HouseholdPages::totals(Database& db) const {
  // A default pager has no from clause and gives all-zero totals.
  if (from_.isEmpty()) return {};
  const ResultTable t = db.select(
      u"select count(*), CAST(sum(coalesce(供热面积,0)) AS BIGINT), CAST(sum(coalesce(热费金额,0)) AS BIGINT)"_qs + from_,
      params_);
  const QVariantList& r = t.rows.first();
  return {r.value(0).toInt(), moneyOf(r.value(1)), moneyOf(r.value(2))};
}

std::optional<QVariantMap> householdDetail(Database& db, const QString& address, const ViewYear& view) {
  // Only the archive year, when historic, and the address narrow this lookup, with no node parts
  // and an empty scope.
  Condition c = nodeCondition(TreeNodePath{}, view, QString());
  c.sql += u" and 联系地址=:联系地址"_qs;
  c.params.insert(u"联系地址"_qs, address);
  const ResultTable t = db.select(u"select * from %1%2"_qs.arg(table(view), c.sql), c.params);
  // With no row this returns nullopt; otherwise only the first row is used.
  if (t.rows.isEmpty()) return std::nullopt;
  QVariantMap row;
  for (int i = 0; i < t.columns.size(); ++i) row.insert(t.columns[i], t.rows.first().value(i));
  return row;
}

}  // namespace hc
