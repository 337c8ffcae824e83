/*
 * Deletes the current charge year by undoing its creation: the offsets go back to the prepaid
 * balances, the year's items and its 收费年度 row are removed, the current label is cleared and the
 * customer rows return to what was kept. yearDeletePrecondition checks only the session, for
 * offering the action; deleteChargeYear repeats the checks inside the locked transaction of
 * year_change::run.
 */
#include "engine/core/session.h"
#include "engine/years/customer_rows_before_year.h"
#include "engine/years/prepayment_offset.h"
#include "engine/years/year_change_run.h"

namespace hc {
namespace {

QString paidRefusal(const QString& year) { return year + u"已经收费，不能删除"_qs; }

}  // namespace

QString yearDeletePrecondition(Database& db, const Session& session) {
  if (session.dangqian_niandu.isEmpty()) return u"没有当前收费年度，不能删除"_qs;
  if (year_change::yearHasPayments(db, session.dangqian_niandu)) return paidRefusal(session.dangqian_niandu);
  return {};
}

YearChangeOutcome deleteChargeYear(Database& db, const QString& label, Session& session) {
  using Kind = YearChangeOutcome::Kind;
  const QString notCurrent = label + u"不是当前收费年度，只能删除当前收费年度"_qs;
  // An empty label is refused outright, since it would otherwise equal an empty session year.
  if (label.isEmpty() || label != session.dangqian_niandu) return {Kind::Refused, notCurrent};

  const year_change::NeededRight right{session.yonghuming, kYearRightsColumn, kDeleteYearPosition};
  const QStringList moved{u"欠费明细表 (交费年度)"_qs};
  YearChangeOutcome out = year_change::run(db, u"删除失败："_qs, right, moved, [&]() -> QString {
    // Checked again under the locks: another workstation may have moved the year or charged in it.
    if (year_change::currentLabelInDatabase(db) != label) return notCurrent;
    if (year_change::yearHasPayments(db, label)) return paidRefusal(label);
    const QVariantMap year{{u"交费年度"_qs, label}};
    // Everything below is one transaction, so a failure in any step rolls back all of them.
    restorePrepayments(db, label);
    db.exec(u"delete from 欠费明细表 where 交费年度=:交费年度"_qs, year);
    db.exec(u"delete from 收费年度 where 收费年度=:交费年度"_qs, year);
    year_change::setCurrentLabel(db, QString());
    // The customers as they were before the year was created.
    restoreCustomerRowsBeforeYear(db, label);
    return {};
  });
  // The session forgets its year only after the commit.
  if (out.done()) {
    session.dangqian_niandu.clear();
    out.message = u"删除完毕"_qs;
  }
  return out;
}

}  // namespace hc
