#pragma once

#include <QCheckBox>
#include <QString>
#include <optional>

namespace hc {

// A query condition that counts only while its box is ticked.
inline std::optional<QString> checkedText(const QCheckBox* box, const QString& text) {
  if (!box->isChecked()) return std::nullopt;
  return text;
}

}  // namespace hc
