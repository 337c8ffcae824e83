/*
 * Moves workbook rows through a staging table into the books. Rows are read by column letter,
 * converted, and bulk-inserted under the layout's lock with the applied flag at 0. Applying takes
 * the same lock, re-reads the register and counts pending rows, then runs the preparing
 * statements, the checks and the doubts. Only then does it call the import's writes, register the
 * rows and set the flag to 1. Every statement is restricted to the operator column bound as :操作人,
 * and pending means that operator's rows with the flag still 0.
 */
#include "engine/imports/staged_import.h"

#include <algorithm>
#include <stdexcept>

#include "engine/access/stored_rights.h"
#include "engine/core/current_year_guard.h"
#include "engine/core/schema.h"
#include "engine/imports/import_register.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"
#include "platform/db/statistics.h"
#include "platform/workbook/column_letters.h"
#include "platform/workbook/workbook_reader.h"

namespace hc {
namespace {

// Rows per staging insert (sent as one bound value): few statements, and
// progress now and then.
constexpr int kRowsPerInsert = 2000;

// A negative index means the layout names no real column; this is a layout error, raised before
// the workbook is opened.
int letterIndex(const QString& letters) {
  const int index = columnIndexFromLetters(letters);
  if (index < 0) throw std::invalid_argument("no workbook column: " + letters.toStdString());
  return index;
}

// params is a copy; an existing 操作人 entry is overwritten by the operator's name.
QVariantMap withOperator(QVariantMap params, const QString& operatorName) {
  params.insert(u"操作人"_qs, operatorName);
  return params;
}

// The declared width of each text column of the layout (0: unbounded).
QList<int> textWidths(const ImportLayout& layout) {
  // Without a table definition every width is 0 and nothing is cut; only Text columns get a width.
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
  // Example: width 20 and a 30-character text store the first 20 characters, and the problem
  // quotes the first 10 followed by an ellipsis. Cut text skips convertCell, which keeps Text
  // unchanged anyway.
  if (width > 0 && text.size() > width)
    return {text.left(width), u"%1“%2…”超过%3个字"_qs.arg(column.column, text.left(10)).arg(width)};
  return convertCell(column, text);
}

// The stored values of one workbook row in the staged column order: its
// cells, its row number and, with a problem column, the first problem.
QVariantList storedRow(const ImportLayout& layout, const SheetRow& row, const QList<int>& widths) {
  // Without a problem column widths are passed as 0, so no cell is cut and no problem value is
  // stored.
  const bool withProblem = !layout.problemColumn.isEmpty();
  QVariantList values;
  values.reserve(layout.columns.size() + 2);
  QString problem;
  for (int c = 0; c < layout.columns.size(); ++c) {
    // value(c) gives an empty text for a row shorter than the layout.
    const CellValue v = storedCell(layout.columns[c], row.cells.value(c), withProblem ? widths[c] : 0);
    if (problem.isEmpty()) problem = v.problem;
    values.append(v.value);
  }
  // The row number and then the problem close the row, matching the JsonColumn order built in
  // stageRows.
  values.append(row.sheetRow);
  if (withProblem) values.append(problem.isEmpty() ? QVariant() : QVariant(problem));
  return values;
}

// The rows of one check, or of the problem column.
RefusedRows refusedBy(Database& db, const ImportLayout& layout, const QString& select, const QString& group,
                      const QString& reason, const QString& condition, const QVariantMap& params) {
  // The condition is parenthesised so an `or` inside it cannot escape the pending filter.
  return {group, reason,
          db.select(u"select "_qs + select + u" from "_qs + layout.table + u" s where "_qs + pendingCondition(layout) +
                        u" and ("_qs + condition + u") order by s."_qs + layout.rowNumberColumn,
                    params)};
}

// Counts with the condition as given; callers add the pending or operator filter themselves.
qint64 countRows(Database& db, const ImportLayout& layout, const QString& condition, const QVariantMap& params) {
  return db.scalar(u"select count(*) from "_qs + layout.table + u" s where "_qs + condition, params).toLongLong();
}

}  // namespace

void insertJsonRows(Database& db, const QString& table, const QList<JsonColumn>& columns,
                    const QList<QVariantList>& rows, const QList<ConstantColumn>& constants, const QVariantMap& params,
                    const ImportProgress& progress) {
  const Dialect& dialect = db.dialect();
  QStringList names, selected;
  for (int c = 0; c < columns.size(); ++c) {
    names.append(columns[c].name);
    const QString text = dialect.jsonRowsText(c);
    // Number columns arrive as JSON text and are cast to bigint; the rest stay text.
    selected.append(columns[c].number ? u"cast("_qs + text + u" as bigint)"_qs : text);
  }
  for (const ConstantColumn& c : constants) {
    names.append(c.name);
    selected.append(c.value);
  }
  // The statement is built once and reused for every batch; only the 行 parameter changes.
  const QString sql = u"insert into "_qs + table + u" ("_qs + names.join(u',') + u") select "_qs + selected.join(u',') +
                      u" from "_qs + dialect.jsonRowsFrom(u"行"_qs);
  const int total = int(rows.size());
  // Example: 4500 rows go in as 0–2000, 2000–4000 and 4000–4500, reporting progress 2000, 4000 and
  // 4500 of 4500.
  for (int from = 0; from < total; from += kRowsPerInsert) {
    const int to = std::min(total, from + kRowsPerInsert);
    QVariantMap p = params;
    p.insert(u"行"_qs, Dialect::jsonRowsValue(rows.mid(from, to - from)));
    db.exec(sql, p);
    if (progress) progress(to, total);
  }
}

QList<SheetRow> readSheetRows(const QString& path, const ImportLayout& layout) {
  QList<int> indexes;
  int width = 0;
  for (const StagedColumn& c : layout.columns) {
    indexes.append(letterIndex(c.letters));
    // The reader must return enough cells to reach the highest used column, the key column
    // included.
    width = std::max(width, indexes.last() + 1);
  }
  const int key = letterIndex(layout.keyLetters);
  width = std::max(width, key + 1);
  const QList<QStringList> read = WorkbookReader::readRows(path, key, width);
  QList<SheetRow> rows;
  rows.reserve(read.size());
  for (int i = 0; i < read.size(); ++i) {
    // Row 1 holds headings, so read index 0 is sheet row 2.
    SheetRow row{i + 2, {}};
    row.cells.reserve(indexes.size());
    // value(index) yields an empty text where a read row is shorter.
    for (int index : indexes) row.cells.append(read[i].value(index));
    rows.append(std::move(row));
  }
  return rows;
}

int stageRows(Database& db, const ImportLayout& layout, const QString& operatorName, const QList<SheetRow>& rows,
              const QVariantMap& fixed, const ImportProgress& progress) {
  QList<JsonColumn> columns;
  for (const StagedColumn& c : layout.columns)
    columns.append({c.column, c.kind == CellKind::Money || c.kind == CellKind::PositiveMoney});
  columns.append({layout.rowNumberColumn, true});
  if (!layout.problemColumn.isEmpty()) columns.append({layout.problemColumn, false});
  // Every staged row starts pending (applied 0) and owned by the operator.
  QList<ConstantColumn> constants{{layout.operatorColumn, u":操作人"_qs}, {layout.appliedColumn, u"0"_qs}};
  QVariantMap params{{u"操作人"_qs, operatorName}};
  int f = 0;
  for (auto it = fixed.begin(); it != fixed.end(); ++it, ++f) {
    // Fixed columns bind as :f0, :f1, … in the map's key order.
    constants.append({it.key(), u":f%1"_qs.arg(f)});
    params.insert(u"f%1"_qs.arg(f), it.value());
  }

  const QList<int> widths = textWidths(layout);
  QList<QVariantList> stored;
  stored.reserve(rows.size());
  // Conversion happens before the lock, so the lock covers only the database writes.
  for (const SheetRow& row : rows) stored.append(storedRow(layout, row, widths));
  writeUnderLock(db, layout.lock, [&]() -> QString {
    // Only the operator's applied rows are removed; their pending rows from an earlier staging
    // stay and the new rows join them.
    db.exec(u"delete from "_qs + layout.table + u" where "_qs + layout.operatorColumn + u"=:操作人 and "_qs +
                layout.appliedColumn + u"<>0"_qs,
            {{u"操作人"_qs, operatorName}});
    insertJsonRows(db, layout.table, columns, stored, constants, params, progress);
    // Fresh statistics after a bulk insert let the checks that follow plan well.
    analyseTables(db, {layout.table});
    return {};
  });
  // The count of rows handed in, not one read back from the database.
  return int(rows.size());
}

QString pendingCondition(const ImportLayout& layout) {
  return u"s."_qs + layout.operatorColumn + u"=:操作人 and s."_qs + layout.appliedColumn + u"=0"_qs;
}

// Ordering by the applied flag first puts pending rows (0) before applied ones (1).
ResultTable stagedRows(Database& db, const ImportLayout& layout, const QString& operatorName, const QString& select) {
  return db.select(u"select "_qs + select + u" from "_qs + layout.table + u" s where s."_qs + layout.operatorColumn +
                       u"=:操作人 order by s."_qs + layout.appliedColumn + u",s."_qs + layout.rowNumberColumn,
                   {{u"操作人"_qs, operatorName}});
}

QList<RefusedRows> checkStaged(Database& db, const ImportLayout& layout, const QString& operatorName,
                               const QVariantMap& params, const QString& select) {
  const QVariantMap p = withOperator(params, operatorName);
  for (const QString& statement : layout.prepare) db.exec(statement, p);
  // What the preparing statements worked out (how few rows lack an item) decides the checks' plans.
  if (!layout.prepare.isEmpty()) analyseTables(db, {layout.table});
  QList<RefusedRows> out;
  // The problem check comes first, with an empty reason; its select ends with the problem column,
  // where refusalLines and refusalsWithReason read each row's own text.
  if (!layout.problemColumn.isEmpty()) {
    // The reason differs per row: it is the stored problem text.
    RefusedRows problems =
        refusedBy(db, layout, select + u",s."_qs + layout.problemColumn, layout.problemGroup, QString(),
                  u"s."_qs + layout.problemColumn + u" is not null"_qs, p);
    if (problems.rows.rowCount() > 0) out.append(std::move(problems));
  }
  for (const ImportCheck& check : layout.checks) {
    RefusedRows refused = refusedBy(db, layout, select, check.group, check.reason, check.condition, p);
    // Checks that refused nothing are left out, so an empty list means every check passed.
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
      // An empty reason marks the problem check, whose reason is the row's last column.
      const QString reason = r.reason.isEmpty() ? row.value(lastColumn).toString() : r.reason;
      const int number = row.value(numberAt).toInt();
      lines.append({number, u"第%1行：%2"_qs.arg(number).arg(reason)});
    }
  }
  // stable_sort keeps the check order among lines of the same row.
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList out;
  for (const auto& line : lines) out.append(line.second);
  return out;
}

ImportApplication applyStaged(Database& db, const ImportLayout& layout, const QString& operatorName,
                              const QVariantMap& params, const QString& select, const ApplyWrites& writes,
                              const ImportProgress& progress, const std::optional<QString>& sessionYear,
                              const ImportDoubts& doubts) {
  const QVariantMap p = withOperator(params, operatorName);
  ImportApplication out;
  // A non-empty text returned from the lambda is the refusal and becomes out.message.
  const QString refusal = writeUnderLock(db, layout.lock, [&]() -> QString {
    // out starts fresh each time the lambda runs.
    out = ImportApplication();
    if (layout.rightColumn > 0) {
      // The right is read inside the transaction, so a right withdrawn after log-in is still seen.
      if (auto noRight = storedRightRefusal(db, operatorName, layout.rightColumn, layout.rightPosition)) {
        out.kind = ImportApplication::Kind::Refused;
        return *noRight;
      }
    }
    if (sessionYear) {
      if (auto changed = changedYearRefusal(db, *sessionYear)) {
        out.kind = ImportApplication::Kind::Refused;
        return *changed;
      }
    }
    const QString mine = u"s."_qs + layout.operatorColumn + u"=:操作人"_qs;
    // Read again under the lock: another workstation may have booked the same workbook since it was staged.
    out.bookedBefore = markRegisteredRows(db, layout, operatorName);
    const int pending = int(countRows(db, layout, pendingCondition(layout), p));
    if (pending == 0) {
      out.alreadyApplied = int(countRows(db, layout, mine + u" and s."_qs + layout.appliedColumn + u"<>0"_qs, p));
      out.kind = ImportApplication::Kind::Nothing;
      // Rows just found in the register stay marked: they are booked.
      if (out.bookedBefore > 0) {
        out.message = u"这些数据以前已经导入过，没有需要生成的数据"_qs;
        return {};
      }
      return out.alreadyApplied > 0 ? u"临时表中的%1条数据已经生成过了，没有需要生成的数据"_qs.arg(out.alreadyApplied)
                                    : u"临时表中没有需要生成的数据，请先从EXCEL导入到临时表"_qs;
    }
    if (progress) progress(0, pending);
    out.refused = checkStaged(db, layout, operatorName, params, select);
    if (!out.refused.isEmpty()) {
      out.kind = ImportApplication::Kind::Refused;
      return u"临时表中有不能生成的数据，没有生成任何数据"_qs;
    }
    bool unconfirmed = false;
    // Every doubt with rows is listed, confirmed or not. Example: doubts A and B both have rows
    // and only A is confirmed, so both are listed and the result is Doubtful.
    for (const ImportCheck& doubt : doubts.checks) {
      RefusedRows rows = refusedBy(db, layout, select, doubt.group, doubt.reason, doubt.condition, p);
      if (rows.rows.rowCount() == 0) continue;
      unconfirmed = unconfirmed || !doubts.confirmed.contains(doubt.group);
      out.doubtful.append(std::move(rows));
    }
    if (unconfirmed) {
      out.kind = ImportApplication::Kind::Doubtful;
      return u"以下数据需要确认，没有生成任何数据"_qs;
    }
    if (QString why = writes(db, p); !why.isEmpty()) {
      out.kind = ImportApplication::Kind::Refused;
      return why;
    }
    // Runs while the rows still have the flag at 0, before the update below marks them applied.
    registerPendingRows(db, layout, operatorName);
    db.exec(u"update "_qs + layout.table + u" set "_qs + layout.appliedColumn + u"=1 where "_qs +
                layout.operatorColumn + u"=:操作人 and "_qs + layout.appliedColumn + u"=0"_qs,
            p);
    out.kind = ImportApplication::Kind::Applied;
    // pending was counted before the writes, so it is the number of rows booked.
    out.applied = pending;
    if (progress) progress(pending, pending);
    return {};
  });
  // Only a refusal text overwrites message, so the register message of the Nothing case survives.
  if (!refusal.isEmpty()) out.message = refusal;
  // Statistics are refreshed outside the lock, and only after a booking.
  if (out.kind == ImportApplication::Kind::Applied) refreshStatistics(db, layout.bookedTables);
  return out;
}

int clearStaged(Database& db, const ImportLayout& layout, const QString& operatorName) {
  int removed = 0;
  writeUnderLock(db, layout.lock, [&]() -> QString {
    // The count returned by exec is passed back as the number removed.
    removed = db.exec(u"delete from "_qs + layout.table + u" where "_qs + layout.operatorColumn + u"=:操作人"_qs,
                      {{u"操作人"_qs, operatorName}});
    return {};
  });
  return removed;
}

}  // namespace hc
