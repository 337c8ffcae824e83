#include "web/read_only_role.h"

#include "platform/db/database.h"

namespace hc::web {

std::optional<QString> refusalForWritingConnection(Database& db) {
  if (db.engine() == DbEngine::SQLite) {
    if (db.settings().readOnly) return std::nullopt;
    return u"住户查询网页只能以只读方式打开数据库 %1"_qs.arg(db.settings().file);
  }
  // Every table of the schema, not only the payments, and column grants as
  // well as table grants: the role must write nothing.
  const ResultTable writable = db.select(
      u"SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      u"WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') "
      u"AND (has_table_privilege(c.oid, 'INSERT,UPDATE,DELETE') "
      u"OR has_any_column_privilege(c.oid, 'INSERT,UPDATE')) ORDER BY c.relname <> '交费明细表', c.relname"_qs);
  if (writable.rowCount() == 0) return std::nullopt;
  QStringList names;
  for (int r = 0; r < writable.rowCount() && r < 5; ++r) names << writable.rows[r][0].toString();
  return u"数据库角色 %1 可以写入数据表（%2%3）。住户查询网页必须使用只能读取的角色："
         u"请按安装说明建立网页角色并在 kf.ini 的“网页用户名”中填写它。"_qs.arg(
             db.scalar(u"SELECT current_user"_qs).toString(), names.join(u"、"_qs), writable.rowCount() > 5 ? u"等"_qs : QString());
}

}  // namespace hc::web
