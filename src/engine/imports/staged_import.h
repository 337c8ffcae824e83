#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "platform/db/advisory_lock.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;

// The skeleton every spreadsheet import shares: read the workbook, stage its
// rows under the operator's name, check the staged rows set-based, apply them
// in one locked transaction that marks them applied, clear them. An import
// only describes itself (an ImportLayout) and writes its own apply statements;
// everything else is here, so all imports read, stage, refuse and apply alike.
//
// The staging table of an import holds one row per workbook row with:
// - the operator column (操作人): every statement here is restricted to it, so
//   several operators stage and apply at once without seeing each other's rows;
// - the row-number column (excel编号): the workbook row the row came from;
// - the applied flag (已生成, SMALLINT 0/1): set in the applying transaction,
//   so applying twice books nothing twice;
// - optionally a problem column (读取错误): why a cell could not be read as its
//   kind; such a row is staged anyway and refused by the checks with that text.

// How a cell is stored.
enum class CellKind {
  Text,           // the trimmed text
  Money,          // Money::parse, any sign; empty is 0
  PositiveMoney,  // Money::parse and above 0; empty is a problem
  Date,           // an ISO date from a date cell or "2024-11-02", "2024/11/2", "2024年11月2日", "2024.11.2"
};

struct StagedColumn {
  QString letters;  // the workbook column, "A"
  QString column;   // the staging-table column it goes to
  CellKind kind = CellKind::Text;
};

// A check over the operator's pending rows: `condition` is an SQL condition on
// the staged row aliased `s` (it may name the parameters given to the check
// and apply functions, and :操作人). Rows that meet it are refused with
// `reason`. `group` lets a window list refusals in separate panels.
struct ImportCheck {
  QString group;
  QString reason;
  QString condition;
};

struct ImportLayout {
  QString table;               // 收费临时表
  QString keyLetters;          // reading stops at the first row whose key cell is empty
  QList<StagedColumn> columns;
  QString operatorColumn = QStringLiteral("操作人");
  QString rowNumberColumn = QStringLiteral("excel编号");
  QString appliedColumn = QStringLiteral("已生成");
  QString problemColumn;       // empty: the import refuses bad cells itself before staging
  QString problemGroup;        // the check group of rows with a problem
  // Statements over the operator's pending rows run before the checks, in the
  // checking transaction: what the checks and the writes share (the item a
  // row pays) is worked out once into columns of the staged rows. They may
  // name the check parameters and :操作人.
  QStringList prepare;
  QList<ImportCheck> checks;   // run in this order
  LockKey lock = LockKey::Payment;  // staging, applying and clearing run under it
  QStringList bookedTables;         // the tables an apply writes, analysed after it
  // An import that books payments or items names itself here: applying skips
  // the rows the register (导入登记) knows by workbook digest and row, and
  // registers the rows it books. Empty: no register.
  QString registerKind;
  QString digestColumn = QStringLiteral("文件摘要");
  QString fileNameColumn = QStringLiteral("文件名称");
  // The right applying needs (column, position of 登陆's right strings), read
  // from 登陆 inside the applying transaction; 0 = none.
  int rightColumn = 0;
  int rightPosition = 0;
};

// Rows that may well be wrong but are not refused outright (an invoice number
// already in the ledger, a date long past): listed before anything is booked,
// and booked only when the operator confirmed their group.
struct ImportDoubts {
  QList<ImportCheck> checks;  // `group` names what the operator confirms
  QStringList confirmed;      // the groups confirmed
};

// One workbook row as read: its sheet row (2 for the first data row) and the
// trimmed texts of the layout's columns in layout order.
struct SheetRow {
  int sheetRow = 0;
  QStringList cells;
};

// Reads the workbook by the import convention (row 1 headings, rows from 2 up
// to the first empty key cell). Throws WorkbookError when the file cannot be read.
QList<SheetRow> readSheetRows(const QString& path, const ImportLayout& layout);

// A cell converted to its kind: the value to store (NULL when it cannot be
// read) and, when it cannot, why, naming the column and the text.
struct CellValue {
  QVariant value;
  QString problem;
};
CellValue convertCell(const StagedColumn& column, const QString& text);

// The ISO date of a workbook date text, or an empty string when it names none.
QString sheetDate(const QString& text);

// Row counts while staging or applying; called now and then, never per row.
using ImportProgress = std::function<void(int done, int total)>;

// A column of insertJsonRows filled from the rows' values.
struct JsonColumn {
  QString name;
  bool number = false;  // a whole number (ten-thousandths, a row number, a flag): cast on the way in
};

// A column of insertJsonRows with one SQL value for every row (a literal or a named parameter).
struct ConstantColumn {
  QString name;
  QString value;
};

// Inserts `rows` (values in the order of `columns`; an invalid or null value
// is NULL) into `table` in a few statements of some thousand rows, the values
// of each travelling as one bound value. `params` binds the constants'
// parameters. Throws DbError; the caller's transaction keeps it whole.
void insertJsonRows(Database& db, const QString& table, const QList<JsonColumn>& columns,
                    const QList<QVariantList>& rows, const QList<ConstantColumn>& constants = {},
                    const QVariantMap& params = {}, const ImportProgress& progress = {});

// Stages the rows in one transaction under the layout's lock, replacing none
// of the operator's or anybody else's rows. `fixed` gives further columns
// the same value on every row (减免年度). With a problem column, cells are
// converted by convertCell, a text longer than its column is cut to fit, and
// the first problem of a row is stored with it;
// without one, every cell must convert (the caller checked them). Returns the
// number of rows staged. The operator's rows of an earlier, finished run
// (applied) are removed first, so staging tables do not fill up. Throws
// DbError, nothing staged, when the database fails.
int stageRows(Database& db, const ImportLayout& layout, const QString& operatorName, const QList<SheetRow>& rows,
              const QVariantMap& fixed = {}, const ImportProgress& progress = {});

// The operator's staged rows, pending first, in workbook order; `select` is
// the column list (aliased `s`).
ResultTable stagedRows(Database& db, const ImportLayout& layout, const QString& operatorName, const QString& select);

// The rows one check refused.
struct RefusedRows {
  QString group;
  QString reason;
  ResultTable rows;  // the `select` columns of stagedRows, workbook order
};

// Runs the layout's preparing statements, then the problem check and every
// check of the layout over the operator's pending rows; only checks that
// refused a row are returned. `params` are bound in each condition, :操作人
// included.
QList<RefusedRows> checkStaged(Database& db, const ImportLayout& layout, const QString& operatorName,
                               const QVariantMap& params, const QString& select);

// One line per refused row and reason, in workbook order: "第5行：联系地址不存在".
QStringList refusalLines(const QList<RefusedRows>& refused, const QString& rowNumberColumn);

struct ImportApplication {
  enum class Kind {
    Applied,   // committed; `applied` rows
    Nothing,   // no pending rows; `alreadyApplied` says how many were applied before
    Refused,   // a check or the import refused; `refused` or `message` says why; nothing written
    Doubtful,  // rows of a doubt not confirmed (`doubtful`); nothing written
  };
  Kind kind = Kind::Nothing;
  QString message;
  QList<RefusedRows> refused;
  QList<RefusedRows> doubtful;  // every doubt's rows, confirmed or not, once no check refused
  int applied = 0;
  int alreadyApplied = 0;
  int bookedBefore = 0;  // rows the register knew, skipped
};

// The import's own writes, set-based over the pending rows (`s.<operator> =
// :操作人 and s.<applied> = 0`, see pendingCondition). Returns a refusal to
// roll back, empty to go on.
using ApplyWrites = std::function<QString(Database& db, const QVariantMap& params)>;

// The condition that selects the operator's pending rows of the layout, as `s`.
QString pendingCondition(const ImportLayout& layout);

// Applies the operator's pending rows in one transaction under the layout's
// lock: the checks run first (any refusal: nothing written), then `writes`,
// then the rows are marked applied. Without pending rows nothing is written
// and the already-applied count is returned. An import that books into the
// year its session read at log-in names it as `sessionYear`: when another
// workstation has changed the current year since, it is refused with
// kYearChangedMessage before anything else. With a register, rows it knows
// are marked applied first and book nothing (`bookedBefore`), and the booked
// rows are registered. After the checks, the doubts list their rows; a doubt
// with rows that was not confirmed refuses the whole (Doubtful). Throws
// DbError, everything rolled back and the rows left pending, when the
// database fails.
ImportApplication applyStaged(Database& db, const ImportLayout& layout, const QString& operatorName,
                              const QVariantMap& params, const QString& select, const ApplyWrites& writes,
                              const ImportProgress& progress = {},
                              const std::optional<QString>& sessionYear = std::nullopt,
                              const ImportDoubts& doubts = {});

// Removes the operator's staged rows, applied or not; returns how many.
int clearStaged(Database& db, const ImportLayout& layout, const QString& operatorName);

}  // namespace hc
