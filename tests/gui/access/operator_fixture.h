#pragma once

#include <QPushButton>
#include <QTest>

#include "engine/access/operators.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {

// The schema database with the administrator logged in, a region "一区", and a
// scripted prompt that answers OK unless told otherwise.
class OperatorWindowTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    db().exec(QStringLiteral("insert into 区域 (区域, 排序编号) values (:区域, 1)"), {{QStringLiteral("区域"), kRegion}});
  }

  // Adds an operator through the engine, as if made earlier.
  qint64 existingOperator(const QString& name, const QString& password, const QString& scope = QStringLiteral("总部")) {
    EXPECT_EQ(addOperator(db(), name, password, password, scope, session()), QString());
    return findOperator(db(), name).value().id;
  }

  QString storedPassword(const QString& name) {
    return db().scalar(QStringLiteral("select 密码 from 登陆 where 用户=:用户"), {{QStringLiteral("用户"), name}}).toString();
  }

  // Every row of 登陆 with its password, to show that nothing was written.
  QStringList operatorTable() {
    QStringList rows;
    for (const QVariantList& r : db().select(QStringLiteral("select * from 登陆 order by id")).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      rows.append(cells.join(u'|'));
    }
    return rows;
  }

  static void click(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  template <typename T>
  static T* control(QWidget* window, const char* name) {
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  inline static const QString kRegion = QStringLiteral("一区");
  ScriptedPrompt prompt;
};

}  // namespace hc::test
