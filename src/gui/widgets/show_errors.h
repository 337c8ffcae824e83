#pragma once

#include <QString>
#include <exception>

#include "gui/widgets/prompt.h"
#include "platform/db/db_error.h"
#include "platform/money/money.h"

class QWidget;

namespace hc {

// Runs one user action; an error that escapes it is shown in the error box (with
// `prefix` before the engine's message when given) and the window stays usable.
// Returns false when the action failed.
template <typename Action>
bool showErrors(QWidget* parent, Action&& action, const QString& prefix = {}) {
  try {
    action();
    return true;
  } catch (const DbError& e) {
    Prompt::current().error(parent, prefix + e.message());
  } catch (const ConversionError& e) {
    Prompt::current().error(parent, prefix + e.message());
  } catch (const std::exception& e) {
    Prompt::current().error(parent, prefix + QString::fromUtf8(e.what()));
  }
  return false;
}

}  // namespace hc
