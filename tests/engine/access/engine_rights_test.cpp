// Every guarded engine entry point reads its right from 登陆 inside its own
// work: a session that read the right at log-in and lost it since, the batch
// or another front end cannot pass.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "engine/access/operators.h"
#include "engine/access/stored_rights.h"
#include "engine/admin/data_backup.h"
#include "engine/admin/data_initialisation.h"
#include "engine/admin/oem_branding.h"
#include "engine/admin/system_settings.h"
#include "engine/arrears/arrears_delete.h"
#include "engine/arrears/charge_year_dates.h"
#include "engine/charging/charging_desk.h"
#include "engine/charging/payment_service.h"
#include "engine/core/oem_settings.h"
#include "engine/core/schema_install.h"
#include "engine/core/session.h"
#include "engine/charging/property_fee_run.h"
#include "engine/customerlist/batch_tools.h"
#include "engine/customerlist/customer_deletes.h"
#include "engine/customers/area_change.h"
#include "engine/customers/customer_entry.h"
#include "engine/customers/customer_entry_save.h"
#include "engine/customers/customer_history_entry.h"
#include "engine/discounts/discount_settings.h"
#include "engine/masterdata/area_renames.h"
#include "engine/masterdata/areas.h"
#include "engine/masterdata/customer_type_workbook.h"
#include "engine/masterdata/customer_types.h"
#include "engine/prepay/prepayment.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_queue.h"
#include "engine/summaries/daily_closing.h"
#include "engine/years/charge_year_change.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// The clerk's working day where a case passes a date; it falls before the 2025 cutoff of
// 2025-12-31 set in SetUp.
const QDate kToday(2025, 12, 1);
const QString kClerk = u"李四"_qs;

class EngineRightsTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // Acting as administrator lets addOperator create the clerk; the session is then switched to
    // the clerk.
    actAsAdministrator();
    ASSERT_EQ(addOperator(db(), kClerk, u"旧密码"_qs, u"旧密码"_qs, u"总部"_qs, session()), QString());
    // The clerk's session holds every right, as read at log-in.
    session().yonghuming = kClerk;
    // One customer owing one 2025 供暖年费 item whose fee and owed amount start equal.
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,已缴费用) values ('幸福1','张三','是',0)"_qs);
    db().exec(u"insert into 收费年度 (收费年度,收费截止日期) values ('2025','2025-12-31')"_qs);
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) "
              "values ('幸福1','2025','供暖年费',20000000,20000000)"_qs);
    // Keeps that item's number for the payment and deletion cases.
    item_ = db().scalar(u"select max(编号) from 欠费明细表"_qs).toLongLong();
  }

  // Every row of the tables an entry point may write, to show a refusal wrote nothing.
  QStringList everything() {
    // Each row becomes "table:cells", so a snapshot shows any insert, update or delete in these
    // tables.
    QStringList out;
    for (const QString& table :
         {u"客户资料"_qs, u"欠费明细表"_qs, u"交费明细表"_qs, u"预收剩余表"_qs, u"收费年度"_qs, u"当前收费年度"_qs,
          u"登陆"_qs, u"收费其他设置"_qs, u"每日结账记录"_qs, u"fasongneirong"_qs, u"区域"_qs, u"小区信息"_qs,
          u"客户类型"_qs, u"优惠设置"_qs, u"历史客户资料"_qs, u"面积变更记录"_qs})
      for (const QVariantList& row : db().select(u"select * from "_qs + table).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells.append(v.toString());
        out.append(table + u':' + cells.join(u'|'));
      }
    // Files written beside the database: backups, branding.
    out.append(QDir(folder_.path()).entryList(QDir::Files).join(u'|'));
    return out;
  }

  using Act = std::function<QString()>;
  struct Case {
    // column and position pick the stored right; the same pair goes to setStoredRight and
    // rightFunctionName.
    int column;
    int position;
    Act act;       // the refusal, empty when done
    QString says;  // the refusal's own text; empty: "操作员 李四 没有“…”的权限"
  };

  // Each act is refused, writing nothing, while 登陆 denies the clerk its
  // right, and goes through once 登陆 grants it again; the session holds
  // every right throughout.
  void expectEachRefusedWithoutItsStoredRight(const QList<Case>& cases) {
    // Cases run in order on one database and each granted act stays done, so a later case may rely
    // on an earlier one, e.g. renameStation needs the station addArea added.
    for (const Case& c : cases) {
      const QString function = rightFunctionName(c.column, c.position);
      SCOPED_TRACE(function.toStdString());
      // The right is withdrawn before the snapshot, so the snapshot holds the state the refused
      // act must leave.
      setStoredRight(kClerk, c.column, c.position, false);
      const QStringList before = everything();
      const QString refused = c.act();
      // Cases without their own text expect the common wording with the function's name.
      EXPECT_EQ(refused, c.says.isEmpty() ? u"操作员 李四 没有“%1”的权限"_qs.arg(function) : c.says);
      EXPECT_EQ(everything(), before);

      // Granted again, the same act must go through with an empty refusal.
      setStoredRight(kClerk, c.column, c.position, true);
      EXPECT_EQ(c.act(), QString());
    }
  }

  // The clerk at the counter in the database's current year.
  DeskClerk deskClerk() {
    // The clerk's name with the highest current charge year in the database.
    return {kClerk, db().scalar(u"select max(当前收费年度) from 当前收费年度"_qs).toString()};
  }

  // A payment of 100 on the item as it stands, dated `chargeDate` by a clerk whose day is `today`.
  QString pay(const QDate& today, const QDate& chargeDate) {
    PaymentRequest r;
    r.address = u"幸福1"_qs;
    r.customerName = u"张三"_qs;
    r.itemNumber = item_;
    r.chargeYear = u"2025"_qs;
    // Read at call time, so the request matches the item after earlier cases lowered what it owes.
    r.shownArrears = Money::fromRaw(
        db().scalar(u"select 欠费金额 from 欠费明细表 where 编号=:n"_qs, {{u"n"_qs, item_}}).toLongLong());
    r.feeAmount = r.shownArrears;
    r.amountText = u"100"_qs;
    r.chargeDate = chargeDate;
    // Only the message is returned, empty when the payment went through.
    return takePayment(db(), r, {kClerk, deskClerk().currentYear, today}).message;
  }

  qint64 item_ = 0;
  QTemporaryDir folder_;
};

TEST_P(EngineRightsTest, EachGuardedEntryPointRefusesWithoutItsStoredRight) {
  // Kept inside the temporary folder, so a granted branding save writes a file that everything()
  // lists.
  const QString szIni = folder_.filePath(u"sz.ini"_qs);
  expectEachRefusedWithoutItsStoredRight({
      {2, 1, [this] {
         PrepaymentRequest r;
         r.address = u"幸福1"_qs;
         r.customerName = u"张三"_qs;
         r.amountText = u"100"_qs;
         r.chargeDate = kToday;
         return takePrepayment(db(), r, session().yonghuming, kToday).message;
       }},
      {2, 1, [this] { return closeDay(db(), kToday).message; }},
      // The counter's adjustments and dates, while the item is still owed.
      {2, 2,
       [this] {
         // A discount of 0.05 on the clerk's year item.
         return applyYearDiscount(db(), deskClerk(), u"幸福1"_qs, u"2025"_qs, Money::fromText(u"0.05"_qs), u"角分"_qs);
       }},
      {2, 7,
       [this] {
         return addItemReduction(db(), deskClerk(), u"幸福1"_qs, u"2025"_qs, u"供暖年费"_qs, Money::fromInteger(10));
       }},
      // A day nobody closed: today is open, so tomorrow is the clerk's own choice.
      {2, 8, [this] { return pay(kToday.addDays(10), kToday.addDays(11)); }},
      {2, 5, [this] { return deleteArrearsItem(db(), item_, session()).message; },
       u"您没有删除欠费记录的权限"_qs},
      {1, 6, [this] { return initialiseData(db(), {true, false, false}, session()); }},
      {1, 5,
       [this] {
         // The 2026 year created here is what the next case deletes once its right is granted.
         const YearChangeOutcome out = createChargeYear(
             db(), {u"2026"_qs, u"2026-12-31"_qs, u"2026-11-15"_qs, u"2027-03-15"_qs, false}, session());
         return out.done() ? QString() : out.message;
       }},
      {1, 12,
       [this] {
         const YearChangeOutcome out = deleteChargeYear(db(), u"2026"_qs, session());
         return out.done() ? QString() : out.message;
       }},
      {1, 11,
       [this] {
         // Once granted, the tool runs the lambda that deletes every customer, so the cases after
         // it do not use 幸福1.
         return runBatchTool(db(), session(), {false, true}, [this] { return db().exec(u"delete from 客户资料"_qs); })
             .refusal;
       },
       u"您没有成批删除客户资料的权限"_qs},
      {1, 13,
       [this] {
         // Only the first of five dates is given.
         const QStringList dates{u"2026-01-31"_qs, {}, {}, {}, {}};
         return saveChargeYearDates(db(), {{u"2025"_qs, dates}}, session());
       },
       u"您没有修改收费截止日期的权限"_qs},
      {4, 3, [this] { return saveReceiptStyle(db(), u"样式二"_qs, session()).refusal; }},
      {4, 2,
       [this] {
         return addOperator(db(), u"王五"_qs, u"x"_qs, u"x"_qs, u"总部"_qs, session());
       }},
      {4, 2,
       [this] {
         return queueMessages(db(), session(), u"13800000001"_qs, u"通知"_qs, {}).refusal;
       },
       noSmsRightMessage()},
      {4, 2,
       [this, szIni] {
         OemSettings branding;
         branding.chengxu_quancheng = u"新名称"_qs;
         QString error;
         // saveBranding reports through a bool and an error string; the error becomes the refusal.
         return saveBranding(db(), szIni, branding, session(), &error) ? QString() : error;
       }},
      {4, 1,
       [this] {
         // No session is passed here: the right is looked up for the named operator.
         return changePassword(db(), kClerk, u"旧密码"_qs, u"新密码"_qs, u"新密码"_qs);
       }},
  });
}

TEST_P(EngineRightsTest, MasterDataAndCustomerWritesRefuseWithoutTheirStoredRight) {
  // A station with one district and a type 工业, for the area and type cases below.
  db().exec(u"insert into 区域 (区域) values ('一站')"_qs);
  db().exec(u"insert into 小区信息 (供热站,小区名称) values ('一站','花园')"_qs);
  db().exec(u"insert into 客户类型 (客户类型,热费标准,开户费单价,物业费标准) values ('工业',300000,0,0)"_qs);
  const QString typeWorkbook = folder_.filePath(u"类型.xlsx"_qs);
  writeCustomerTypeWorkbook(db(), typeWorkbook);
  // The type workbook was written while the type was 工业; the table now holds 居民, so the file
  // differs from the table when imported.
  db().exec(u"update 客户类型 set 客户类型='居民', 热费标准=200000"_qs);
  // Returns the fixture's session by reference on each call.
  const auto clerk = [this]() -> Session& { return session(); };

  // Prices may change only before a current charge year exists.
  expectEachRefusedWithoutItsStoredRight({
      {1, 1, [&] { return addArea(db(), AreaLevel::Station, {u"二站"_qs}, clerk()); }},
      {1, 1, [&] { return setStationSortNumber(db(), u"二站"_qs, 3, clerk()); }},
      {1, 1, [&] { return renameStation(db(), u"二站"_qs, u"三站"_qs, clerk()); }},
      {1, 1, [&] { return changeDistrict(db(), u"一站"_qs, u"花园"_qs, u"一站"_qs, u"东园"_qs, clerk()); }},
      {1, 1, [&] { return deleteArea(db(), AreaLevel::Station, {u"三站"_qs}, clerk()); }},
      {1, 3, [&] { return addCustomerType(db(), {u"商业"_qs, u"30"_qs, {}, {}}, clerk()); }},
      {1, 3, [&] { return changeCustomerType(db(), u"居民"_qs, {u"居民"_qs, u"21"_qs, {}, {}}, clerk()); }},
      {1, 3, [&] { return importCustomerTypes(db(), typeWorkbook, clerk()).refusal; }},
      {1, 3, [&] { return deleteCustomerType(db(), u"商业"_qs, clerk()); }},
      {1, 15, [&] { return addDiscountSetting(db(), {u"居民"_qs, u"0.03"_qs, QDate(2025, 11, 30)}, clerk()); }},
      {1, 15,
       [&] {
         // Deletes the setting the case before it added.
         return deleteDiscountSetting(db(), u"居民"_qs, Money::fromText(u"0.03"), u"2025-11-30"_qs, clerk());
       }},
      {5, 1,
       [&] {
         const BackupResult r = backupData(db(), folder_.filePath(u"备份.db"_qs), clerk());
         return r.ok ? QString() : r.message;
       }},
  });

  // The database year is set only after the price cases, which need no current charge year.
  setDatabaseYear(u"2025"_qs);
  session().dangqian_niandu = u"2025"_qs;
  db().exec(u"insert into 收费年度 (收费年度) values ('2024')"_qs);
  db().exec(u"update 客户资料 set 客户类型='居民',供热面积=500000,供热标准=200000,热费金额=10000000,当前状态='使用'"_qs);
  // 旧户1 is a new account for deleteNewAccount; 旧户2 is not, for deleteHistoryCustomer.
  db().exec(u"insert into 历史客户资料 (联系地址,客户姓名,年度,新开户,当前状态,供热面积,供热标准,热费金额) values "
            "('旧户1','王一','2024','是','使用',0,0,0),('旧户2','王二','2024','否','使用',0,0,0)"_qs);
  // A current or archived record for the given address and year, with area, standard and fee as
  // text.
  const auto entry = [&](const QString& address, const QString& year) {
    CustomerRecord r;
    r.type = u"居民"_qs;
    r.region = u"一站"_qs;
    r.district = u"东园"_qs;
    r.name = u"赵六"_qs;
    r.address = address;
    r.year = year;
    r.area = u"40"_qs;
    r.standard = u"20"_qs;
    r.heatingFee = u"800"_qs;
    r.status = u"使用"_qs;
    r.ratio = u"1"_qs;
    return r;
  };
  // Add creates 幸福2; Edit, which runs after it, loads that row and changes only the phone.
  const auto currentSave = [&](EntryMode mode) {
    CustomerSaveRequest r;
    r.mode = mode;
    r.year = u"2025"_qs;
    r.record = entry(u"幸福2"_qs, {});
    if (mode == EntryMode::Edit) {
      r.before = findCustomerByAddress(db(), u"幸福2"_qs);
      if (!r.before) return u"幸福2 没有录入"_qs;
      r.record.id = r.before->id;
      r.record.phone = u"5550101"_qs;
    }
    return saveCustomer(db(), r, clerk(), kToday).refusal;
  };
  // Same order for the archived 旧户3: Add first, then Edit on the row Add saved for 2024.
  const auto historicSave = [&](EntryMode mode) {
    HistoricSaveRequest r;
    r.mode = mode;
    r.record = entry(u"旧户3"_qs, u"2024"_qs);
    if (mode == EntryMode::Edit) {
      r.before = loadArchivedRecord(db(), u"旧户3"_qs, u"2024"_qs);
      if (!r.before) return u"旧户3 没有录入"_qs;
      r.record.phone = u"5550101"_qs;
    }
    return saveHistoricCustomer(db(), r, clerk(), kToday).refusal;
  };
  const auto areaChange = [&] {
    // An area change on 幸福1 for 2025, dated kToday.
    const AreaChangeOutcome out =
        changeArea(db(), {u"幸福1"_qs, u"2025"_qs, Money::fromInteger(50), u"60"_qs, QDateTime(kToday, {}), {}},
                   clerk());
    return out.done() ? QString() : out.message;
  };
  const auto areaChangeUndone = [&] {
    // Undoes the newest area change, the one the case before it recorded.
    const qint64 id = db().scalar(u"select max(Id) from 面积变更记录"_qs).toLongLong();
    const AreaChangeOutcome out = deleteAreaChange(db(), id, clerk());
    return out.done() ? QString() : out.message;
  };
  expectEachRefusedWithoutItsStoredRight({
      {1, 14, [&] { return generatePropertyFees(db(), u"2025"_qs, clerk()).refusal; }},
      {1, 9, [&] { return currentSave(EntryMode::Add); }},
      {1, 7, [&] { return currentSave(EntryMode::Edit); }},
      {1, 10, [&] { return historicSave(EntryMode::Add); }},
      {1, 8, [&] { return historicSave(EntryMode::Edit); }},
      {2, 3, areaChange},
      {2, 3, areaChangeUndone},
      {1, 8, [&] { return deleteHistoryCustomer(db(), u"旧户2"_qs, u"2024"_qs, clerk()); }},
      {2, 6, [&] { return deleteNewAccount(db(), u"旧户1"_qs, u"2024"_qs, clerk()); }},
      {1, 7, [&] { return deleteCurrentCustomer(db(), u"幸福2"_qs, u"2025"_qs, clerk()); }},
  });
}

HC_ON_BOTH_ENGINES(EngineRightsTest);

}  // namespace
}  // namespace hc
