#pragma once

#include <QString>

#include "platform/money/money.h"

namespace hc {

// Whether a field left empty means 0 or is refused like any other non-number.
enum class EmptyText { IsZero, Refused };

// Reads the typed amounts of a settings page, keeping the refusal of the first
// field that is not one, so a page is checked whole before anything is saved.
class SettingsFields {
 public:
  // The amount typed into the field `name`; 0 when it is refused.
  Money amount(const QString& text, const QString& name, EmptyText empty);
  // Empty while every field read so far was an amount.
  const QString& refusal() const { return refusal_; }

 private:
  QString refusal_;
};

}  // namespace hc
