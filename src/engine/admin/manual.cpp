/*
 * Builds the path of the user manual inside the resource folder.
 */
#include "engine/admin/manual.h"

#include <QDir>

#include "engine/core/data_folder.h"

namespace hc {

QString manualPath() { return QDir(resourceFolder()).filePath(u"岚泰供热采暖收费管理系统使用说明书.doc"_qs); }

}  // namespace hc
