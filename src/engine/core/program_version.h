#pragma once

#include <QString>

namespace hc {

// The version label at the end of the main-window caption, in the About window
// and printed by --version; it comes from the build (CMakeLists.txt).
QString programVersion();

}  // namespace hc
