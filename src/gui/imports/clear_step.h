#pragma once

#include <initializer_list>
#include <utility>

#include "gui/imports/refusal_panel.h"
#include "gui/widgets/show_errors.h"

class QGroupBox;
class QWidget;

namespace hc {

// 清空临时表: `clear()`, whose error is shown and leaves the window as it was;
// then the refusal panels go, their rows being gone. False when it failed.
template <typename Clear>
bool clearStagedRows(QWidget* parent, Clear&& clear, std::initializer_list<QGroupBox*> panels) {
  if (!showErrors(parent, std::forward<Clear>(clear))) return false;
  hidePanels(panels);
  return true;
}

}  // namespace hc
