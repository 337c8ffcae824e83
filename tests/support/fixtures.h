#pragma once

#include <memory>

#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "test_database.h"

namespace hc::test {

// The administrator password of every test database.
inline const QString kAdminPassword = QStringLiteral("123");

// The administrator as logged in (name and full rights), for work that runs
// with a session of its own, such as another workstation's.
Session administratorSession();

// An EngineTest whose database has the whole schema, the one-row settings and
// the administrator account; the session is reset to its defaults.
class SchemaTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Logs the administrator into the session (name and full rights), without the log-in window.
  void actAsAdministrator();

  // Adds operator `name` to 登陆 with every right: engine writes read the
  // operator's rights from there, whatever the session holds.
  void addOperatorWithEveryRight(const QString& name);
  // Grants or denies one right (column 1..9, position 1-based) of an operator in 登陆.
  void setStoredRight(const QString& name, int column, int position, bool granted);

  // Makes `year` the database's current charge year, as a year change leaves
  // it: money writes refuse a session whose year is another.
  void setDatabaseYear(const QString& year);

  // A started data module over this test's database (kf.ini written for the
  // engine in the test's folder), for windows that need one.
  DataModule& dataModule();

 private:
  std::unique_ptr<DataModule> dataModule_;
};

}  // namespace hc::test
