#include "engine/core/schema.h"
#include "engine/core/session.h"
#include "engine/years/customer_rows_before_year.h"
#include "engine/years/year_change_run.h"

namespace hc {
namespace {

// The customer columns the archive keeps: every column the two tables share
// but the year's opening-fee reduction and the property fee collected.
QString archivedColumns() {
  static const QString joined = [] {
    const TableDef* archive = findTable(u"历史客户资料"_qs);
    const TableDef* current = findTable(u"客户资料"_qs);
    QStringList names;
    for (const ColumnDef& c : archive->columns)
      if (current->column(c.name) && c.name != u"开户减免" && c.name != u"物业费已收") names.append(c.name);
    return names.join(u',');
  }();
  return joined;
}

}  // namespace

YearChangeOutcome archiveCurrentYear(Database& db, const QString& label, Session& session,
                                     const YearChangeProgress& progress) {
  if (const QString bad = yearLabelRefusal(label); !bad.isEmpty()) return {YearChangeOutcome::Kind::Refused, bad};
  const QVariantMap year{{u"年度"_qs, label}};
  const year_change::NeededRight right{session.yonghuming, kYearRightsColumn, kArchiveYearPosition};
  const QStringList moved{u"历史客户资料 (年度)"_qs};
  YearChangeOutcome out = year_change::run(db, u"旧年度保存失败："_qs, right, moved, [&]() -> QString {
    year_change::Steps steps(progress, 3);
    // A second save under one label would store every customer twice for that year.
    if (year_change::yearHasArchive(db, label)) return u"%1年度的数据已经保存过，不能重复保存"_qs.arg(label);

    steps.next(u"登记收费年度"_qs);
    db.exec(u"insert into 收费年度 (收费年度) select :年度 where not exists "
            "(select 1 from 收费年度 where 收费年度=:年度)"_qs,
            year);

    steps.next(u"保存客户资料"_qs);
    const QString columns = archivedColumns();
    // In address order (read along the address index): the archive's address
    // index then takes its entries leaf by leaf instead of at random.
    db.exec(u"insert into 历史客户资料 (%1,年度) select %1,:年度 from 客户资料 order by 联系地址"_qs.arg(columns), year);

    steps.next(u"清除当前年度"_qs);
    year_change::setCurrentLabel(db, QString());
    forgetCustomerRowsBeforeYears(db);
    // Only the rows that change: after the first year, the accounts opened since the last archive.
    db.exec(u"update 客户资料 set 新开户=null,开户费=0,开户日期=null "
            "where 新开户 is not null or 开户费 is null or 开户费<>0 or 开户日期 is not null"_qs);
    return {};
  });
  if (out.done()) {
    session.dangqian_niandu.clear();
    out.message = label + u"年度数据已经保存完毕!!"_qs;
  }
  return out;
}

}  // namespace hc
