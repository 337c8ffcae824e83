// The shipped upgrade that makes place and operator names unique, run on a
// database from before it.
#include <gtest/gtest.h>

#include "engine/core/schema_upgrade.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// Turns the current schema's unique name indexes back into plain ones, so duplicate names can be
// stored and the upgrade has to merge them.
class UniqueNamesUpgradeTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops when the base setup was skipped or failed, so the index changes run only on a ready
    // schema.
    if (IsSkipped() || HasFailure()) return;
    // As the schema was: plain indexes on the names, none at all on the stations.
    for (const char16_t* index : {u"区域_名称", u"小区信息_名称", u"大楼信息_名称", u"单元信息_名称", u"登陆_名称"})
      db().exec(u"drop index "_qs + QString::fromUtf16(index));
    // Plain indexes on the same key columns, under names different from the dropped ones.
    db().exec(u"create index 小区信息_键 on 小区信息 (供热站, 小区名称)"_qs);
    db().exec(u"create index 大楼信息_键 on 大楼信息 (供热站, 小区名称, 大楼名称)"_qs);
    db().exec(u"create index 单元信息_键 on 单元信息 (供热站, 小区名称, 大楼名称, 单元名称)"_qs);
    db().exec(u"create index 登陆_用户 on 登陆 (用户)"_qs);
  }

  // Renders each row as '|'-joined text, for comparing with the expected lists.
  QStringList rows(const QString& sql) {
    QStringList out;
    for (const QVariantList& r : db().select(sql).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      out.append(cells.join(u'|'));
    }
    return out;
  }

  // The upgrade reads its steps and target version from this read-only resource database.
  static std::unique_ptr<Database> shipped() {
    ConnectionSettings c;
    c.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
    c.readOnly = true;
    return Database::open(c);
  }

  UpgradeResult upgrade() { return upgradeMainDatabase(db(), *shipped()); }
};

TEST_P(UniqueNamesUpgradeTest, DuplicatesAreMergedIntoTheOldestRowThenTheNamesAreUnique) {
  // 一站 is stored twice, with 排序编号 2 and then 1. The expected result keeps 2, from the first
  // inserted row.
  db().exec(u"insert into 区域 (区域, 排序编号) values ('一站', 2), ('二站', 3), ('一站', 1)"_qs);
  db().exec(u"insert into 小区信息 (供热站, 小区名称) values ('一站', '花园'), ('二站', '花园'), ('一站', '花园'), "
            "('一站', '花园')"_qs);
  db().exec(u"insert into 大楼信息 (供热站, 小区名称, 大楼名称) values ('一站', '花园', '1号楼'), "
            "('一站', '花园', '1号楼'), ('一站', '花园', '2号楼')"_qs);
  db().exec(u"insert into 单元信息 (供热站, 小区名称, 大楼名称, 单元名称) values ('一站', '花园', '1号楼', '1单元'), "
            "('一站', '花园', '1号楼', '1单元')"_qs);
  // 张三 is stored twice with different 权限, and only the first, 一站, survives. The admin row already
  // existed before these inserts, so it sorts first by id.
  db().exec(u"insert into 登陆 (用户, 权限) values ('张三', '一站'), ('李四', '总部'), ('张三', '二站')"_qs);

  const UpgradeResult result = upgrade();
  EXPECT_EQ(result.failed, 0);
  EXPECT_EQ(db().scalar(u"select 版本号 from 版本号"_qs).toString(), normaliseVersion(targetVersion(*shipped(), upgradeTargetWord(db()))));

  EXPECT_EQ(rows(u"select 区域, 排序编号 from 区域 order by 区域"_qs), (QStringList{u"一站|2"_qs, u"二站|3"_qs}));
  EXPECT_EQ(rows(u"select 供热站, 小区名称 from 小区信息 order by 供热站"_qs),
            (QStringList{u"一站|花园"_qs, u"二站|花园"_qs}));
  EXPECT_EQ(rows(u"select 大楼名称 from 大楼信息 order by 大楼名称"_qs), (QStringList{u"1号楼"_qs, u"2号楼"_qs}));
  EXPECT_EQ(rows(u"select 单元名称 from 单元信息"_qs), QStringList{u"1单元"_qs});
  EXPECT_EQ(rows(u"select 用户, 权限 from 登陆 order by id"_qs),
            (QStringList{u"admin|总部"_qs, u"张三|一站"_qs, u"李四|总部"_qs}));

  // After the upgrade, each insert that repeats a kept name must throw a unique-violation DbError.
  // Reaching ADD_FAILURE means the row was stored.
  for (const QString& duplicate : {
           u"insert into 区域 (区域) values ('一站')"_qs,
           u"insert into 小区信息 (供热站, 小区名称) values ('一站', '花园')"_qs,
           u"insert into 大楼信息 (供热站, 小区名称, 大楼名称) values ('一站', '花园', '1号楼')"_qs,
           u"insert into 单元信息 (供热站, 小区名称, 大楼名称, 单元名称) values ('一站', '花园', '1号楼', '1单元')"_qs,
           u"insert into 登陆 (用户) values ('张三')"_qs,
       }) {
    SCOPED_TRACE(duplicate.toStdString());
    try {
      db().exec(duplicate);
      ADD_FAILURE() << "stored twice";
    } catch (const DbError& e) {
      EXPECT_TRUE(e.isUniqueViolation()) << e.nativeCode().toStdString();
    }
  }
}

HC_ON_BOTH_ENGINES(UniqueNamesUpgradeTest);

}  // namespace
}  // namespace hc::test
