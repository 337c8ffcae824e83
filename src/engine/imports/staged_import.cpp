#include "engine/imports/staged_import.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/schema.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"
#include "platform/workbook/column_letters.h"
#include "platform/workbook/workbook_reader.h"

namespace hc {
namespace {

// Rows per staging insert (sent as one bound value): few statements, and
// progress now and then.
constexpr int kRowsPerInsert = 2000;

int letterIndex(const QString& letters) {
  const int index = columnIndexFromLetters(letters);
  if (index < 0) throw std::invalid_argument("no workbook column: " + letters.toStdString());
  return index;
}

QVariantMap withOperator(QVariantMap params, const QString& operatorName) {
  params.insert(u"操作人"_qs, operatorName);
  return params;
}

// The declared width of each text column of the layout (0: unbounded).
QList<int> textWidths(const ImportLayout& layout) {
  const TableDef* table = findTable(layout.table);
  QList<int> widths;
  for (const StagedColumn& c : layout.columns) {
    const ColumnDef* column = table ? table->column(c.column) : nullptr;
    widths.append(column && c.kind == CellKind::Text ? column->width : 0);
  }
  return widths;
}

// A cell as stored: text longer than its column is cut to fit (PostgreSQL
// would refuse the whole batch) and the row keeps why.
CellValue storedCell(const StagedColumn& column, const QString& text, int width) {
  if (width > 0 && text.size() > width)
    return {text.left(width), u"%1“%2…”超过%3个字"_qs.arg(column.column, text.left(10)).arg(width)};
  return convertCell(column, text);
}

// One insert of rows [from, to): their cells travel as one bound value.
void insertBatch(Database& db, const ImportLayout& layout, const QStringList& columns, const QString& operatorName,
                 const QList<SheetRow>& rows, int from, int to, const QVariantMap& fixed, const QList<int>& widths) {
  const Dialect& dialect = db.dialect();
  const bool withProblem = !layout.problemColumn.isEmpty();
  QList<QVariantList> cells;
  cells.reserve(to - from);
  for (int r = from; r < to; ++r) {
    const SheetRow& row = rows[r];
    QVariantList values;
    QString problem;
    for (int c = 0; c < layout.columns.size(); ++c) {
      const CellValue v = storedCell(layout.columns[c], row.cells.value(c), withProblem ? widths[c] : 0);
      if (problem.isEmpty()) problem = v.problem;
      values.append(v.value);
    }
    values.append(row.sheetRow);
    if (withProblem) values.append(problem.isEmpty() ? QVariant() : QVariant(problem));
    cells.append(std::move(values));
  }

  QStringList selected;
  int index = 0;
  for (const StagedColumn& c : layout.columns) {
    const QString text = dialect.jsonRowsText(index++);
    const bool number = c.kind == CellKind::Money || c.kind == CellKind::PositiveMoney;
    selected.append(number ? u"cast("_qs + text + u" as bigint)"_qs : text);
  }
  selected.append(u"cast("_qs + dialect.jsonRowsText(index++) + u" as integer)"_qs);
  if (withProblem) selected.append(dialect.jsonRowsText(index++));
  selected += {u":操作人"_qs, u"0"_qs};
  QVariantMap params{{u"操作人"_qs, operatorName}, {u"行"_qs, Dialect::jsonRowsValue(cells)}};
  int f = 0;
  for (auto it = fixed.begin(); it != fixed.end(); ++it, ++f) {
    selected.append(u":f%1"_qs.arg(f));
    params.insert(u"f%1"_qs.arg(f), it.value());
  }
  db.exec(u"insert into "_qs + layout.table + u" ("_qs + columns.join(u',') + u") select "_qs + selected.join(u',') +
              u" from "_qs + dialect.jsonRowsFrom(u"行"_qs),
          params);
}

// The rows of one check, or of the problem column.
RefusedRows refusedBy(Database& db, const ImportLayout& layout, const QString& select, const QString& group,
                      const QString& reason, const QString& condition, const QVariantMap& params) {
  return {group, reason,
          db.select(u"select "_qs + select + u" from "_qs + layout.table + u" s where "_qs + pendingCondition(layout) +
                        u" and ("_qs + condition + u") order by s."_qs + layout.rowNumberColumn,
                    params)};
}

qint64 countRows(Database& db, const ImportLayout& layout, const QString& condition, const QVariantMap& params) {
  return db.scalar(u"select count(*) from "_qs + layout.table + u" s where "_qs + condition, params).toLongLong();
}

}  // namespace

int rowsPerInsert(const Database& db, int columns) {
  // Few round trips, yet few values per statement on SQLite: its driver looks
  // each bound value's name up by a linear scan, so binding costs grow with the
  // square of the values in one statement. PostgreSQL pays per statement instead.
  const int values = db.dialect().isPostgres() ? 5000 : 300;
  return std::clamp(values / std::max(1, columns), 1, 500);
}

void refreshStatistics(Database& db, const QString& table) {
  if (const QString sql = db.dialect().refreshStatistics(table); !sql.isEmpty()) db.exec(sql);
}

QList<SheetRow> readSheetRows(const QString& path, const ImportLayout& layout) {
  QList<int> indexes;
  int width = 0;
  for (const StagedColumn& c : layout.columns) {
    indexes.append(letterIndex(c.letters));
    width = std::max(width, indexes.last() + 1);
  }
  const int key = letterIndex(layout.keyLetters);
  width = std::max(width, key + 1);
  const QList<QStringList> read = WorkbookReader::readRows(path, key, width);
  QList<SheetRow> rows;
  rows.reserve(read.size());
  for (int i = 0; i < read.size(); ++i) {
    SheetRow row{i + 2, {}};
    row.cells.reserve(indexes.size());
    for (int index : indexes) row.cells.append(read[i].value(index));
    rows.append(std::move(row));
  }
  return rows;
}

int stageRows(Database& db, const ImportLayout& layout, const QString& operatorName, const QList<SheetRow>& rows,
              const QVariantMap& fixed, const ImportProgress& progress) {
  QStringList columns;
  for (const StagedColumn& c : layout.columns) columns.append(c.column);
  columns.append(layout.rowNumberColumn);
  if (!layout.problemColumn.isEmpty()) columns.append(layout.problemColumn);
  columns += {layout.operatorColumn, layout.appliedColumn};
  columns += fixed.keys();

  const int total = int(rows.size());
  const QList<int> widths = textWidths(layout);
  writeUnderLock(db, layout.lock, [&]() -> QString {
    const int batch = kRowsPerInsert;
    for (int from = 0; from < total; from += batch) {
      const int to = std::min(total, from + batch);
      insertBatch(db, layout, columns, operatorName, rows, from, to, fixed, widths);
      if (progress) progress(to, total);
    }
    refreshStatistics(db, layout.table);
    return {};
  });
  return total;
}

QString pendingCondition(const ImportLayout& layout) {
  return u"s."_qs + layout.operatorColumn + u"=:操作人 and s."_qs + layout.appliedColumn + u"=0"_qs;
}

ResultTable stagedRows(Database& db, const ImportLayout& layout, const QString& operatorName, const QString& select) {
  return db.select(u"select "_qs + select + u" from "_qs + layout.table + u" s where s."_qs + layout.operatorColumn +
                       u"=:操作人 order by s."_qs + layout.appliedColumn + u",s."_qs + layout.rowNumberColumn,
                   {{u"操作人"_qs, operatorName}});
}

QList<RefusedRows> checkStaged(Database& db, const ImportLayout& layout, const QString& operatorName,
                               const QVariantMap& params, const QString& select) {
  const QVariantMap p = withOperator(params, operatorName);
  QList<RefusedRows> out;
  if (!layout.problemColumn.isEmpty()) {
    // The reason differs per row: it is the stored problem text.
    RefusedRows problems =
        refusedBy(db, layout, select + u",s."_qs + layout.problemColumn, layout.problemGroup, QString(),
                  u"s."_qs + layout.problemColumn + u" is not null"_qs, p);
    if (problems.rows.rowCount() > 0) out.append(std::move(problems));
  }
  for (const ImportCheck& check : layout.checks) {
    RefusedRows refused = refusedBy(db, layout, select, check.group, check.reason, check.condition, p);
    if (refused.rows.rowCount() > 0) out.append(std::move(refused));
  }
  return out;
}

QStringList refusalLines(const QList<RefusedRows>& refused, const QString& rowNumberColumn) {
  QList<std::pair<int, QString>> lines;
  for (const RefusedRows& r : refused) {
    const int numberAt = r.rows.columnIndex(rowNumberColumn);
    const int lastColumn = int(r.rows.columns.size()) - 1;
    for (const QVariantList& row : r.rows.rows) {
      const QString reason = r.reason.isEmpty() ? row.value(lastColumn).toString() : r.reason;
      const int number = row.value(numberAt).toInt();
      lines.append({number, u"第%1行：%2"_qs.arg(number).arg(reason)});
    }
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList out;
  for (const auto& line : lines) out.append(line.second);
  return out;
}

ImportApplication applyStaged(Database& db, const ImportLayout& layout, const QString& operatorName,
                              const QVariantMap& params, const QString& select, const ApplyWrites& writes,
                              const ImportProgress& progress) {
  const QVariantMap p = withOperator(params, operatorName);
  ImportApplication out;
  const QString refusal = writeUnderLock(db, layout.lock, [&]() -> QString {
    out = ImportApplication();
    const QString mine = u"s."_qs + layout.operatorColumn + u"=:操作人"_qs;
    const int pending = int(countRows(db, layout, pendingCondition(layout), p));
    if (pending == 0) {
      out.alreadyApplied = int(countRows(db, layout, mine + u" and s."_qs + layout.appliedColumn + u"<>0"_qs, p));
      out.kind = ImportApplication::Kind::Nothing;
      return out.alreadyApplied > 0 ? u"临时表中的%1条数据已经生成过了，没有需要生成的数据"_qs.arg(out.alreadyApplied)
                                    : u"临时表中没有需要生成的数据，请先从EXCEL导入到临时表"_qs;
    }
    if (progress) progress(0, pending);
    out.refused = checkStaged(db, layout, operatorName, params, select);
    if (!out.refused.isEmpty()) {
      out.kind = ImportApplication::Kind::Refused;
      return u"临时表中有不能生成的数据，没有生成任何数据"_qs;
    }
    if (QString why = writes(db, p); !why.isEmpty()) {
      out.kind = ImportApplication::Kind::Refused;
      return why;
    }
    db.exec(u"update "_qs + layout.table + u" set "_qs + layout.appliedColumn + u"=1 where "_qs +
                layout.operatorColumn + u"=:操作人 and "_qs + layout.appliedColumn + u"=0"_qs,
            p);
    out.kind = ImportApplication::Kind::Applied;
    out.applied = pending;
    if (progress) progress(pending, pending);
    return {};
  });
  out.message = refusal;
  return out;
}

int clearStaged(Database& db, const ImportLayout& layout, const QString& operatorName) {
  int removed = 0;
  writeUnderLock(db, layout.lock, [&]() -> QString {
    removed = db.exec(u"delete from "_qs + layout.table + u" where "_qs + layout.operatorColumn + u"=:操作人"_qs,
                      {{u"操作人"_qs, operatorName}});
    return {};
  });
  return removed;
}

}  // namespace hc
