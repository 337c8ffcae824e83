#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/db/result_table.h"

namespace hc {

class Database;
struct Session;

// The once-a-season moves between charge years: archive the current year's
// customers, open the next year with every household's fee items, delete a
// new year nothing was paid in. Each runs set-based in one transaction under
// the customer-rows and payment locks; the session's current year changes only
// after the commit, so a failure leaves the database and the session as before.

// Told before each step of a long year change: step counts from 0 to steps-1.
using YearChangeProgress = std::function<void(int step, int steps, const QString& what)>;

struct YearChangeOutcome {
  enum class Kind {
    Done,     // committed; `message` is the success text to show
    Refused,  // nothing written; `message` says why
    Failed,   // the database failed, everything rolled back; `message` names the error
  };
  Kind kind = Kind::Refused;
  QString message;

  bool done() const { return kind == Kind::Done; }
};

// Why `label` cannot name a charge year (empty, not a four-digit year), or empty.
QString yearLabelRefusal(const QString& label);

// The rights of 基础数据 (right1) the year changes need.
constexpr int kYearRightsColumn = 1;
constexpr int kArchiveYearPosition = 4;  // 保存旧收费年度
constexpr int kNewYearPosition = 5;      // 创建新收费年度
constexpr int kDeleteYearPosition = 12;  // 删除新年度

// 保存旧收费年度: copies every current customer into 历史客户资料 under `label`,
// makes sure a 收费年度 row for it exists, clears the current year and the
// new-account marks. Refused when the label is not a year or already has
// archive rows. On success session.dangqian_niandu becomes empty and the
// message is label + "年度数据已经保存完毕!!"; on failure "旧年度保存失败" + error.
YearChangeOutcome archiveCurrentYear(Database& db, const QString& label, Session& session,
                                     const YearChangeProgress& progress = {});

// What the clerk sets for a new charge year (dates as ISO text "yyyy-mm-dd").
struct NewYearRequest {
  QString year;
  QString deadline;      // 收费截止日期
  QString heatingStart;  // 开始供暖时间
  QString heatingEnd;    // 结束供暖时间
  bool offsetPrepayments = false;  // 冲减预收款
};

// The check made before the confirmation: current year + "年度数据未保存，不能创建新年度"
// when a current year is set, customers exist and none is archived under it; else empty.
QString newYearPrecondition(Database& db, const Session& session);

// The year the new-year box proposes: the one after the newest charge year
// (current or archived) when the labels are years; nullopt when there is none.
std::optional<int> proposedNewYear(Database& db);

// 创建新收费年度: the 收费年度 row, the current-year label, the yearly money of
// every customer reset, the fee items of each kind by the fee settings of the
// session (heating fee, opening fee, stop fee, network-occupation fee; items of
// amount 0 are not written), the owing flags, and the prepayment offset when
// asked (recorded in 预收冲减记录). Refused when the label is not a year, a
// date is not a date, the year exists already, or the precondition fails
// (checked again under the lock against the database's current year). On success session.dangqian_niandu becomes the year and
// the message is "创建成功"; on failure "创建失败" + error.
YearChangeOutcome createChargeYear(Database& db, const NewYearRequest& request, Session& session,
                                   const YearChangeProgress& progress = {});

// The check made before 删除新收费年度 is offered: refused without a current year,
// or with current year + "已经收费，不能删除" when it has payments; else empty.
QString yearDeletePrecondition(Database& db, const Session& session);

// 删除新收费年度: deletes the fee items and the 收费年度 row of `label` and clears
// the current-year label, in one transaction, and gives the prepaid balances
// back what the year's offset took. Only the current year can be deleted, and
// only while nothing is paid in it (both checked again under the lock). Every
// customer row the creation changed gets back the columns it had before
// (customer_rows_before_year.h); rows added since stay as they are.
// On success session.dangqian_niandu becomes empty and the message is "删除完毕".
YearChangeOutcome deleteChargeYear(Database& db, const QString& label, Session& session);

// The addresses archived with status 停供 in both of the two years (one column 联系地址).
ResultTable stoppedInBothYears(Database& db, const QString& year1, const QString& year2);

}  // namespace hc
