#pragma once

#include <QList>
#include <QString>

namespace hc {

class Database;

// The first steps of a new company, in the order they are taken. Each is done
// when the data it produces is there, whoever made it and however.
enum class StartStep {
  Areas,           // stations and districts (区域设置)
  CustomerTypes,   // customer types with their standards (收费标准设置)
  Customers,       // customers typed in or imported (客户管理)
  ChargeYear,      // a current charge year (创建新收费年度)
  EarlierArrears,  // arrears of years before the program (其他费用成批导入, 历史客户资料补充录入)
  Operators,       // an operator besides admin (权限设置)
};

struct StartStepState {
  StartStep step;
  bool done = false;
};

struct StartChecklist {
  QList<StartStepState> steps;  // every step, in order
  bool dismissed = false;       // closed for good by a clerk
  bool allDone() const;
  // Shown until every step is done or a clerk closed it.
  bool shown() const { return !dismissed && !allDone(); }
};

// Reads the state of every step and the dismissal in one statement. Throws DbError.
StartChecklist readStartChecklist(Database& db);

// Closes the checklist for every workstation of the company. Throws DbError.
void dismissStartChecklist(Database& db);

}  // namespace hc
