/*
 * Tests log-in and the routines that prepare a session, on the schema fixture's db() and
 * session(). A right password fills the Session and writes one run-log row. A failure writes a
 * 登录失败 row that carries the name and workstation but no password text. Repeated failures of one
 * name impose a growing wait that loginWait reports. A clear password kept in 登陆 is rewritten as a
 * hash on first use, and a name held by two rows lets nobody in. The last tests check
 * normaliseOldData's repairs and how charging settings and the late-fee formula are loaded into
 * the session.
 */
#include "engine/access/login.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "engine/access/operators.h"
#include "engine/access/password_hash.h"
#include "engine/access/rights.h"
#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

class LoginTest : public test::SchemaTest {
 protected:
  // Reads the raw 密码 column, so a test can tell a clear value from one rewritten by
  // isPasswordHash's format.
  QString stored(const QString& user) {
    return db().scalar(u"select 密码 from 登陆 where 用户=:u"_qs, {{u"u"_qs, user}}).toString();
  }
};

TEST_P(LoginTest, RightPasswordFillsTheSessionAndLogs) {
  // The first character of right1 is 0 and the rest are 1, so position 1 of category 1 is expected
  // refused and position 2 granted.
  db().exec(u"update 登陆 set 权限=NULL, right1=:r where 用户='admin'"_qs, {{u"r"_qs, u"0111111111111111"_qs}});
  ASSERT_TRUE(logIn(db(), u"admin"_qs, test::kAdminPassword, session()));
  EXPECT_EQ(session().yonghuming, u"admin"_qs);
  EXPECT_EQ(session().quanxian, u"总部"_qs);  // NULL scope reads as all areas
  EXPECT_FALSE(hasRight(session(), 1, 1));
  EXPECT_TRUE(hasRight(session(), 1, 2));
  // Exactly one row is expected: column 0 holds the user and column 1 the action.
  const ResultTable log = runLogRows(db());
  ASSERT_EQ(log.rowCount(), 1);
  EXPECT_EQ(log.rows[0][0].toString(), u"admin"_qs);
  EXPECT_EQ(log.rows[0][1].toString(), u"登录"_qs);
}

TEST_P(LoginTest, EachFailureIsLoggedWithTheNameAndWorkstationButNothingOfThePassword) {
  // LoginPlace carries the workstation name and the time at which the attempt is counted.
  const LoginPlace place{u"收费台2"_qs, QDateTime::currentDateTime()};
  EXPECT_FALSE(logIn(db(), u"admin"_qs, u"秘密124"_qs, session(), place));
  EXPECT_FALSE(logIn(db(), u"nobody"_qs, test::kAdminPassword, session(), place));
  // An 80-character name, of which the log is expected to keep only the first 50.
  const QString longName(80, u'长');
  EXPECT_FALSE(logIn(db(), longName, u"秘密124"_qs, session(), place));
  // No failed attempt leaves a name in the session.
  EXPECT_TRUE(session().yonghuming.isEmpty());
  const ResultTable log = runLogRows(db());
  ASSERT_EQ(log.rowCount(), 3);
  const QStringList names{u"admin"_qs, u"nobody"_qs, longName.left(50)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(log.rows[i][0].toString(), names[i]);
    EXPECT_EQ(log.rows[i][1].toString(), u"登录失败"_qs);
    EXPECT_EQ(log.rows[i][3].toString(), u"工作站：收费台2"_qs);
    // The nobody attempt used admin's real password, so every cell is scanned for both passwords.
    for (const QVariant& cell : log.rows[i]) {
      EXPECT_FALSE(cell.toString().contains(u"秘密"_qs));
      EXPECT_FALSE(cell.toString().contains(test::kAdminPassword));
    }
  }
}

TEST_P(LoginTest, FiveFailuresOfOneNameMakeTheNextTryWaitUpToThirtySeconds) {
  const QDateTime t0 = QDateTime::currentDateTime();
  auto at = [&](int seconds) { return LoginPlace{u"甲"_qs, t0.addSecs(seconds)}; };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(logIn(db(), u"admin"_qs, u"x"_qs, session(), at(0)).wait.count(), 0);
  // Another name and another workstation count apart and alike.
  EXPECT_FALSE(logIn(db(), u"nobody"_qs, u"x"_qs, session(), at(0)));
  // A second connection makes admin's fifth failure from workstation 乙, and it still counts
  // towards admin.
  auto other = testDatabase().connect();
  EXPECT_FALSE(logIn(*other, u"admin"_qs, u"x"_qs, session(), LoginPlace{u"乙"_qs, t0}));

  // Refused unchecked, even with the right password, and not counted again.
  LoginResult r = logIn(db(), u"admin"_qs, test::kAdminPassword, session(), at(1));
  EXPECT_FALSE(r);
  // One second after the fifth failure, one second of wait is still reported.
  EXPECT_EQ(r.wait.count(), 1);
  EXPECT_TRUE(session().yonghuming.isEmpty());
  // nobody's single failure brings no wait.
  EXPECT_EQ(loginWait(db(), u"nobody"_qs, t0.addSecs(1)).count(), 0);

  // Each further failure waits longer, never above 30 s.
  int t = 2;
  // t runs 2, 6, 14, 30, 60 and ends at 90, each time stepping past the wait just reported. The
  // wait doubles until 16 s, then stays at 30.
  for (int expected : {4, 8, 16, 30, 30}) {
    // A wait of 0 shows the attempt was actually checked, because the previous wait had run out at
    // t.
    EXPECT_EQ(logIn(db(), u"admin"_qs, u"x"_qs, session(), at(t)).wait.count(), 0) << t;
    EXPECT_EQ(loginWait(db(), u"admin"_qs, t0.addSecs(t)).count(), expected) << t;
    t += expected;
  }
  // Ten minutes after the failures the name is free again; a log-in clears the count.
  EXPECT_EQ(loginWait(db(), u"admin"_qs, t0.addSecs(t + 600)).count(), 0);
  // The last failure at 60 s set a 30 s wait that ends at 90 s, so the right password is checked
  // and accepted.
  EXPECT_TRUE(logIn(db(), u"admin"_qs, test::kAdminPassword, session(), at(t)));
  // After the success, one failure gives no wait, showing that the count started again.
  EXPECT_EQ(logIn(db(), u"admin"_qs, u"x"_qs, session(), at(t + 1)).wait.count(), 0);
  EXPECT_EQ(loginWait(db(), u"admin"_qs, t0.addSecs(t + 1)).count(), 0);
}

TEST_P(LoginTest, AClearPasswordCarriedOverIsAcceptedOnceAndRewrittenAsHash) {
  db().exec(u"insert into 登陆 (用户, 密码, 权限) values ('老王', 'abc', '一区')"_qs);
  // A wrong try must leave the clear value untouched.
  EXPECT_FALSE(logIn(db(), u"老王"_qs, u"abd"_qs, session()));
  EXPECT_EQ(stored(u"老王"_qs), u"abc"_qs);
  ASSERT_TRUE(logIn(db(), u"老王"_qs, u"abc"_qs, session()));
  EXPECT_EQ(session().quanxian, u"一区"_qs);
  EXPECT_TRUE(isPasswordHash(stored(u"老王"_qs)));
  // The same password still matches once it is stored as a hash.
  EXPECT_TRUE(logIn(db(), u"老王"_qs, u"abc"_qs, session()));
}

TEST_P(LoginTest, ANameThatTwoOperatorsShareLogsNobodyIn) {
  // Data from before names were unique: both rows carry the same password.
  db().exec(u"drop index 登陆_名称"_qs);
  for (const QString& scope : {u"一区"_qs, u"二区"_qs})
    db().exec(u"insert into 登陆 (用户, 密码, 权限) values ('双名', :密码, :权限)"_qs,
              {{u"密码"_qs, hashPassword(u"abc"_qs)}, {u"权限"_qs, scope}});
  // Both rows match the password, yet the log-in is refused.
  EXPECT_FALSE(logIn(db(), u"双名"_qs, u"abc"_qs, session()));
  EXPECT_TRUE(session().yonghuming.isEmpty());
  db().exec(u"delete from 登陆 where 权限='二区'"_qs);
  EXPECT_TRUE(logIn(db(), u"双名"_qs, u"abc"_qs, session()));
}

TEST_P(LoginTest, NormalisationMendsNullsAndFlagsInOneGo) {
  const QVariantMap year{{u"y"_qs, u"2026"_qs}};
  // 甲 owes a heating fee; 乙 owes nothing; 丙 owes only an opening fee; 丁 is gone.
  db().exec(u"insert into 客户资料 (联系地址, 客户姓名, 供热面积, 供热标准, 小区名称) values "
            "('甲', 'a', 800000, 250000, '幸福'), ('乙', 'b', 1, 1, NULL), ('丙', 'c', 1, 1, '和平')"_qs);
  db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 欠费金额) values "
            "('甲', :y, '供暖年费', 1), ('丙', :y, '开户费', 1), ('丁', '2025', '供暖年费', 1)"_qs, year);
  db().exec(u"insert into 历史客户资料 (联系地址, 年度, 小区名称) values ('丁', '2025', '旧区')"_qs);
  db().exec(u"insert into 交费明细表 (联系地址, 交费年度, 流水号2) values ('甲', :y, 1)"_qs, year);
  db().exec(u"insert into 面积变更记录 (联系地址, 变更年度) values ('丁', :y), ('甲', :y)"_qs, year);

  const NormalisationCounts counts = normaliseOldData(db(), u"2026"_qs);
  EXPECT_EQ(counts.markedNotOwing, 1);  // 乙: no item of the year
  EXPECT_EQ(counts.markedOwing, 1);     // 甲; an opening fee alone does not mark 丙
  auto text = [&](const QString& sql) { return db().scalar(sql).toString(); };
  // 丙 is neither marked owing nor marked not owing, so its flag stays NULL.
  EXPECT_TRUE(db().scalar(u"select 是否欠费 from 客户资料 where 联系地址='丙'"_qs).isNull());
  EXPECT_EQ(text(u"select 是否欠费 from 客户资料 where 联系地址='甲'"_qs), u"是"_qs);
  EXPECT_EQ(text(u"select 是否欠费 from 客户资料 where 联系地址='乙'"_qs), u"否"_qs);
  // 乙's NULL fields are expected to be filled: 当前状态 with 联网 and 已缴费用 with some non-NULL value.
  EXPECT_EQ(text(u"select 当前状态 from 客户资料 where 联系地址='乙'"_qs), u"联网"_qs);
  EXPECT_EQ(text(u"select 小区名称 from 客户资料 where 联系地址='乙'"_qs), QString());
  EXPECT_FALSE(db().scalar(u"select 已缴费用 from 客户资料 where 联系地址='乙'"_qs).isNull());
  // 甲's 供热标准 and 供热面积 are copied from 客户资料 into its detail rows.
  EXPECT_EQ(db().scalar(u"select 供热标准 from 欠费明细表 where 联系地址='甲'"_qs).toLongLong(), 250000);
  EXPECT_EQ(db().scalar(u"select 供热面积 from 交费明细表 where 联系地址='甲'"_qs).toLongLong(), 800000);
  EXPECT_EQ(text(u"select 小区名称 from 欠费明细表 where 联系地址='甲'"_qs), u"幸福"_qs);
  // 丁 has no 客户资料 row, so its 小区名称 is expected to come from 历史客户资料.
  EXPECT_EQ(text(u"select 小区名称 from 欠费明细表 where 联系地址='丁'"_qs), u"旧区"_qs);
  // Of the two rows for 丁 and 甲, only one is expected to remain.
  EXPECT_EQ(db().scalar(u"select count(*) from 面积变更记录"_qs).toInt(), 1);
  // No row of 欠费明细表 may be left with a NULL 滞纳金 or 减免金额.
  EXPECT_EQ(db().scalar(u"select count(*) from 欠费明细表 where 滞纳金 is null or 减免金额 is null"_qs).toInt(), 0);
}

TEST_P(LoginTest, ChargingSettingsDefaultsAndLateFeeFormula) {
  db().exec(u"delete from 收费其他设置"_qs);
  // Empty and unrecognised values are stored, to check which defaults loadChargingSettings falls
  // back to.
  db().exec(u"insert into 收费其他设置 (开户费, 计算精度, 开户费价格, 连续停供提醒, 收款方式) values ('', '', 25000, '是的', 'x')"_qs);
  loadChargingSettings(db(), session());
  // An empty 开户费 becomes 否, an empty 计算精度 becomes 取整, '是的' becomes 是 and 'x' becomes 多种. The
  // absent 停供费 amount reads as a zero Money.
  EXPECT_EQ(session().kaihufei, u"否"_qs);
  EXPECT_EQ(session().jisuan_jingdu, u"取整"_qs);
  EXPECT_EQ(session().shouju_yangshi, u"样式一"_qs);
  EXPECT_EQ(session().kaihufei_jiage, Money::fromRaw(25000));
  EXPECT_EQ(session().tinggongfei_jine, Money());
  EXPECT_EQ(session().lianxu_tinggong_tixing, u"是"_qs);
  EXPECT_EQ(session().shoukuan_fangshi, u"多种"_qs);

  loadLateFeeFormula(db(), session());
  // With no 滞纳金公式 row the formula stays empty, and reloading after the insert picks the row up.
  EXPECT_TRUE(session().zhinajin_gongshi.isEmpty());
  db().exec(u"insert into 滞纳金公式 (公式类型, 百分比) values ('年费百分比', 30000)"_qs);
  loadLateFeeFormula(db(), session());
  EXPECT_EQ(session().zhinajin_gongshi, u"年费百分比"_qs);
  EXPECT_EQ(session().zhinajin_baifenbi, Money::fromRaw(30000));
}

// Instantiates each LoginTest TEST_P for the parameter set the macro supplies.
HC_ON_BOTH_ENGINES(LoginTest);

}  // namespace
}  // namespace hc
