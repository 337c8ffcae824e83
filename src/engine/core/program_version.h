#pragma once

#include <QString>

namespace hc {

// The version label at the end of the main-window caption and in the About window.
inline QString programVersion() { return QStringLiteral("2017.09.01.00.00"); }

}  // namespace hc
