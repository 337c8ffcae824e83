#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace hc {

class Database;
struct ImportLayout;

// The register of booked workbook rows (导入登记), shared by every import that
// books: a workbook is known by the SHA-256 of its bytes, a row by its place
// in it. Staged rows carry their workbook's digest and name; applying skips
// the rows the register knows and registers the rows it books, in the same
// transaction. Clearing a staging table leaves the register alone.

struct WorkbookIdentity {
  QString digest;    // 64 lower-case hex digits
  QString fileName;  // the file's name without its folder
};

// Reads the file once through a fixed buffer. Throws WorkbookError when it
// cannot be opened or read.
WorkbookIdentity identifyWorkbook(const QString& path);

// A booked row as the register keeps it.
struct RegisteredRow {
  int row = 0;
  QString operatorName;
  QString time;      // yyyy-MM-dd HH:mm:ss
  QString fileName;  // the workbook's name when it was booked
};

// The staging columns that carry the workbook, for stageRows' fixed values.
QVariantMap workbookColumns(const ImportLayout& layout, const WorkbookIdentity& file);

// A scalar SQL expression of the register's `column` (操作人, 导入时间) for the
// staged row `s` of `layout`, NULL when the register does not know the row.
QString registeredBy(const ImportLayout& layout, const QString& column);

// The rows of the workbook `digest` that import `kind` booked, in row order.
QList<RegisteredRow> registeredRows(Database& db, const QString& kind, const QString& digest);

// "第2-4、7行已于2026-12-13 10:15:03由张三导入（银行.xlsx）", one line per operator
// and time, for telling the operator what an earlier run booked.
QStringList registeredRowLines(const QList<RegisteredRow>& rows);

// "，3条数据以前已经导入过，没有重复生成" after an import's own message; empty for none.
QString bookedBeforeNote(int rows);

// Marks the operator's pending rows of `layout` that the register knows as
// applied, so they book nothing; returns how many. The register must be in
// `db` (the staging table's own database).
int markRegisteredRows(Database& db, const ImportLayout& layout, const QString& operatorName);

// Marks the operator's pending rows whose row numbers are in `rows` as
// applied (a staging table in another database than the register).
int markRowsApplied(Database& db, const ImportLayout& layout, const QString& operatorName, const QList<int>& rows);

// Registers the operator's pending rows of `layout` as booked now by him.
// Inside the transaction that books them; a row registered meanwhile by
// another workstation fails the unique index and rolls the booking back.
void registerPendingRows(Database& db, const ImportLayout& layout, const QString& operatorName);

}  // namespace hc
