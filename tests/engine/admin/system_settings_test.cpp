/*
 * Tests the system-settings save functions, which write 收费其他设置, 滞纳金公式 and sz.ini and update the
 * session in place. reloaded() rebuilds a session the way log-in does. stored() snapshots both
 * tables and the ini text so a test can prove nothing was written. The tests check that each page
 * survives a fresh log-in on another connection and that the formula row follows the late-fee
 * choice. They also cover invalid input being refused by name, and a failing statement, an
 * unwritable ini or a crash leaving database, ini and session consistent.
 */
#include "engine/admin/system_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "engine/access/login.h"
#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "platform/db/database.h"
#include "support/crashing_child.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// Builds Money from Latin-1 text so cases can write amounts as literals.
Money m(const char* text) { return Money::fromText(QString::fromLatin1(text)); }

// Every setting the window edits, as text, for comparing sessions.
QStringList settingsOf(const Session& s) {
  // Every setting the window edits, with Money fields as text. Two sessions match only if all of
  // them agree.
  return {s.chengxu_quancheng, s.xianshi_danyuan, s.dayin_moshi, s.tubiao_moshi, s.kaihufei, s.tinggongfei,
          s.chewangfei, s.zhanyongfei, s.kaihufei_leixing_danjia, s.kaihufei_jiage.toString(),
          s.kaihufei_guding.toString(), s.tinggongfei_bilv.toString(), s.tinggongfei_jine.toString(),
          s.chewangfei_bilv.toString(), s.zhanyongfei_bilv.toString(), s.jisuan_jingdu, s.shouju_yangshi,
          s.huansuan_gongshi, s.huansuan_bili.toString(), s.shoufeihou_baobiao, s.lianxu_tinggong_tixing,
          s.shoukuan_fangshi, s.zhinajin_gongshi, s.zhinajin_baifenbi.toString()};
}

class SystemSettingsTest : public SchemaTest {
 protected:
  // sz.ini lies in the test database's own folder, so each test writes a separate file.
  QString szIni() { return testDatabase().folder() + u"/sz.ini"_qs; }

  // A session filled as the log-in fills it, from this database and sz.ini.
  Session reloaded(Database& from) {
    Session s;
    s.yonghuming = u"admin"_qs;
    // Branding and workstation values come from sz.ini; charging settings and the late-fee formula
    // come from the given database.
    loadBrandingSettings(szIni(), s);
    loadWorkstationSettings(szIni(), s);
    loadChargingSettings(from, s);
    loadLateFeeFormula(from, s);
    return s;
  }

  // The stored settings and sz.ini, to prove a refused or failed save wrote nothing.
  QStringList stored(Database& from) {
    // Each value is prefixed with its table name, and the ini's whole text is appended when
    // readable. Any write to either shows as a difference.
    QStringList out;
    for (const QString& table : {u"收费其他设置"_qs, u"滞纳金公式"_qs})
      for (const QVariantList& row : from.select(u"select * from "_qs + table).rows)
        for (const QVariant& v : row) out.append(table + u":"_qs + v.toString());
    QFile file(szIni());
    if (file.open(QIODevice::ReadOnly)) out.append(QString::fromUtf8(file.readAll()));
    return out;
  }
  QStringList stored() { return stored(db()); }

  // A session and database that differ from every value the cases save.
  void startFromOtherValues() {
    // Stores values unlike any case saves: display flags on, 直接打印, 样式三, report on. A case's
    // expectations then hold only if its own save changed them.
    session() = reloaded(db());
    Session& s = session();
    ASSERT_TRUE(saveDisplaySettings(db(), szIni(), {true, true, true}, s).ok());
    ASSERT_TRUE(savePrintMode(szIni(), u"直接打印"_qs, s).ok());
    ASSERT_TRUE(saveReceiptStyle(db(), u"样式三"_qs, s).ok());
    ASSERT_TRUE(saveAfterChargeReport(db(), true, s).ok());
  }
};

// Each page saved stores what the log-in reads back, and the session holds it at once.
TEST_P(SystemSettingsTest, EachPageStoresWhatTheLogInReadsBack) {
  struct Case {
    const char* name;
    std::function<SettingsSaved(Session&)> save;
    std::function<void(const Session&)> expect;
  };
  GeneralSettingsInput percent;
  percent.programName = u"城南热力收费系统"_qs;
  percent.stopFee = true;
  percent.stopFeeRate = u"12.5"_qs;
  percent.stopFeeAmount = u"不用"_qs;  // the unused mode's field is not read
  percent.areaRatio = u"1.25"_qs;
  percent.lateFee = LateFeeChoice::AnnualPercent;
  percent.annualPercent = u"3.5"_qs;
  percent.warnTwoYearsStopped = true;

  // Copies the percent input, then switches the stop fee to a fixed amount and the late fee to
  // days times percent.
  GeneralSettingsInput fixed = percent;
  fixed.stopFeeMode = StopFeeMode::FixedAmount;
  fixed.stopFeeAmount = u"35"_qs;
  fixed.lateFee = LateFeeChoice::DaysTimesPercent;
  fixed.daysPercent = u"0.05"_qs;

  GeneralSettingsInput noLateFee = percent;
  noLateFee.programName.clear();
  noLateFee.stopFee = false;
  noLateFee.stopFeeRate.clear();  // empty is 0
  noLateFee.lateFee = LateFeeChoice::None;

  ChargingSettingsInput unified;
  unified.multiplePaymentMethods = true;
  unified.openingFee = true;
  unified.openingFeePrice = u"28.5"_qs;
  unified.withdrawalFee = true;
  unified.withdrawalRate = u"15"_qs;
  unified.occupancyFee = true;
  // An empty occupancy rate is read as zero, as the expected Money() shows.
  unified.occupancyRate = u""_qs;
  unified.rounding = u"角分"_qs;

  ChargingSettingsInput fixedOpening = unified;
  fixedOpening.openingFeeMode = OpeningFeeMode::UnifiedFixedAmount;
  fixedOpening.openingFeeFixed = u"200"_qs;
  // In fixed-amount mode the unified price is not read, so "x" causes no refusal.
  fixedOpening.openingFeePrice = u"x"_qs;

  ChargingSettingsInput perType = unified;
  perType.openingFeeMode = OpeningFeeMode::PricePerCustomerType;
  perType.multiplePaymentMethods = false;
  perType.rounding = u"四舍五入"_qs;

  ChargingSettingsInput noOpeningFee = unified;  // a price of 0 is fine when no opening fee is charged
  noOpeningFee.openingFee = false;
  noOpeningFee.openingFeePrice = u"0"_qs;

  const QString ini = szIni();
  const Case cases[] = {
      {"stop fee by percent, annual late fee",
       [&](Session& s) { return saveGeneralSettings(db(), ini, percent, s); },
       [](const Session& s) {
         EXPECT_EQ(s.chengxu_quancheng, u"城南热力收费系统"_qs);
         EXPECT_EQ(s.tinggongfei, u"是"_qs);
         EXPECT_EQ(s.tinggongfei_bilv, m("12.5"));
         // Percent mode stores no fixed amount, although the input field held text.
         EXPECT_EQ(s.tinggongfei_jine, Money());
         EXPECT_EQ(s.huansuan_bili, m("1.25"));
         EXPECT_EQ(s.zhinajin_gongshi, u"年费百分比"_qs);
         EXPECT_EQ(s.zhinajin_baifenbi, m("3.5"));
         EXPECT_EQ(s.lianxu_tinggong_tixing, u"是"_qs);
       }},
      {"fixed stop fee zeroes the rate, late fee by days",
       [&](Session& s) { return saveGeneralSettings(db(), ini, fixed, s); },
       [](const Session& s) {
         // Fixed-amount mode zeroes the rate.
         EXPECT_EQ(s.tinggongfei_bilv, Money());
         EXPECT_EQ(s.tinggongfei_jine, m("35"));
         EXPECT_EQ(s.zhinajin_gongshi, u"天数乘以欠费百分比"_qs);
         EXPECT_EQ(s.zhinajin_baifenbi, m("0.05"));
       }},
      {"no late fee",
       [&](Session& s) { return saveGeneralSettings(db(), ini, noLateFee, s); },
       [](const Session& s) {
         EXPECT_EQ(s.tinggongfei, u"否"_qs);
         EXPECT_EQ(s.tinggongfei_bilv, Money());
         // With no late fee the formula name is empty and its percent zero.
         EXPECT_TRUE(s.zhinajin_gongshi.isEmpty());
         EXPECT_EQ(s.zhinajin_baifenbi, Money());
       }},
      {"unified opening-fee price",
       [&](Session& s) { return saveChargingSettings(db(), unified, s); },
       [](const Session& s) {
         EXPECT_EQ(s.shoukuan_fangshi, u"多种"_qs);
         EXPECT_EQ(s.kaihufei, u"是"_qs);
         EXPECT_EQ(s.kaihufei_jiage, m("28.5"));
         EXPECT_EQ(s.kaihufei_guding, Money());
         // 否 because the price is unified, not set per customer type.
         EXPECT_EQ(s.kaihufei_leixing_danjia, u"否"_qs);
         EXPECT_EQ(s.chewangfei_bilv, m("15"));
         EXPECT_EQ(s.zhanyongfei, u"是"_qs);
         EXPECT_EQ(s.zhanyongfei_bilv, Money());
         EXPECT_EQ(s.jisuan_jingdu, u"角分"_qs);
       }},
      {"fixed opening fee",
       [&](Session& s) { return saveChargingSettings(db(), fixedOpening, s); },
       [](const Session& s) {
         EXPECT_EQ(s.kaihufei_jiage, Money());
         EXPECT_EQ(s.kaihufei_guding, m("200"));
         EXPECT_EQ(s.kaihufei_leixing_danjia, u"否"_qs);
       }},
      {"opening fee per customer type",
       [&](Session& s) { return saveChargingSettings(db(), perType, s); },
       [](const Session& s) {
         EXPECT_EQ(s.kaihufei_jiage, Money());
         EXPECT_EQ(s.kaihufei_guding, Money());
         EXPECT_EQ(s.kaihufei_leixing_danjia, u"是"_qs);
         EXPECT_EQ(s.shoukuan_fangshi, u"单一"_qs);
         EXPECT_EQ(s.jisuan_jingdu, u"四舍五入"_qs);
       }},
      {"no opening fee with price 0",
       [&](Session& s) { return saveChargingSettings(db(), noOpeningFee, s); },
       [](const Session& s) {
         EXPECT_EQ(s.kaihufei, u"否"_qs);
         EXPECT_EQ(s.kaihufei_jiage, Money());
       }},
      {"display page", [&](Session& s) { return saveDisplaySettings(db(), ini, {false, false, false}, s); },
       [](const Session& s) {
         EXPECT_EQ(s.xianshi_danyuan, u"否"_qs);
         EXPECT_EQ(s.tubiao_moshi, u"默认模式"_qs);
         EXPECT_EQ(s.huansuan_gongshi, u"除"_qs);
       }},
      {"receipt style", [&](Session& s) { return saveReceiptStyle(db(), u"样式二"_qs, s); },
       [](const Session& s) { EXPECT_EQ(s.shouju_yangshi, u"样式二"_qs); }},
      {"print mode", [&](Session& s) { return savePrintMode(ini, u"不打印"_qs, s); },
       [](const Session& s) { EXPECT_EQ(s.dayin_moshi, u"不打印"_qs); }},
      {"after-charge report", [&](Session& s) { return saveAfterChargeReport(db(), false, s); },
       [](const Session& s) { EXPECT_EQ(s.shoufeihou_baobiao, u"否"_qs); }},
  };
  // Each case starts over, saves and checks the session. It then logs in again through a second
  // connection and requires every setting to match.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset stops a case from passing on values an earlier case left.
    startFromOtherValues();
    const SettingsSaved saved = c.save(session());
    EXPECT_TRUE(saved.ok()) << saved.refusal.toStdString() << saved.iniError.toStdString();
    c.expect(session());
    // Another workstation's log-in reads the same values.
    auto other = testDatabase().connect();
    Session fresh = reloaded(*other);
    EXPECT_EQ(settingsOf(fresh), settingsOf(session()));
    // 收费其他设置 keeps exactly one row. 滞纳金公式 keeps at most one, and none when no late fee is charged.
    EXPECT_EQ(db().scalar(u"select count(*) from 收费其他设置"_qs).toInt(), 1);
    EXPECT_LE(db().scalar(u"select count(*) from 滞纳金公式"_qs).toInt(), 1);
  }
}

TEST_P(SystemSettingsTest, AFormulaRowIsCreatedOrDeletedAndTheSettingsRowAddedWhenMissing) {
  actAsAdministrator();
  // Both tables are emptied, so the save must insert the settings row itself.
  db().exec(u"delete from 收费其他设置"_qs);
  db().exec(u"delete from 滞纳金公式"_qs);
  GeneralSettingsInput in;
  in.lateFee = LateFeeChoice::AnnualPercent;
  ASSERT_TRUE(saveGeneralSettings(db(), szIni(), in, session()).ok());
  EXPECT_EQ(db().scalar(u"select count(*) from 收费其他设置"_qs).toInt(), 1);
  ResultTable formula = db().select(u"select 公式类型, 百分比 from 滞纳金公式"_qs);
  ASSERT_EQ(formula.rowCount(), 1);
  EXPECT_EQ(formula.rows[0][0].toString(), u"年费百分比"_qs);
  // annualPercent keeps its default, and the stored percent equals the raw integer of Money 3.
  EXPECT_EQ(formula.rows[0][1].toLongLong(), m("3").raw());

  in.lateFee = LateFeeChoice::None;
  ASSERT_TRUE(saveGeneralSettings(db(), szIni(), in, session()).ok());
  // Choosing no late fee deletes the formula row but keeps the settings row.
  EXPECT_EQ(db().scalar(u"select count(*) from 滞纳金公式"_qs).toInt(), 0);
  EXPECT_EQ(db().scalar(u"select count(*) from 收费其他设置"_qs).toInt(), 1);
}

// A field that is not an amount is named, and nothing of the page is written.
TEST_P(SystemSettingsTest, ABadFieldIsNamedAndNothingIsWritten) {
  struct Case {
    std::function<SettingsSaved(Session&)> save;
    QString refusal;
  };
  // Builds a save from a valid general input with one field changed. The returned function holds
  // the change and this by value.
  auto general = [&](const std::function<void(GeneralSettingsInput&)>& change) {
    return [this, change](Session& s) {
      GeneralSettingsInput in;
      in.programName = u"新名称"_qs;
      in.lateFee = LateFeeChoice::AnnualPercent;
      change(in);
      return saveGeneralSettings(db(), szIni(), in, s);
    };
  };
  auto charging = [&](const std::function<void(ChargingSettingsInput&)>& change) {
    return [this, change](Session& s) {
      ChargingSettingsInput in;
      in.openingFee = true;
      in.rounding = u"角"_qs;
      change(in);
      return saveChargingSettings(db(), in, s);
    };
  };
  // One refusal text for "0", "0.00" and " ", so blank text counts as a zero price here.
  const QString zeroPrice =
      u"保存失败！！您的选择为收取开户费，并且为统一单价模式，但开户费单价设置为0，请重新设置开户费统一单价"_qs;
  const Case cases[] = {
      {general([](auto& in) { in.stopFeeRate = u"二十"_qs; }), u"停供费比率必须是数字"_qs},
      {general([](auto& in) {
         in.stopFeeMode = StopFeeMode::FixedAmount;
         in.stopFeeAmount = u"1.2.3"_qs;
       }),
       u"停供费金额必须是数字"_qs},
      {general([](auto& in) { in.areaRatio = QString(); }), u"建筑和供热面积换算比例必须是数字"_qs},
      {general([](auto& in) { in.annualPercent = u"3%"_qs; }), u"滞纳金百分比必须是数字"_qs},
      {general([](auto& in) {
         in.lateFee = LateFeeChoice::DaysTimesPercent;
         // Six decimals, more than the four allowed.
         in.daysPercent = u"0.000001"_qs;
       }),
       u"滞纳金百分比最多保留四位小数"_qs},
      {general([](auto& in) { in.stopFeeRate = u"-20"_qs; }), u"停供费比率不能为负数"_qs},
      {charging([](auto& in) { in.openingFeePrice = u"30元"_qs; }), u"开户费单价必须是数字"_qs},
      {charging([](auto& in) {
         in.openingFeeMode = OpeningFeeMode::UnifiedFixedAmount;
         in.openingFeeFixed = u"abc"_qs;
       }),
       u"开户费固定金额必须是数字"_qs},
      {charging([](auto& in) { in.withdrawalRate = u"x"_qs; }), u"撤网费比率必须是数字"_qs},
      {charging([](auto& in) { in.occupancyRate = u"9999999999999999"_qs; }), u"占网费比率的数值过大"_qs},
      {charging([](auto& in) { in.openingFeePrice = u"0"_qs; }), zeroPrice},
      {charging([](auto& in) { in.openingFeePrice = u"0.00"_qs; }), zeroPrice},
      {charging([](auto& in) { in.openingFeePrice = u" "_qs; }), zeroPrice},
  };
  session() = reloaded(db());
  const QStringList sessionBefore = settingsOf(session());
  const QStringList before = stored();
  // Each refusal must leave tables, ini and session as they were, including after earlier cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal.toStdString());
    const SettingsSaved saved = c.save(session());
    EXPECT_EQ(saved.refusal, c.refusal);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(settingsOf(session()), sessionBefore);
  }
}

TEST_P(SystemSettingsTest, AFailingStatementLeavesDatabaseIniAndSessionAsBefore) {
  session() = reloaded(db());
  const QStringList sessionBefore = settingsOf(session());
  const QStringList before = stored();
  // The formula table cannot be written: the settings row written before it goes back too.
  db().exec(u"alter table 滞纳金公式 rename to 滞纳金公式_停用"_qs);
  GeneralSettingsInput in;
  in.programName = u"不应保存"_qs;
  in.stopFee = true;
  in.lateFee = LateFeeChoice::AnnualPercent;
  // The rename makes the formula statement fail. The settings row written before it in the same
  // save must be rolled back, with the ini and session unchanged.
  EXPECT_THROW(saveGeneralSettings(db(), szIni(), in, session()), DbError);
  // Renamed back before comparing so stored() can read the table again.
  db().exec(u"alter table 滞纳金公式_停用 rename to 滞纳金公式"_qs);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(settingsOf(session()), sessionBefore);
}

TEST_P(SystemSettingsTest, AnUnwritableIniKeepsTheCommittedDatabaseAndTheOldSession) {
  session() = reloaded(db());
  const QStringList sessionBefore = settingsOf(session());
  // A folder at the ini path makes the file impossible to write.
  ASSERT_TRUE(QDir().mkpath(szIni()));  // a folder where the file should be
  const SettingsSaved saved = saveDisplaySettings(db(), szIni(), {true, true, true}, session());
  // Not a refusal: the database part committed, leaving 换算比例公式 at 乘, and iniError says so. The
  // session keeps its old values.
  EXPECT_TRUE(saved.refusal.isEmpty());
  EXPECT_TRUE(saved.iniError.startsWith(u"数据库中的设置已保存"_qs)) << saved.iniError.toStdString();
  EXPECT_EQ(db().scalar(u"select 换算比例公式 from 收费其他设置"_qs).toString(), u"乘"_qs);
  EXPECT_EQ(settingsOf(session()), sessionBefore);

  // savePrintMode writes only sz.ini, so the whole save fails and the print mode stays 打印预览.
  EXPECT_FALSE(savePrintMode(szIni(), u"不打印"_qs, session()).ok());
  EXPECT_EQ(session().dayin_moshi, u"打印预览"_qs);
}

// The first page writes two tables: a crash after any statement leaves both
// exactly as before or exactly as saved.
TEST_P(SystemSettingsTest, ACrashLeavesBothTablesBeforeOrAfter) {
  const QStringList before = stored();
  GeneralSettingsInput in;
  in.stopFee = true;
  in.stopFeeRate = u"7"_qs;
  in.lateFee = LateFeeChoice::DaysTimesPercent;
  const QString ini = szIni();
  int crashesBefore = 0;
  // runInCrashingChild runs the save in a child that exits with kFaultExitCode at statement n. n
  // rises until a run saves, and 50 caps the search.
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 50) << "the save never finished";
    const int code = runInCrashingChild(testDatabase(), n, [&](Database& child) {
      Session s;
      s.yonghuming = u"admin"_qs;
      return saveGeneralSettings(child, ini, in, s).ok();
    });
    // Any other exit code means the child failed some other way.
    ASSERT_TRUE(code == 0 || code == Database::kFaultExitCode) << "statement " << n << " exit " << code;
    auto reopened = testDatabase().connect();
    const QStringList now = stored(*reopened);
    // Unchanged data must come from a crash; a clean exit that saved nothing fails here.
    if (now == before) {
      ASSERT_NE(code, 0) << "statement " << n;
      ++crashesBefore;
      continue;
    }
    const Session fresh = reloaded(*reopened);
    EXPECT_EQ(fresh.tinggongfei, u"是"_qs);
    EXPECT_EQ(fresh.tinggongfei_bilv, m("7"));
    EXPECT_EQ(fresh.zhinajin_gongshi, u"天数乘以欠费百分比"_qs);
    // daysPercent was left unset, and the saved days-times-percent rate is 0.05.
    EXPECT_EQ(fresh.zhinajin_baifenbi, m("0.05"));
    // At least two statements crashed with nothing saved, so the save spans several statements and
    // they all counted as one.
    EXPECT_GT(crashesBefore, 1);
    break;
  }
}

HC_ON_BOTH_ENGINES(SystemSettingsTest);

}  // namespace
}  // namespace hc::test
