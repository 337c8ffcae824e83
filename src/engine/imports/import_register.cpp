/*
 * Hashes a workbook's bytes into its identity and looks up the register's entries by import kind
 * and digest. It also builds SQL fragments that tie a staged row (alias s) to the register through
 * its digest and row-number columns. Rows already booked are marked applied either by that join,
 * when the register shares the staging database, or by explicit row numbers, when it does not.
 * Pending rows are registered with one shared timestamp. Formatting helpers group register entries
 * into one line per earlier run.
 */
#include "engine/imports/import_register.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "engine/imports/staged_import.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/workbook/workbook_error.h"

namespace hc {
namespace {

// The staged rows of the layout that the register knows, as `s`.
QString registeredCondition(const ImportLayout& l) {
  // Correlated with the outer query's alias s, and binds :导入类型 by name, so any query using it must
  // supply that parameter.
  return u"exists (select 1 from 导入登记 r where r.导入类型=:导入类型 and r.文件摘要=s.%1 and r.excel编号=s.%2)"_qs.arg(
      l.digestColumn, l.rowNumberColumn);
}

// "2-4、7": runs of consecutive row numbers.
QString rowRuns(const QList<int>& rows) {
  QStringList parts;
  // Only ascending neighbours merge: for [2,3,4,7], j runs from 0 to 2 to give "2-4", then i=3
  // gives "7", joined as "2-4、7". An unsorted or repeated number simply starts a new run, so [3,3]
  // gives "3、3".
  for (int i = 0; i < rows.size();) {
    int j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    parts.append(j == i ? QString::number(rows[i]) : u"%1-%2"_qs.arg(rows[i]).arg(rows[j]));
    i = j + 1;
  }
  return parts.join(u"、"_qs);
}

}  // namespace

WorkbookIdentity identifyWorkbook(const QString& path) {
  QFile file(path);
  // A file that opens but fails to read raises the same cannotOpen error as one that cannot be
  // opened.
  if (!file.open(QIODevice::ReadOnly)) throw workbook_errors::cannotOpen(path);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) throw workbook_errors::cannotOpen(path);
  // The name is only shown: cut to its column.
  return {QString::fromLatin1(hash.result().toHex()), QFileInfo(path).fileName().left(255)};
}

QVariantMap workbookColumns(const ImportLayout& l, const WorkbookIdentity& file) {
  // Keyed by the layout's own column names, so stageRows writes the same digest and name on every
  // staged row.
  return {{l.digestColumn, file.digest}, {l.fileNameColumn, file.fileName}};
}

// The kind is placed into the SQL text rather than bound, so the fragment can be spliced into a
// select list without extra parameters.
QString registeredBy(const ImportLayout& l, const QString& column) {
  // The kind is the program's own constant, never outside input.
  return u"(select r.%1 from 导入登记 r where r.导入类型='%2' and r.文件摘要=s.%3 and r.excel编号=s.%4)"_qs.arg(
      column, l.registerKind, l.digestColumn, l.rowNumberColumn);
}

QList<RegisteredRow> registeredRows(Database& db, const QString& kind, const QString& digest) {
  QList<RegisteredRow> out;
  // An empty digest returns an empty list without querying.
  if (digest.isEmpty()) return out;
  const ResultTable t = db.select(u"select excel编号,操作人,导入时间,文件名称 from 导入登记 where 导入类型=:k and 文件摘要=:d "
                                  "order by excel编号"_qs,
                                  {{u"k"_qs, kind}, {u"d"_qs, digest}});
  for (const QVariantList& r : t.rows)
    out.append({r[0].toInt(), r[1].toString(), r[2].toString(), r[3].toString()});
  return out;
}

QStringList registeredRowLines(const QList<RegisteredRow>& rows) {
  // One line per run that booked rows: same operator, time and file.
  QList<std::pair<QString, QList<int>>> runs;
  // Rows are grouped by their whole formatted phrase, so rows with the same time, operator and
  // file join one run even when they are not adjacent. Runs keep the order in which they first
  // appear.
  for (const RegisteredRow& r : rows) {
    const QString who = u"已于%1由%2导入（%3）"_qs.arg(r.time, r.operatorName, r.fileName);
    auto it = std::find_if(runs.begin(), runs.end(), [&](const auto& run) { return run.first == who; });
    if (it == runs.end())
      runs.append({who, {r.row}});
    else
      it->second.append(r.row);
  }
  QStringList out;
  // Row numbers stay in input order; registeredRows supplies them ascending, which lets rowRuns
  // merge them into ranges.
  for (const auto& [who, numbers] : runs) out.append(u"第"_qs + rowRuns(numbers) + u"行"_qs + who);
  return out;
}

QString bookedBeforeNote(int rows) {
  // Zero or a negative count gives an empty note.
  return rows > 0 ? u"，%1条数据以前已经导入过，没有重复生成"_qs.arg(rows) : QString();
}

int markRegisteredRows(Database& db, const ImportLayout& l, const QString& operatorName) {
  // A layout without a register kind books without the register, so nothing is marked.
  if (l.registerKind.isEmpty()) return 0;
  // The 已生成=0 filter makes a second call mark nothing more.
  return db.exec(u"update %1 as s set %2=1 where s.%3=:操作人 and s.%2=0 and "_qs.arg(l.table, l.appliedColumn,
                                                                                     l.operatorColumn) +
                     registeredCondition(l),
                 {{u"操作人"_qs, operatorName}, {u"导入类型"_qs, l.registerKind}});
}

int markRowsApplied(Database& db, const ImportLayout& l, const QString& operatorName, const QList<int>& rows) {
  // Returning early also keeps an empty "in ()" out of the SQL.
  if (rows.isEmpty()) return 0;
  QStringList numbers;
  for (int r : rows) numbers.append(QString::number(r));
  return db.exec(u"update %1 set %2=1 where %3=:操作人 and %2=0 and %4 in (%5)"_qs.arg(
                     l.table, l.appliedColumn, l.operatorColumn, l.rowNumberColumn, numbers.join(u',')),
                 {{u"操作人"_qs, operatorName}});
}

void registerPendingRows(Database& db, const ImportLayout& l, const QString& operatorName) {
  if (l.registerKind.isEmpty()) return;
  // Every row inserted by one call carries the same 导入时间, which is what registeredRowLines groups
  // by. Rows without a digest are left out.
  db.exec(u"insert into 导入登记 (导入类型,文件摘要,excel编号,文件名称,操作人,导入时间) "
          "select :导入类型,s.%1,s.%2,s.%3,:操作人,:导入时间 from %4 s where s.%5=:操作人 and s.%6=0 and s.%1 is not null"_qs
              .arg(l.digestColumn, l.rowNumberColumn, l.fileNameColumn, l.table, l.operatorColumn, l.appliedColumn),
          {{u"操作人"_qs, operatorName},
           {u"导入类型"_qs, l.registerKind},
           {u"导入时间"_qs, isoDateTime(QDateTime::currentDateTime())}});
}

}  // namespace hc
