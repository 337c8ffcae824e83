#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// A node of the area tree: level 0 all areas, 1 region, 2 district, 3 building, 4 unit.
struct TreeNodePath {
  int level = 0;
  QString region, district, building, unit;
};

// Which year the household view shows: the current customers, or the archive of
// an earlier charge year.
struct ViewYear {
  QString year;           // the year chosen in the year box
  bool historic = false;  // rows from 历史客户资料 of that year
};

// The status filter radio buttons.
enum class StatusFilter { All, Owing, Paid, Occupied, Stopped, Withdrawn, NotConnected, NoAgreement };

// The household picture: 0 owing, 1 not connected, 2 not owing, 3 stopped, 4 no
// agreement, 5 withdrawn, 6 occupied, 7 stopped and owing, 8 occupied and owing,
// 9 withdrawn and owing.
int householdIcon(const QString& status, const QString& owing);

// The households of a node, filtered, in address order; only those of the
// operator's `scope` (权限: one station, or "总部" for all).
ResultTable loadHouseholds(Database& db, const QString& scope, const TreeNodePath& node, const ViewYear& view,
                           StatusFilter filter);

// The summaries under the view, over the whole node (no status filter).
struct AreaSummary {
  ResultTable typeSummary;  // 客户类型, 总户数, 总面积
  Money totalArea;
  Money totalFee;
  int households = 0;  // the whole node
  int notConnected = 0, stopped = 0, withdrawn = 0, noAgreement = 0;
  // The summary line; `shown` is the number of households the view lists.
  QString line(int shown) const;
};
AreaSummary summariseArea(Database& db, const QString& scope, const TreeNodePath& node, const ViewYear& view);

// The search panel. Empty fields are not used; `exact` fields compare whole texts,
// the others match a part (a % or _ typed matches itself).
struct SearchCriteria {
  QString district;
  QString cardNumber;  // always a part match
  QString name;
  bool exactName = false;
  QString room;
  bool exactRoom = false;
  QString building;
  bool exactBuilding = false;
  QString unit;
  bool exactUnit = false;
  QString identity;
  bool exactIdentity = false;
  QString mobile;
  bool exactMobile = false;
};
// Only the households of the operator's `scope` (权限: one station, or "总部"
// for all) are found.
ResultTable searchHouseholds(Database& db, const QString& scope, const SearchCriteria& criteria, const ViewYear& view,
                             StatusFilter filter);

// The rows of a household view (a node or a search) one page at a time, in
// address order. A page starts after the last row of the page before (keyset,
// not an offset), so the millionth row costs what the first does and a view of
// the whole company never holds more rows than were asked for.
class HouseholdPages {
 public:
  // Rows a window asks for at a time: a few screens of the icon view.
  static constexpr int kWindowPage = 500;

  static HouseholdPages ofNode(const QString& scope, const TreeNodePath& node, const ViewYear& view,
                               StatusFilter filter);
  static HouseholdPages found(const QString& scope, const SearchCriteria& criteria, const ViewYear& view,
                              StatusFilter filter);
  HouseholdPages() = default;  // no rows

  // The next `limit` rows, fewer (or none) at the end.
  ResultTable next(Database& db, int limit);
  bool atEnd() const { return atEnd_; }

  // What the whole view holds, summed by the database.
  struct Totals {
    int households = 0;
    Money area;  // 供热面积
    Money fee;   // 热费金额
  };
  Totals totals(Database& db) const;

 private:
  HouseholdPages(QString from, QVariantMap params, bool historic);

  QString from_;  // " from <table> where ..."
  QVariantMap params_;
  bool historic_ = false;
  QVariantList lastKey_;
  bool atEnd_ = true;
};

// One household's row for the detail group (of the view's year).
std::optional<QVariantMap> householdDetail(Database& db, const QString& address, const ViewYear& view);

}  // namespace hc
