#pragma once

#include <QString>

#include "engine/imports/import_register.h"
#include "engine/imports/staged_import.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;
struct Session;

// 欠费信息导入: fee items the system did not generate itself (arrears taken
// over from an earlier system, property fees, other charges of any year), read
// from a workbook into 欠费临时表 under the operator's name and added to
// 欠费明细表 beside whatever items the customers already have.
//
// The workbook: A 客户姓名, B 欠费金额, C 欠费年度 ("2014年" is 2014), D 客户地区,
// E 欠费备注, F 费用名称, G 操作员, H 联系地址 (the key), I 小区名称, J 大楼名称,
// K 客户类型, L 收费标准, M 面积.

// Adding fee items to many customers at once is guarded by the batch right
// 成批生成物业费 (right1 position 14), the closest there is to this import.
constexpr int kArrearsImportRightColumn = 1;
constexpr int kArrearsImportRightPosition = 14;

const ImportLayout& arrearsImportLayout();

struct ArrearsStaging {
  QString refusal;  // nothing staged when set
  int staged = 0;
  QList<RegisteredRow> bookedBefore;  // rows of this workbook booked before: staged as applied
};

// Stages the workbook's rows with the workbook's digest (rows the register
// knows staged as applied): amounts converted, every "年" removed from the
// year; a row whose amount is no number above 0 or whose year is not four
// digits is staged with why and refused when applying. Refused while the
// operator still has rows waiting (their row numbers would mix). Throws
// WorkbookError when the file cannot be read, DbError (nothing staged) when the
// database fails.
ArrearsStaging stageArrearsWorkbook(Database& db, const QString& path, const QString& operatorName,
                                    const ImportProgress& progress = {});

// The grid of the window: excel编号, 客户姓名, 欠费金额, 欠费年度, 客户地区,
// 欠费备注, 费用名称, 操作员, 联系地址, 大楼名称, 客户类型, 操作人, 小区名称,
// 收费标准, 面积, 已生成, 导入人, 导入时间; waiting rows first, in workbook order.
ResultTable stagedArrears(Database& db, const QString& operatorName);

struct ArrearsImportOutcome {
  enum class Kind {
    Applied,  // committed; `applied` items written, `alreadyApplied` rows skipped as booked before
    Nothing,  // nothing waiting; `message` says so (and how many were applied before)
    Refused,  // rows refused (the two tables) or `message` says why; nothing written
    Failed,   // the database failed; everything rolled back, the rows still wait
  };
  Kind kind = Kind::Refused;
  QString message;
  // The refused rows with the grid's columns but 已生成; `otherErrors` adds 错误原因.
  ResultTable addressErrors;  // the address is no current customer
  ResultTable otherErrors;    // unreadable amount or year, empty fee name, an amount of 0.00
  int applied = 0;
  int alreadyApplied = 0;
  int bookedBefore = 0;  // rows the register knew when applying, skipped
};

// 开始从临时表生成正式收费记录. Refused without the batch right. Every waiting
// row is checked first and nothing is written while any is refused. Then, in one
// transaction under the payment lock and set-based: a waiting row the register
// knows (the same workbook booked before, by anyone) is marked applied and
// books nothing; every other row becomes a fee item of its year owing its amount
// rounded to two decimals; the customers of an item of the current year owe
// (是否欠费 "是", and 是否欠开户费 "是" for an opening fee), as do the archived
// rows of an item's earlier year; a property fee of the current year sets the
// customer's 物业费单价 and 物业费总额 (the last row of a customer wins); the
// rows are marked applied and registered.
ArrearsImportOutcome applyStagedArrears(Database& db, const Session& session, const ImportProgress& progress = {});

// 清空临时表: the operator's rows, applied or not.
int clearStagedArrears(Database& db, const QString& operatorName);

}  // namespace hc
