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

// Forgets every kept row. A whole company's rows: PostgreSQL's truncate drops
// them at once instead of marking each one deleted (SQLite does the same for a
// delete without a condition). It rolls back with the transaction.
void emptyKept(Database& db) {
  db.exec((db.dialect().isPostgres() ? u"truncate table "_qs : u"delete from "_qs) + kKept);
}

}  // namespace

void keepCustomerRowsBeforeYear(Database& db, const QString& year) {
  const QString columns = keptColumns().join(u',');
  emptyKept(db);
  db.exec(u"insert into %1 (年度,Id,%2) select :年度,Id,%2 from 客户资料"_qs.arg(kKept, columns), {{u"年度"_qs, year}});
}

void restoreCustomerRowsBeforeYear(Database& db, const QString& year) {
  QStringList sets;
  for (const QString& c : keptColumns()) sets.append(u"%1=k.%1"_qs.arg(c));
  const QVariantMap p{{u"年度"_qs, year}};
  db.exec(u"update 客户资料 set %1 from %2 k where k.年度=:年度 and k.Id=客户资料.Id"_qs.arg(sets.join(u','), kKept), p);
  // Only the year just restored is kept (keeping one forgets the others).
  emptyKept(db);
}

void forgetCustomerRowsBeforeYears(Database& db) { emptyKept(db); }

}  // namespace hc
