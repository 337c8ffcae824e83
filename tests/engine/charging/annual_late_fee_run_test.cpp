/*
 * Tests the annual late-fee run with the database year set to 2025. beforePaymentDeadline decides
 * whether a moment lies at least one whole day before a year's 收费截止日期. runAnnualLateFees charges
 * the annual percentage once and reports how many it charged.
 */
#include "engine/charging/annual_late_fee_run.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/money/money.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Converts decimal text to the raw integer that Money stores, so bound values match the stored
// columns.
QVariant raw(const char* text) { return QVariant::fromValue(Money::fromText(QString::fromUtf8(text)).raw()); }

class AnnualLateFeeRunTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(u"2025"_qs);
  }
};

TEST_P(AnnualLateFeeRunTest, TheEarlyNoteHoldsFromAWholeDayBeforeTheDeadline) {
  db().exec(u"insert into 收费年度 (收费年度,收费截止日期) values ('2025','2025-12-31')"_qs);
  struct Case {
    QString year;
    QDateTime now;
    bool early;
  };
  // 12-29 23:00 is more than a whole day before 12-31, but 12-30 12:00 is not. A year missing from
  // 收费年度 gives false.
  const QList<Case> cases{
      {u"2025"_qs, QDateTime(QDate(2025, 12, 29), QTime(23, 0)), true},
      {u"2025"_qs, QDateTime(QDate(2025, 12, 30), QTime(12, 0)), false},  // less than a day: 0 days
      {u"2025"_qs, QDateTime(QDate(2026, 1, 2), QTime(8, 0)), false},
      {u"2030"_qs, QDateTime(QDate(2020, 1, 1), QTime(8, 0)), false},  // no deadline, no note
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(beforePaymentDeadline(db(), c.year, c.now), c.early);
  }
}

TEST_P(AnnualLateFeeRunTest, RunsInItsOwnTransactionAndASecondRunChangesNothing) {
  db().exec(u"insert into 客户资料 (联系地址,热费金额,滞纳金) values ('甲',:h,0)"_qs, {{u"h"_qs, raw("2580")}});
  db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金) values "
            "('甲','2025','供暖年费',:h,:h,0),('甲','2025','开户费',:h,:h,0),('甲','2025','物业费',:h,:h,0)"_qs,
            {{u"h"_qs, raw("2580")}});
  LateFeeSettings s;
  s.zhinajin_gongshi = late_fee_formulas::kAnnualPercent;
  s.zhinajin_baifenbi = Money::fromInteger(3);
  // 3 % of 2580 is 77.4, and the stored fee is 77 on 供暖年费 only. The first run returns 1. The
  // second returns 0 because the fee is already charged.
  EXPECT_EQ(runAnnualLateFees(db(), u"2025"_qs, u"2025"_qs, s), 1);
  EXPECT_EQ(runAnnualLateFees(db(), u"2025"_qs, u"2025"_qs, s), 0);
  EXPECT_EQ(db().select(u"select 费用名称,滞纳金 from 欠费明细表 order by 编号"_qs).rows,
            (QList<QVariantList>{{u"供暖年费"_qs, raw("77")}, {u"开户费"_qs, raw("0")}, {u"物业费"_qs, raw("0")}}));
}

HC_ON_BOTH_ENGINES(AnnualLateFeeRunTest);

}  // namespace
}  // namespace hc
