#pragma once

#include <QString>

namespace hc {

// The text of a yes/no column of the customer tables.
inline QString yesNo(bool yes) { return yes ? QStringLiteral("是") : QStringLiteral("否"); }

}  // namespace hc
