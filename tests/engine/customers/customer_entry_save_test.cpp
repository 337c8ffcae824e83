/*
 * Tests the customer save path. checkCustomerSave asks its questions through a SaveDialogue and
 * refuses, cancels or passes. saveCustomer or saveYearEdit then writes the row, regenerates fee
 * items and returns messages, and it repeats the checks itself. Requests are built as the entry
 * window builds them: addRequest for a new customer in the current year, and editRequest loading
 * the saved row as before and recording at opening whether the year is already paid (paidLock).
 * The tests cover refusal order, cancelled questions, name changes reaching other tables, the paid
 * lock taken at opening versus at saving, rollback on a database error, and year edits.
 */
#include "engine/customers/customer_entry_save.h"

#include <functional>

#include "customer_entry_fixture.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

const QString kA = u"幸福小区1号楼101"_qs;
const QString kB = u"幸福小区1号楼102"_qs;

class CustomerSaveTest : public test::CustomerEntryTest {
 protected:
  CustomerSaveRequest addRequest(const QString& address, FeeBoxes boxes = {}) {
    CustomerSaveRequest r;
    r.record = record(address);
    r.boxes = boxes;
    r.year = session().dangqian_niandu;
    return r;
  }
  // Fails the test on any refusal and returns the Id of the new customer.
  qint64 add(const QString& address, FeeBoxes boxes = {}) {
    const SaveOutcome out = saveCustomer(db(), addRequest(address, boxes), session());
    EXPECT_EQ(out.refusal, QString());
    return out.id;
  }
  // An edit of the saved customer, as the window opens it.
  CustomerSaveRequest editRequest(qint64 id, SaveButton button = SaveButton::SaveAndClose) {
    CustomerSaveRequest r;
    r.button = button;
    r.mode = EntryMode::Edit;
    r.before = loadCustomerRecord(db(), id);
    r.record = *r.before;
    r.year = session().dangqian_niandu;
    // paidLock is fixed when the request is built. A payment added later is caught by the save, as
    // the open-window test shows.
    r.paidLock = hasPaidLock(db(), r.record.address, r.year);
    return r;
  }
  CheckResult check(const CustomerSaveRequest& r, bool answer = true) {
    test::RecordedDialogue dialogue(answer);
    CheckResult result = checkCustomerSave(db(), r, session(), dialogue);
    // asked_ holds only the texts of the latest check.
    asked_ = dialogue.texts;
    return result;
  }
  QStringList asked_;
};

TEST_P(CustomerSaveTest, NewCustomerIsSavedWithItsFeeItemsAndMessages) {
  const CustomerSaveRequest r = addRequest(kA, {true, true, false, false, false});
  ASSERT_EQ(check(r).outcome, CheckOutcome::Passed);
  // A new customer with valid data is asked exactly one confirmation before saving.
  EXPECT_EQ(asked_, QStringList{u"您确实要创建或者修改该客户2026年度的资料吗？"_qs});
  const SaveOutcome out = saveCustomer(db(), r, session());
  ASSERT_EQ(out.refusal, QString());
  // 923 comes from the record's heatingFee text and 300 from kaihufei_guding set in the fixture.
  EXPECT_EQ(out.messages, (QStringList{u"生成923供暖年费"_qs, u"生成300元开户费"_qs}));
  EXPECT_EQ(items(kA, u"2026"_qs), (QStringList{u"供暖年费 923"_qs, u"开户费 300"_qs}));
  const std::optional<CustomerRecord> saved = loadCustomerRecord(db(), out.id);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->address, kA);
  EXPECT_EQ(saved->heatingFee, u"923"_qs);
  EXPECT_EQ(saved->building, u"1号楼"_qs);
}

TEST_P(CustomerSaveTest, EveryCheckStopsWithItsMessageInOrder) {
  const qint64 a = add(kA);
  add(kB);
  addOperatorWithEveryRight(u"李四"_qs);
  // Acting as an operator rather than the administrator makes the admin-only checks apply.
  session().yonghuming = u"李四"_qs;  // not the administrator
  using Mutate = std::function<void(CustomerSaveRequest&)>;
  // Each case builds a request, changes one field and expects the refusal of the first check that
  // fails. Cases run in order, and some seed rows that later cases rely on: the property payment
  // at 383 is what makes the later continue cases count as paid.
  struct Case {
    const char* what;
    std::function<CustomerSaveRequest()> request;
    Mutate mutate;
    QString refusal;
  } cases[] = {
      {"empty address", [&] { return addRequest(u"x"_qs); }, [](auto& r) { r.record.address = u"  "_qs; },
       u"请填写客户地址"_qs},
      {"empty status", [&] { return addRequest(u"x"_qs); }, [](auto& r) { r.record.status.clear(); },
       u"请选择目前状态"_qs},
      {"area not a number", [&] { return addRequest(u"x"_qs); }, [](auto& r) { r.record.area = u"4O.5"_qs; },
       u"供热面积“4O.5”不是有效的数字"_qs},
      {"new duplicate", [&] { return addRequest(kA); }, [](auto&) {}, u"该客户的联系地址已经重复，录入失败"_qs},
      {"edited onto another address", [&] { return editRequest(a); }, [](auto& r) { r.record.address = kB; },
       u"该客户修改后的地址和其他客户地址重复，修改失败"_qs},
      {"type change by an operator", [&] { return editRequest(a); }, [](auto& r) { r.record.type = u"商户"_qs; },
       u"修改失败，只有管理员才可以修改客户类型"_qs},
      {"name change with old arrears",
       [&] {
         addItem(kA, u"2024"_qs, u"供暖年费"_qs, 800);
         return editRequest(a);
       },
       [](auto& r) { r.record.name = u"张三丰"_qs; }, u"该客户有历史欠费记录，只有admin才有修改客户姓名的权限"_qs},
      {"property total after a property payment",
       [&] {
         addPayment(kA, u"2026"_qs, u"物业费"_qs, 50);
         return editRequest(a);
       },
       [](auto& r) { r.record.propertyTotal = u"120"_qs; }, u"该客户已经收取物业费，不允许修改物业费总额"_qs},
      {"continue: type change after a payment",
       [&] { return editRequest(a, SaveButton::SaveAndContinue); },  // the property payment above counts here
       [](auto& r) { r.record.type = u"商户"_qs; },
       u"该客户当前年度已经交过费用了，不能修改他的客户类型，请删除收费记录后修改客户类型并重新收费"_qs},
      {"continue: status change after a payment", [&] { return editRequest(a, SaveButton::SaveAndContinue); },
       [](auto& r) { r.record.status = u"停供"_qs; },
       u"该用户2026年度已经收取了费用，不能修改状态，删除收费记录后才可以修改状态"_qs},
      {"continue: an unchanged address", [&] { return editRequest(a, SaveButton::SaveAndContinue); },
       [](auto& r) { r.record.phone = u"123"_qs; }, u"录入客户的地址在本年度已经有重复"_qs},
  };
  for (const Case& c : cases) {
    CustomerSaveRequest r = c.request();
    c.mutate(r);
    const CheckResult result = check(r);
    EXPECT_EQ(result.outcome, CheckOutcome::Refused) << c.what;
    EXPECT_EQ(result.refusal, c.refusal) << c.what;
    // The save re-checks inside its transaction and writes nothing.
    EXPECT_EQ(saveCustomer(db(), r, session()).refusal, c.refusal) << c.what;
  }
  EXPECT_EQ(value(u"select count(*) from 客户资料"_qs).toInt(), 2);
  EXPECT_EQ(value(u"select 客户类型 from 客户资料 where Id=:id"_qs, {{u"id"_qs, a}}).toString(), u"居民"_qs);
}

TEST_P(CustomerSaveTest, CancelledQuestionsStopTheSave) {
  add(kA);
  // Answering no to the first confirmation cancels the check.
  EXPECT_EQ(check(addRequest(kB), false).outcome, CheckOutcome::Cancelled);

  // Two archived years of stopped heating are asked about.
  session().lianxu_tinggong_tixing = u"是"_qs;
  for (const char16_t* year : {u"2024", u"2025"})
    db().exec(u"insert into 历史客户资料 (联系地址,年度,当前状态) values (:a,:y,'停供')"_qs,
              {{u"a"_qs, kB}, {u"y"_qs, QString::fromUtf16(year)}});
  CustomerSaveRequest stop = addRequest(kB);
  stop.record.status = u"停供"_qs;
  stop.record.heatingFee = u"0"_qs;
  int asked = 0;
  class SecondNo : public SaveDialogue {
   public:
    explicit SecondNo(int* n) : n_(n) {}
    bool confirm(const QString& text) override {
      last = text;
      // Returns true only on the first call, so the first question is accepted and the second is
      // refused.
      return ++*n_ == 1;
    }
    void inform(const QString&) override {}
    QString last;
    int* n_;
  } secondNo(&asked);
  EXPECT_EQ(checkCustomerSave(db(), stop, session(), secondNo).outcome, CheckOutcome::Cancelled);
  EXPECT_EQ(secondNo.last, u"该客户去年和前年已经连续两年停供，确实要继续吗？"_qs);
}

// The 2024 item and payment must take the new name. The item count of 2 is the 2024 item plus the
// new 2026 stop fee, because the old 2026 heating item was replaced.
TEST_P(CustomerSaveTest, EditCarriesNameAndAreaIntoPaymentsAndItemsOfEveryYear) {
  const qint64 a = add(kA);
  addItem(kA, u"2024"_qs, u"供暖年费"_qs, 800);
  addPayment(kA, u"2024"_qs, u"供暖年费"_qs, 100);
  CustomerSaveRequest r = editRequest(a);
  r.record.name = u"张三丰"_qs;
  r.record.status = u"停供"_qs;
  r.record.heatingFee = u"0"_qs;
  r.boxes.stopHeating = true;
  ASSERT_EQ(check(r).outcome, CheckOutcome::Passed);
  EXPECT_TRUE(asked_.contains(u"由于修改状态，以前的优惠和减免归0"_qs));
  const SaveOutcome out = saveCustomer(db(), r, session());
  ASSERT_EQ(out.refusal, QString());
  // 30% of 923.4 is 277.02, which 取整 rounds to 277.
  EXPECT_EQ(out.messages, QStringList{u"生成277元停供费"_qs});  // 30% of 923.4, "取整"
  EXPECT_EQ(items(kA, u"2026"_qs), QStringList{u"停供费 277"_qs});
  EXPECT_EQ(items(kA, u"2024"_qs), QStringList{u"供暖年费 800"_qs});  // other years stay
  EXPECT_EQ(value(u"select count(*) from 交费明细表 where 客户姓名='张三丰'"_qs).toInt(), 1);
  EXPECT_EQ(value(u"select count(*) from 欠费明细表 where 客户姓名='张三丰'"_qs).toInt(), 2);
}

// The lock is false at opening and a payment lands before saving, so the save refuses and leaves
// both the row and the 2026 items unchanged.
TEST_P(CustomerSaveTest, APaymentArrivingWhileTheWindowIsOpenStopsTheSave) {
  const qint64 a = add(kA);
  CustomerSaveRequest r = editRequest(a);
  ASSERT_FALSE(r.paidLock);
  r.record.name = u"张三丰"_qs;
  r.record.heatingFee = u"900"_qs;
  addPayment(kA, u"2026"_qs, u"供暖年费"_qs, 100);  // another workstation takes a payment
  EXPECT_EQ(saveCustomer(db(), r, session()).refusal, paidLockChangedMessage());
  EXPECT_EQ(value(u"select 客户姓名 from 客户资料"_qs).toString(), u"张三"_qs);
  EXPECT_EQ(items(kA, u"2026"_qs), QStringList{u"供暖年费 923"_qs});
}

// Under the lock the phone change is saved, but the new fee of 500 does not touch the items. A
// status change is still refused.
TEST_P(CustomerSaveTest, UnderThePaidLockOnlyTheRowIsSaved) {
  const qint64 a = add(kA);
  addPayment(kA, u"2026"_qs, u"供暖年费"_qs, 100);
  CustomerSaveRequest r = editRequest(a);
  ASSERT_TRUE(r.paidLock);
  r.record.phone = u"0451-1"_qs;
  r.record.heatingFee = u"500"_qs;
  ASSERT_EQ(saveCustomer(db(), r, session()).refusal, QString());
  EXPECT_EQ(value(u"select 联系电话 from 客户资料"_qs).toString(), u"0451-1"_qs);
  EXPECT_EQ(items(kA, u"2026"_qs), QStringList{u"供暖年费 923"_qs});
  // A status change cannot slip past the disabled list.
  r.record.status = u"停供"_qs;
  EXPECT_NE(saveCustomer(db(), r, session()).refusal, QString());
}

// Dropping 欠费明细表 makes the regeneration throw. Both 客户资料 and 交费明细表 keep the old name, so the
// earlier name updates were rolled back with it.
TEST_P(CustomerSaveTest, ADatabaseFailureRollsBackTheWholeSave) {
  const qint64 a = add(kA);
  CustomerSaveRequest r = editRequest(a);
  r.record.name = u"张三丰"_qs;
  addPayment(kA, u"2025"_qs, u"供暖年费"_qs, 100);
  db().exec(u"drop table 欠费明细表"_qs);  // the regeneration's statements fail
  EXPECT_THROW(saveCustomer(db(), r, session()), DbError);
  EXPECT_EQ(value(u"select 客户姓名 from 客户资料"_qs).toString(), u"张三"_qs);
  EXPECT_EQ(value(u"select 客户姓名 from 交费明细表"_qs).toString(), u"张三"_qs);
}

// Lowering the current-year fee from 923 to 800 logs one 产生负数6 entry with an empty 备注 and no 产生负数1
// entry.
TEST_P(CustomerSaveTest, YearEditOfTheCurrentYearSpeaksAsTheYearEdit) {
  CustomerSaveRequest r = editRequest(add(kA), SaveButton::YearEdit);  // 923 of 使用
  r.record.heatingFee = u"800"_qs;
  const SaveOutcome out = saveYearEdit(db(), r, session());
  ASSERT_EQ(out.refusal, QString());
  EXPECT_EQ(out.messages, QStringList{u"生成800元供暖年费"_qs});
  EXPECT_EQ(items(kA, u"2026"_qs), QStringList{u"供暖年费 800"_qs});
  EXPECT_EQ(value(u"select count(*) from 运行日志 where 行为='产生负数6' and (备注 is null or 备注='')"_qs).toInt(), 1);
  EXPECT_EQ(value(u"select count(*) from 运行日志 where 行为='产生负数1'"_qs).toInt(), 0);
}

// Raw values are scaled ×10000: 405000 is 40.5 and 9230000 is 923. Only the 2025 heating item is
// regenerated, while its 物业费 and the 2026 item stay as they were.
TEST_P(CustomerSaveTest, YearEditOfAnArchivedYearRegeneratesThatYear) {
  db().exec(u"insert into 历史客户资料 (联系地址,年度,客户姓名,客户类型,客户地区,小区名称,当前状态,供热面积,供热标准,热费金额,是否欠费) "
            "values (:a,'2025','张三','居民','一区','幸福小区','使用',405000,228000,9230000,'是')"_qs,
            {{u"a"_qs, kA}});
  addItem(kA, u"2025"_qs, u"供暖年费"_qs, 923);
  addItem(kA, u"2025"_qs, u"物业费"_qs, 50);
  addItem(kA, u"2026"_qs, u"供暖年费"_qs, 923);
  CustomerSaveRequest r;
  r.button = SaveButton::YearEdit;
  r.mode = EntryMode::Edit;
  r.year = u"2025"_qs;
  r.before = loadArchivedRecord(db(), kA, r.year);
  ASSERT_TRUE(r.before);
  r.record = *r.before;
  r.record.heatingFee = u"800"_qs;
  r.record.name = u"张三丰"_qs;
  ASSERT_EQ(check(r).outcome, CheckOutcome::Passed);
  EXPECT_EQ(asked_.value(0), u"您确实要修改该客户2025年度的资料吗？"_qs);
  const SaveOutcome out = saveYearEdit(db(), r, session());
  ASSERT_EQ(out.refusal, QString());
  EXPECT_EQ(out.messages, QStringList{u"生成800元供暖年费"_qs});
  EXPECT_EQ(items(kA, u"2025"_qs), (QStringList{u"供暖年费 800"_qs, u"物业费 50"_qs}));
  EXPECT_EQ(items(kA, u"2026"_qs), QStringList{u"供暖年费 923"_qs});
  EXPECT_EQ(value(u"select 客户姓名 from 历史客户资料"_qs).toString(), u"张三丰"_qs);
  EXPECT_EQ(value(u"select count(*) from 运行日志 where 行为='产生负数6'"_qs).toInt(), 1);

  // Stopped with no fee box: only the property fee is owed, so 是否欠费 stays "是".
  r.before = loadArchivedRecord(db(), kA, r.year);
  r.record = *r.before;
  // Setting 未联网 with a zero fee removes the 2025 heating item. The 物业费 of 50 is still owed.
  r.record.status = u"未联网"_qs;
  r.record.heatingFee = u"0"_qs;
  ASSERT_EQ(saveYearEdit(db(), r, session()).refusal, QString());
  EXPECT_EQ(items(kA, u"2025"_qs), QStringList{u"物业费 50"_qs});
  EXPECT_EQ(value(u"select 是否欠费 from 历史客户资料"_qs).toString(), u"是"_qs);

  // A payment of the year locks status changes.
  addPayment(kA, u"2025"_qs, u"物业费"_qs, 10);
  r.before = loadArchivedRecord(db(), kA, r.year);
  r.record = *r.before;
  r.record.status = u"使用"_qs;
  EXPECT_EQ(check(r).refusal, u"该用户2025年度已经收取了费用，不能修改状态，删除收费记录后才可以修改状态"_qs);
}

HC_ON_BOTH_ENGINES(CustomerSaveTest);

}  // namespace
}  // namespace hc
