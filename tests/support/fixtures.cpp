#include "fixtures.h"

#include "engine/core/schema_install.h"
#include "engine/core/session.h"

namespace hc::test {

void SchemaTest::SetUp() {
  EngineTest::SetUp();
  if (IsSkipped() || HasFailure()) return;
  session() = Session();
  installMainSchema(db(), QStringLiteral("1"), kAdminPassword);
}

void SchemaTest::TearDown() {
  session() = Session();
  EngineTest::TearDown();
}

void SchemaTest::actAsAdministrator() {
  Session& s = session();
  s.yonghuming = QStringLiteral("admin");
  s.quanxian = QStringLiteral("总部");
  for (QString* r : {&s.right1, &s.right2, &s.right3, &s.right4, &s.right5, &s.right6, &s.right7, &s.right8, &s.right9})
    *r = fullRights();
}

}  // namespace hc::test
