/*
 * Books the operator's waiting 欠费临时表 rows as fee items once the batch right is held. applyStaged
 * runs the layout's checks and then the callback. The callback inserts the items, flags owing
 * customers and sets property fees, in that order. Each of its statements selects the rows still
 * at 已生成=0, so all of them must run before those rows are marked applied. The ImportApplication
 * result is mapped onto ArrearsImportOutcome, and a DbError becomes Failed with the database's
 * message.
 */
#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "engine/imports/arrears_import.h"
#include "engine/imports/refusal_table.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

using Kind = ArrearsImportOutcome::Kind;

// The staged columns listed for refused rows, without 已生成.
const QString kListed =
    u"s.excel编号,s.客户姓名,s.欠费金额,s.欠费年度,s.客户地区,s.欠费备注,s.费用名称,s.操作员,s.联系地址,"
    "s.大楼名称,s.客户类型,s.操作人,s.小区名称,s.收费标准,s.面积"_qs;

// The addresses of the operator's waiting rows; flagOwing narrows it by year and fee name.
const QString kWaiting = u"select s.联系地址 from 欠费临时表 s where s.操作人=:操作人 and s.已生成=0"_qs;

void insertItems(Database& db, const QVariantMap& p) {
  // The same rounded expression fills both 欠费金额 and 费用金额, so a new item owes its full fee. Late
  // fees, reductions and discounts start at 0, and rows are inserted in workbook order.
  const QString owed = db.dialect().roundMoney(u"s.欠费金额"_qs, 2);
  db.exec(u"insert into 欠费明细表 (联系地址,客户姓名,欠费金额,客户地区,交费年度,费用名称,费用金额,供热面积,供热标准,"
          "滞纳金,上次收取滞纳金,客户类型,小区名称,减免金额,优惠金额,优惠比例) "
          "select s.联系地址,s.客户姓名,"_qs +
              owed + u",s.客户地区,s.欠费年度,s.费用名称,"_qs + owed +
              u",s.面积,s.收费标准,0,0,s.客户类型,s.小区名称,0,0,0 "
              "from 欠费临时表 s where s.操作人=:操作人 and s.已生成=0 order by s.excel编号"_qs,
          p);
}

// The customer owes in the year of each new item: the current row for the
// current year, the archived row of that year otherwise; an opening fee sets
// the opening-fee flag as well.
void flagOwing(Database& db, const QVariantMap& p) {
  // :交费年度 is bound to the session's current year, so only rows of that year touch 客户资料.
  const QString current = kWaiting + u" and s.欠费年度=:交费年度"_qs;
  db.exec(u"update 客户资料 set 是否欠费=:是 where 联系地址 in ("_qs + current + u")"_qs, p);
  db.exec(u"update 客户资料 set 是否欠开户费=:是 where 联系地址 in ("_qs + current + u" and s.费用名称=:开户费)"_qs, p);
  // Matches on the (address, year) pair, so each row flags the archived row of its own year only.
  const QString archived = u"select s.联系地址,s.欠费年度 from 欠费临时表 s where s.操作人=:操作人 and s.已生成=0"_qs;
  db.exec(u"update 历史客户资料 set 是否欠费=:是 where (联系地址,年度) in ("_qs + archived + u")"_qs, p);
  db.exec(u"update 历史客户资料 set 是否欠开户费=:是 where (联系地址,年度) in ("_qs + archived + u" and s.费用名称=:开户费)"_qs,
          p);
}

// A property fee of the current year is the customer's unit price and total;
// of two rows for one customer the later one wins, as one after the other would.
void setPropertyFees(Database& db, const QVariantMap& p) {
  // row_number counts down from the highest excel编号, so 序=1 is the customer's last workbook row.
  // With rows 5 and 9 for one address, row 9's standard and amount are kept.
  db.exec(u"update 客户资料 as c set 物业费单价=t.收费标准, 物业费总额=t.欠费金额 from (select s.联系地址, s.收费标准, "_qs +
              db.dialect().roundMoney(u"s.欠费金额"_qs, 2) +
              u" as 欠费金额, row_number() over (partition by s.联系地址 order by s.excel编号 desc) as 序 "
              "from 欠费临时表 s where s.操作人=:操作人 and s.已生成=0 and s.费用名称=:物业费 and s.欠费年度=:交费年度) as t "
              "where c.联系地址=t.联系地址 and t.序=1"_qs,
          p);
}

}  // namespace

ArrearsImportOutcome applyStagedArrears(Database& db, const Session& s, const ImportProgress& progress) {
  ArrearsImportOutcome out;
  // Nothing is read or staged without the right, and the outcome keeps its default kind Refused.
  if (!storedRightGranted(db, s.yonghuming, kArrearsImportRightColumn, kArrearsImportRightPosition)) {
    out.message = u"您没有成批生成费用的权限，不能导入欠费信息"_qs;
    return out;
  }
  // 是 is bound as a parameter, like the two fee names, rather than written into the SQL.
  const QVariantMap params{{u"交费年度"_qs, s.dangqian_niandu},
                           {u"是"_qs, u"是"_qs},
                           {u"开户费"_qs, fee_names::kOpening},
                           {u"物业费"_qs, fee_names::kProperty}};
  try {
    const ImportApplication done = applyStaged(
        db, arrearsImportLayout(), s.yonghuming, params, kListed,
        [](Database& d, const QVariantMap& p) {
          insertItems(d, p);
          flagOwing(d, p);
          setPropertyFees(d, p);
          // The callback never returns refusal text of its own; every refusal comes from the
          // layout's checks.
          return QString();
        },
        progress, s.dangqian_niandu);
    // applyStaged's message is kept unless a case below replaces it.
    out.message = done.message;
    out.alreadyApplied = done.alreadyApplied;
    out.bookedBefore = done.bookedBefore;
    switch (done.kind) {
      case ImportApplication::Kind::Applied:
        out.kind = Kind::Applied;
        out.applied = done.applied;
        out.message = u"导入完毕，生成%1条欠费记录"_qs.arg(out.applied) + bookedBeforeNote(done.bookedBefore);
        break;
      case ImportApplication::Kind::Nothing: out.kind = Kind::Nothing; break;
      // The kind stays at its default Refused, with applyStaged's message.
      case ImportApplication::Kind::Doubtful: break;  // the import has no doubts
      case ImportApplication::Kind::Refused:
        out.kind = Kind::Refused;
        // Address refusals go in their own table, and their message takes precedence when both
        // tables have rows.
        out.addressErrors = refusedInGroup(done.refused, u"地址"_qs);
        out.otherErrors = refusalsWithReason(done.refused, {u"地址"_qs}, arrearsImportLayout().rowNumberColumn);
        if (out.addressErrors.rowCount() > 0)
          out.message = u"以下数据的联系地址不存在"_qs;
        else if (out.otherErrors.rowCount() > 0)
          out.message = u"以下数据不能生成欠费记录，没有生成任何数据"_qs;
        break;
    }
  } catch (const DbError& e) {
    out.kind = Kind::Failed;
    // The database's own message is appended for the operator.
    out.message = u"导入失败，请重新导入："_qs + e.message();
  }
  return out;
}

}  // namespace hc
