#include "gui/mainwindow/household_icons.h"

#include <QDir>
#include <QHash>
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

// `relative` is below <resources>/icons. A missing file is remembered as a
// null icon too, so it is reported once.
QIcon cachedIcon(const QString& relative) {
  static QHash<QString, QIcon> cache;
  const QString path = QDir(resourceFolder()).filePath(u"icons/"_qs + relative);
  const auto found = cache.constFind(path);
  if (found != cache.constEnd()) return *found;
  return *cache.insert(path, renderSvg(path));
}

QString householdSet(const QString& iconMode) {
  return iconMode == u"图标模式一"_qs ? u"household/round/"_qs : u"household/flat/"_qs;
}

}  // namespace

QIcon HouseholdIcons::household(int index, const QString& iconMode) {
  static const char* const kFiles[kCount] = {
      "0_owing",     "1_not_connected", "2_not_owing",     "3_stopped",        "4_no_agreement",
      "5_withdrawn", "6_occupied",      "7_stopped_owing", "8_occupied_owing", "9_withdrawn_owing"};
  if (index < 0 || index >= kCount) return {};
  return cachedIcon(householdSet(iconMode) + QLatin1String(kFiles[index]) + u".svg"_qs);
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
  static const char* const kFiles[kTreeLevels] = {"0_all_areas", "1_region", "2_district", "3_building",
                                                  "4_unit"};
  if (level < 0 || level >= kTreeLevels) return {};
  return cachedIcon(u"tree/"_qs + QLatin1String(kFiles[level]) + u".svg"_qs);
}

}  // namespace hc
