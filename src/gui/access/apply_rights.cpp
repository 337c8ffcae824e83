/*
 * For each guard listed under this window's object name, enables or disables both the action and
 * the button bearing the guard's object name, whichever of them exists.
 */
#include "gui/access/apply_rights.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

#include "engine/access/rights.h"

namespace hc {

void applyRights(QWidget* window, const Session& s) {
  for (const RightGuard& g : rightGuards()) {
    if (g.window != window->objectName()) continue;
    const bool allowed = hasRight(s, g.column, g.position);
    if (auto* action = window->findChild<QAction*>(g.objectName)) action->setEnabled(allowed);
    if (auto* button = window->findChild<QAbstractButton*>(g.objectName)) button->setEnabled(allowed);
  }
}

}  // namespace hc
