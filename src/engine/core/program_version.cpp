#include "engine/core/program_version.h"

#include "heatcharge_version.h"

namespace hc {

QString packageVersion() { return QStringLiteral(HEATCHARGE_VERSION); }

}  // namespace hc
