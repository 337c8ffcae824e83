/*
 * Two actions of the main window: the exit question, and reconnecting the main database connection
 * through DataModule with the result told to the operator.
 */
#include "gui/core/lifecycle.h"

#include "engine/core/data_module.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

bool confirmExit(QWidget* parent) { return Prompt::current().confirm(parent, u"确实要退出吗？"_qs); }

bool reconnectServer(QWidget* parent, DataModule& dm) {
  // On failure showErrors has already shown the error, so false is returned with no further
  // message.
  if (!showErrors(parent, [&] { dm.reconnect(); })) return false;
  Prompt::current().information(parent, u"重新连接成功"_qs);
  return true;
}

}  // namespace hc
