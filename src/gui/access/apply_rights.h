#pragma once

class QWidget;

namespace hc {

struct Session;

// Enables or disables the guarded menu items and buttons of a window (found by
// object name under the window's object name) from the session's rights; never hides them.
void applyRights(QWidget* window, const Session& s);

}  // namespace hc
