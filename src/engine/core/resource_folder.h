#pragma once

#include <QString>

namespace hc {

// The shipped files' folder for a program in `programFolder`: "resources" beside
// it when there is one (the build tree), else the installed share/heatcharge
// beside its bin (/usr/bin -> /usr/share/heatcharge).
QString resourceFolderOf(const QString& programFolder);

}  // namespace hc
