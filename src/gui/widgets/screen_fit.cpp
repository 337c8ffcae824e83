/*
 * Sizes windows to the free area of their screen: screenOf takes the parent's screen, then the
 * window's own, then the primary one, and fitToScreen bounds the preferred size by it and centres
 * only parentless windows.
 */
#include "gui/widgets/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace hc {
namespace {

QScreen* screenOf(const QWidget* window) {
  if (const QWidget* parent = window->parentWidget()) return parent->screen();
  return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

QSize usableScreenSize(const QWidget* window) {
  const QScreen* screen = screenOf(window);
  return screen->availableGeometry().size() - kWindowFrameAllowance;
}

void fitToScreen(QWidget* window, QSize preferred) {
  const QSize size = preferred.boundedTo(usableScreenSize(window));
  window->resize(size);
  if (window->parentWidget()) return;  // a dialog centres itself on its parent, within the screen
  const QRect free = screenOf(window)->availableGeometry();
  // The layout will not shrink below its minimum size hint, so centring uses the size that really
  // shows; the max keeps the top-left corner inside the free area when the window is larger.
  const QSize shown = size.expandedTo(window->minimumSizeHint());
  window->move(std::max(free.left(), free.center().x() - shown.width() / 2),
               std::max(free.top(), free.center().y() - shown.height() / 2));
}

}  // namespace hc
