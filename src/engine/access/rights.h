#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace hc {

struct Session;

// One category of the rights editor: the functions of one right column, position 1 first.
struct RightCategory {
  QString name;        // "基础数据"
  int column;          // 1 for right1
  QStringList functions;
};

// The six categories shown in the editor; right7 … right9 guard nothing.
const QList<RightCategory>& rightCategories();

// The right string of column 1..9 in the session.
QString rightText(const Session& s, int column);
void setRightText(Session& s, int column, const QString& text);

// 权限管理: the right to edit operators and their rights. At least one
// operator keeps it, or nobody could ever grant rights again.
constexpr int kRightsManagementColumn = 4;
constexpr int kRightsManagementPosition = 2;

// Whether a right string grants the function at `position` (1-based), by the
// rule of hasRight.
bool grants(const QString& rightText, int position);

// Whether the operator may use the function at `position` (1-based) of right
// column `column`: "0" denies, any other character grants. A position beyond the
// end of the string (only in data this system did not write) is granted, as a
// new operator starts with every function granted.
bool hasRight(const Session& s, int column, int position);

// A control guarded by a right: windows disable it at log-in when the right is denied.
struct RightGuard {
  int column;
  int position;
  QString window;      // "TFmain", "TFgenggai_zhuangtai"
  QString objectName;  // the menu item or button
};

// Which log-in right guards which menu item and tool button.
const QList<RightGuard>& rightGuards();

// The text written for a category from its ticks: exactly one character per function.
QString rightTextFromTicks(const QList<bool>& ticks);

}  // namespace hc
