#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace hc {

// Replaces every [名字] in `text` by lookup(名字); an unknown name prints as
// nothing. A '[' without its ']' stays as written.
QString fillPlaceholders(const QString& text, const std::function<std::optional<QString>(const QString&)>& lookup);

}  // namespace hc
