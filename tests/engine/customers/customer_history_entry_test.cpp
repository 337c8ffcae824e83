/*
 * Tests saving customers into past charge years through historicSaveRefusal and
 * saveHistoricCustomer. A request names one main year plus a comma list of other years. The checks
 * run in a fixed order and a refused request writes nothing. A passed request writes a 历史客户资料 row
 * and fee items for each year it covers, and an edit under the paid lock keeps the items of that
 * year.
 */
#include "engine/customers/customer_history_entry.h"

#include "customer_entry_fixture.h"

namespace hc {
namespace {

const QString kA = u"幸福小区1号楼101"_qs;

class HistoricEntryTest : public test::CustomerEntryTest {
 protected:
  HistoricSaveRequest addRequest(const QString& year, const QString& others = {}) {
    HistoricSaveRequest r;
    r.record = record(kA);
    r.record.year = year;
    r.otherYears = others;
    return r;
  }
  // %1 is the table and %2 the year column, so the query lists the years of kA in ascending order.
  QStringList years(const QString& table, const QString& yearColumn) {
    QStringList out;
    for (const QVariantList& row :
         db().select(u"select %2 from %1 where 联系地址=:a order by %2"_qs.arg(table, yearColumn), {{u"a"_qs, kA}}).rows)
      out.append(row[0].toString());
    return out;
  }
};

// Starts from a 2023 archive row and a 2025 item. 2026 is the current year, while 2019 and 2018
// fall outside the seeded charge years. The later checks show that even refused requests whose
// main year is 2025 did not delete the 2025 item.
TEST_P(HistoricEntryTest, ChecksRefuseInOrderBeforeAnythingIsWritten) {
  db().exec(u"insert into 历史客户资料 (联系地址,年度,当前状态) values (:a,'2023','使用')"_qs, {{u"a"_qs, kA}});
  addItem(kA, u"2025"_qs, u"供暖年费"_qs, 900);
  const struct {
    const char16_t* year;
    const char16_t* others;
    const char16_t* refusal;
  } cases[] = {
      {u"2026", u"", u"该年度不能是当前年度"},
      {u"2023", u"", u"2023年度该客户的联系地址已经重复，录入失败"},
      {u"2019", u"", u"2019年度不是历史年度"},
      {u"2025", u"2024,2026", u"2026年度和当前年度重复"},
      {u"2025", u"2024,2018", u"2018年度不存在"},
      {u"2025", u"2024,2023", u"2023年度该客户的联系地址已经重复，录入失败"},
  };
  for (const auto& c : cases) {
    const HistoricSaveRequest r = addRequest(QString::fromUtf16(c.year), QString::fromUtf16(c.others));
    EXPECT_EQ(historicSaveRefusal(db(), r, session()), QString::fromUtf16(c.refusal));
    EXPECT_EQ(saveHistoricCustomer(db(), r, session()).refusal, QString::fromUtf16(c.refusal));
  }
  EXPECT_EQ(years(u"历史客户资料"_qs, u"年度"_qs), QStringList{u"2023"_qs});
  EXPECT_EQ(items(kA, u"2025"_qs), QStringList{u"供暖年费 900"_qs});  // nothing deleted
}

TEST_P(HistoricEntryTest, OtherYearsGetTheHeatingFeeAndAnArchivedRow) {
  // Messages list the main year first, then the other years as given.
  const SaveOutcome out = saveHistoricCustomer(db(), addRequest(u"2025"_qs, u"2023,2024"_qs), session());
  ASSERT_EQ(out.refusal, QString());
  EXPECT_EQ(out.messages, (QStringList{u"生成2025年度923供暖年费"_qs, u"生成2023年度923供暖年费"_qs,
                                       u"生成2024年度923供暖年费"_qs}));
  EXPECT_EQ(years(u"历史客户资料"_qs, u"年度"_qs), (QStringList{u"2023"_qs, u"2024"_qs, u"2025"_qs}));
  EXPECT_EQ(years(u"欠费明细表"_qs, u"交费年度"_qs), (QStringList{u"2023"_qs, u"2024"_qs, u"2025"_qs}));
  // All three archived rows are marked as owing.
  EXPECT_EQ(value(u"select count(*) from 历史客户资料 where 是否欠费='是'"_qs).toInt(), 3);
}

TEST_P(HistoricEntryTest, ZeroFeeAndOtherStatuses) {
  HistoricSaveRequest zero = addRequest(u"2025"_qs);
  zero.record.heatingFee = u"0"_qs;
  // A zero fee still inserts a 0 item and reports it.
  EXPECT_EQ(saveHistoricCustomer(db(), zero, session()).messages,
            QStringList{u"插入了一条0元的欠费记录,位置115"_qs});
  EXPECT_EQ(items(kA, u"2025"_qs), QStringList{u"供暖年费 0"_qs});

  // Stopped heating: its own fee when ticked, nothing for the other years.
  HistoricSaveRequest stop = addRequest(u"2024"_qs, u"2023"_qs);
  stop.record.status = u"停供"_qs;
  stop.record.heatingFee = u"0"_qs;
  stop.boxes.stopHeating = true;
  EXPECT_EQ(saveHistoricCustomer(db(), stop, session()).messages, QStringList{u"生成277元停供费"_qs});
  EXPECT_EQ(items(kA, u"2024"_qs), QStringList{u"停供费 277"_qs});
  EXPECT_EQ(items(kA, u"2023"_qs), QStringList());
  EXPECT_EQ(years(u"历史客户资料"_qs, u"年度"_qs), (QStringList{u"2024"_qs, u"2025"_qs}));
}

TEST_P(HistoricEntryTest, EditUnderThePaidLockKeepsTheYearsItems) {
  ASSERT_EQ(saveHistoricCustomer(db(), addRequest(u"2025"_qs), session()).refusal, QString());
  addPayment(kA, u"2025"_qs, u"供暖年费"_qs, 100);
  HistoricSaveRequest r;
  r.mode = EntryMode::Edit;
  r.before = loadArchivedRecord(db(), kA, u"2025"_qs);
  ASSERT_TRUE(r.before);
  r.record = *r.before;
  r.paidLock = hasHistoricPaidLock(db(), kA, u"2025"_qs);
  ASSERT_TRUE(r.paidLock);
  r.record.phone = u"0451-9"_qs;
  ASSERT_EQ(saveHistoricCustomer(db(), r, session()).refusal, QString());
  EXPECT_EQ(items(kA, u"2025"_qs), QStringList{u"供暖年费 923"_qs});
  EXPECT_EQ(value(u"select 联系电话 from 历史客户资料"_qs).toString(), u"0451-9"_qs);

  // Without the lock an edit regenerates; a lowered fee is logged.
  db().exec(u"delete from 交费明细表"_qs);
  r.before = loadArchivedRecord(db(), kA, u"2025"_qs);
  r.record = *r.before;
  r.paidLock = false;
  r.record.heatingFee = u"800"_qs;
  ASSERT_EQ(saveHistoricCustomer(db(), r, session()).refusal, QString());
  EXPECT_EQ(items(kA, u"2025"_qs), QStringList{u"供暖年费 800"_qs});
  EXPECT_EQ(value(u"select count(*) from 运行日志 where 行为='产生负数7'"_qs).toInt(), 1);
}

HC_ON_BOTH_ENGINES(HistoricEntryTest);

}  // namespace
}  // namespace hc
