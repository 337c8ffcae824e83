/*
 * Returns the version label the build defines as HEATCHARGE_VERSION_LABEL.
 */
#include "engine/core/program_version.h"

#include "program_version_label.h"

namespace hc {

QString programVersion() { return QStringLiteral(HEATCHARGE_VERSION_LABEL); }

}  // namespace hc
