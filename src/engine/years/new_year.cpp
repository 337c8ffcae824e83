#include "engine/core/session.h"
#include "engine/years/customer_rows_before_year.h"
#include "engine/years/new_year_items.h"
#include "engine/years/prepayment_offset.h"
#include "engine/years/year_change_run.h"
#include "platform/db/iso_date.h"
#include "platform/db/statistics.h"

namespace hc {
namespace {

// The check of newYearPrecondition against the given current year.
QString unsavedYearRefusal(Database& db, const QString& currentYear) {
  if (currentYear.isEmpty()) return {};
  if (!db.scalar(u"select 1 from 客户资料 limit 1"_qs).isValid()) return {};
  if (year_change::yearHasArchive(db, currentYear)) return {};
  return currentYear + u"年度数据未保存，不能创建新年度"_qs;
}

struct RequestDates {
  QString deadline, heatingStart, heatingEnd;
};

// The three dates as stored ISO text, or the refusal naming the first bad one.
QString readDates(const NewYearRequest& r, RequestDates* out) {
  const struct {
    const QString* text;
    QString* stored;
    QString name;
  } dates[] = {{&r.deadline, &out->deadline, u"交费截止日期"_qs},
               {&r.heatingStart, &out->heatingStart, u"供暖开始日期"_qs},
               {&r.heatingEnd, &out->heatingEnd, u"供暖结束日期"_qs}};
  for (const auto& d : dates) {
    const QDate date = QDate::fromString(*d.text, Qt::ISODate);
    if (!date.isValid()) return d.name + u"不是有效的日期"_qs;
    *d.stored = isoDate(date);
  }
  return {};
}

}  // namespace

QString newYearPrecondition(Database& db, const Session& session) {
  return unsavedYearRefusal(db, session.dangqian_niandu);
}

std::optional<int> proposedNewYear(Database& db) {
  const ResultTable labels = db.select(u"select 收费年度 from 收费年度 union select 当前收费年度 from 当前收费年度"_qs);
  std::optional<int> newest;
  for (const QVariantList& row : labels.rows) {
    bool ok = false;
    const int year = row.value(0).toString().trimmed().toInt(&ok);
    if (ok && (!newest || year > *newest)) newest = year;
  }
  if (newest) return *newest + 1;
  return std::nullopt;
}

YearChangeOutcome createChargeYear(Database& db, const NewYearRequest& request, Session& session,
                                   const YearChangeProgress& progress) {
  using Kind = YearChangeOutcome::Kind;
  const QString& year = request.year;
  if (const QString bad = yearLabelRefusal(year); !bad.isEmpty()) return {Kind::Refused, bad};
  RequestDates dates;
  if (const QString bad = readDates(request, &dates); !bad.isEmpty()) return {Kind::Refused, bad};
  const NewYearFees fees = NewYearFees::fromSession(session);

  const year_change::NeededRight right{session.yonghuming, kYearRightsColumn, kNewYearPosition};
  // The kept rows are one year's: deleting the year joins them to the customers as a whole.
  const QStringList moved{u"新年度前客户资料 (年度)"_qs};
  YearChangeOutcome out = year_change::run(db, u"创建失败："_qs, right, moved, [&]() -> QString {
    // The database's current year, not the session's: another workstation may have moved it.
    if (const QString unsaved = unsavedYearRefusal(db, year_change::currentLabelInDatabase(db)); !unsaved.isEmpty())
      return unsaved;
    if (db.scalar(u"select 1 from 收费年度 where 收费年度=:收费年度"_qs, {{u"收费年度"_qs, year}}).isValid())
      return u"该年度已经存在，不能创建为新年度"_qs;

    const QStringList feeNames = newYearFeeNames(fees);
    year_change::Steps steps(progress, 3 + int(feeNames.size()));
    steps.next(u"创建收费年度"_qs);
    db.exec(u"insert into 收费年度 (收费年度,收费截止日期,开始供暖时间,结束供暖时间) "
            "values (:收费年度,:收费截止日期,:开始供暖时间,:结束供暖时间)"_qs,
            {{u"收费年度"_qs, year},
             {u"收费截止日期"_qs, dates.deadline},
             {u"开始供暖时间"_qs, dates.heatingStart},
             {u"结束供暖时间"_qs, dates.heatingEnd}});
    year_change::setCurrentLabel(db, year);

    steps.next(u"计算本年度费用"_qs);
    keepCustomerRowsBeforeYear(db, year);
    prepareCustomerRows(db, fees);
    for (const QString& feeName : feeNames) {
      steps.next(u"生成"_qs + feeName);
      writeItems(db, year, feeName, fees);
    }
    // PostgreSQL plans what comes next (the offsets, and after the commit the
    // late fees and imports of the year) by what it knows of the items, which
    // does not include the year just written: told how many items each year
    // has, it matches the balances to the year's items in one pass instead of
    // looking for a balance beside every item.
    analyseTables(db, {u"欠费明细表 (交费年度)"_qs});
    steps.next(u"冲减预收款"_qs);
    if (request.offsetPrepayments) offsetPrepayments(db, year);
    return {};
  });
  if (out.done()) {
    session.dangqian_niandu = year;
    out.message = u"创建成功"_qs;
  }
  return out;
}

}  // namespace hc
