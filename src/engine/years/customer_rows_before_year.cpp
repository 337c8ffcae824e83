#include "engine/years/customer_rows_before_year.h"

#include <QStringList>

#include "engine/core/schema.h"
#include "platform/db/database.h"

namespace hc {
namespace {

const QString kKept = u"新年度前客户资料"_qs;

// The kept customer columns: the table's own but its year and the row's Id.
QStringList keptColumns() {
  static const QStringList names = [] {
    QStringList out;
    for (const ColumnDef& c : findTable(kKept)->columns)
      if (c.name != u"年度" && c.name != u"Id") out.append(c.name);
    return out;
  }();
  return names;
}

}  // namespace

void keepCustomerRowsBeforeYear(Database& db, const QString& year) {
  const QString columns = keptColumns().join(u',');
  db.exec(u"delete from "_qs + kKept);
  db.exec(u"insert into %1 (年度,Id,%2) select :年度,Id,%2 from 客户资料"_qs.arg(kKept, columns), {{u"年度"_qs, year}});
}

void restoreCustomerRowsBeforeYear(Database& db, const QString& year) {
  QStringList sets;
  for (const QString& c : keptColumns()) sets.append(u"%1=k.%1"_qs.arg(c));
  const QVariantMap p{{u"年度"_qs, year}};
  db.exec(u"update 客户资料 set %1 from %2 k where k.年度=:年度 and k.Id=客户资料.Id"_qs.arg(sets.join(u','), kKept), p);
  db.exec(u"delete from %1 where 年度=:年度"_qs.arg(kKept), p);
}

void forgetCustomerRowsBeforeYears(Database& db) { db.exec(u"delete from "_qs + kKept); }

}  // namespace hc
