#pragma once

#include <QIcon>
#include <QString>

namespace hc {

// The pictures of the main window: the household icons of the list view (by
// status and arrears), the legend beside the status filters and the area-tree
// icons. Each picture is read once and then shared, so a list of many thousand
// households reads no file per item.
class HouseholdIcons {
 public:
  // Household picture indexes, fixed by meaning (the list view stores them).
  static constexpr int kOwing = 0;
  static constexpr int kNotConnected = 1;   // 未联网
  static constexpr int kNotOwing = 2;
  static constexpr int kStopped = 3;        // 停供
  static constexpr int kNoAgreement = 4;    // 未签协议
  static constexpr int kWithdrawn = 5;      // 撤网户
  static constexpr int kOccupied = 6;       // 占用
  static constexpr int kStoppedOwing = 7;
  static constexpr int kOccupiedOwing = 8;
  static constexpr int kWithdrawnOwing = 9;
  static constexpr int kCount = 10;

  enum class LegendKind { Owing, NotOwing, Stopped };

  // Tree levels: 0 "全部区域", 1 region, 2 district, 3 building, 4 unit.
  static constexpr int kTreeLevels = 5;

  // `iconMode` is the setting 图标模式: "图标模式一" picks the round set, any
  // other text the flat default set. A null icon for an index out of range.
  static QIcon household(int index, const QString& iconMode);
  static QIcon legend(LegendKind kind, const QString& iconMode);
  static QIcon treeNode(int level);
};

}  // namespace hc
