#pragma once

#include <QString>

namespace hc {

// The user manual shipped in the resource folder; the caller opens it (it may be missing).
QString manualPath();

}  // namespace hc
