#pragma once

#include <QSize>

class QScreen;
class QWidget;

namespace hc {

// Room a window's frame (title bar, borders) takes beside its client area.
inline constexpr QSize kWindowFrameAllowance{16, 40};

// The free area of the screen `window` opens on (its parent's screen for a
// dialog), less the room of the window frame.
QSize usableScreenSize(const QWidget* window);

// Opens a top-level window at `preferred` size, or smaller where its screen is
// smaller (counters run 1024x768); its layout then shrinks, wraps or scrolls.
// A window without a parent is centred on the free area of its screen.
void fitToScreen(QWidget* window, QSize preferred);

}  // namespace hc
