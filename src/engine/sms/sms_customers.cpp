/*
 * Builds the customer query of the SMS window from a fixed table of search kinds.
 */
#include "engine/sms/sms_customers.h"

#include "platform/db/database.h"
#include "platform/db/like_pattern.h"

namespace hc {
namespace {

struct SearchKind {
  QString name;
  QString condition;  // on the bound :值
  bool contains;
};

}  // namespace

ResultTable smsCustomers(Database& db, const QString& kind, const QString& text) {
  static const QList<SearchKind> kinds{
      {u"手工编号"_qs, u" and 手工编码=:值"_qs, false},
      {u"客户姓名"_qs, u" and 客户姓名 like :值"_qs + likeEscape(), true},
      {u"联系地址"_qs, u" and 联系地址 like :值"_qs + likeEscape(), true},
      {u"区域"_qs, u" and 客户地区=:值"_qs, false},
  };
  QString sql = u"select 客户类型, 客户地区, 客户姓名, 手机号码, 联系电话, 联系地址, 供热面积, 供热标准, 热费金额, "
                "客户单位 from 客户资料 where 1=1"_qs;
  QVariantMap params;
  // Kind names differ, so at most one condition and one :值 are added; a contains kind wraps the
  // text with likeContains, the others bind it as typed, and no match leaves every customer listed
  // in Id order.
  for (const SearchKind& k : kinds) {
    if (k.name != kind) continue;
    sql += k.condition;
    params.insert(u"值"_qs, k.contains ? likeContains(text) : text);
  }
  return db.select(sql + u" order by Id"_qs, params);
}

}  // namespace hc
