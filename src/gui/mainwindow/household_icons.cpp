#include "gui/mainwindow/household_icons.h"

#include <array>
#include <optional>

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtDebug>

#include "engine/core/data_folder.h"

namespace hc {

namespace {

// Rendered here rather than through the svg icon-engine plugin, so the
// pictures do not depend on which Qt plugins a machine has.
constexpr int kRenderedSizes[] = {16, 20, 24, 32, 48, 64, 96, 128};

QIcon renderSvg(const QString& path) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) {
    qWarning().noquote() << "图标文件无法读取：" << path;
    return {};
  }
  QIcon icon;
  for (const int size : kRenderedSizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// One slot per picture, filled on first use. A missing file is kept as a null
// icon too, so it is reported once. The path is only built on that first use:
// a list of many thousand households asks for its pictures again and again.
QIcon loadOnce(std::optional<QIcon>& slot, QLatin1String folder, QLatin1String file) {
  if (!slot) slot = renderSvg(QDir(resourceFolder()).filePath(u"icons/"_qs + folder + file + u".svg"_qs));
  return *slot;
}

}  // namespace

QIcon HouseholdIcons::household(int index, const QString& iconMode) {
  static constexpr QLatin1String kFiles[kCount] = {
      QLatin1String("0_owing"),          QLatin1String("1_not_connected"),  QLatin1String("2_not_owing"),
      QLatin1String("3_stopped"),        QLatin1String("4_no_agreement"),   QLatin1String("5_withdrawn"),
      QLatin1String("6_occupied"),       QLatin1String("7_stopped_owing"),  QLatin1String("8_occupied_owing"),
      QLatin1String("9_withdrawn_owing")};
  static std::array<std::optional<QIcon>, kCount> flat, round;
  if (index < 0 || index >= kCount) return {};
  // "图标模式一" is the round set; any other mode text means the default flat set.
  if (iconMode == u"图标模式一"_qs) return loadOnce(round[index], QLatin1String("household/round/"), kFiles[index]);
  return loadOnce(flat[index], QLatin1String("household/flat/"), kFiles[index]);
}

// The legend shows the very pictures of the list, so it cannot drift from them.
QIcon HouseholdIcons::legend(LegendKind kind, const QString& iconMode) {
  switch (kind) {
    case LegendKind::Owing: return household(kOwing, iconMode);
    case LegendKind::NotOwing: return household(kNotOwing, iconMode);
    case LegendKind::Stopped: return household(kStopped, iconMode);
  }
  return {};
}

QIcon HouseholdIcons::treeNode(int level) {
  static constexpr QLatin1String kFiles[kTreeLevels] = {QLatin1String("0_all_areas"), QLatin1String("1_region"),
                                                         QLatin1String("2_district"), QLatin1String("3_building"),
                                                         QLatin1String("4_unit")};
  static std::array<std::optional<QIcon>, kTreeLevels> icons;
  if (level < 0 || level >= kTreeLevels) return {};
  return loadOnce(icons[level], QLatin1String("tree/"), kFiles[level]);
}

}  // namespace hc
