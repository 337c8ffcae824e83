#pragma once

#include <QString>

namespace hc {

// The version label at the end of the main-window caption.
inline QString programVersion() { return QStringLiteral("2017.09.01.00.00"); }

// The release, as set in CMake's project(VERSION) and named by the package.
QString packageVersion();

}  // namespace hc
