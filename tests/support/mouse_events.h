/*
 * Synthesizes left-button mouse events and delivers them straight to a widget with
 * QApplication::sendEvent, bypassing the event queue. click sends a press and a release;
 * doubleClick follows a click with a double-click event and a second release.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace hc::test {

// What a person's left click (or double click) delivers to a widget.
inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at) {
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
  QApplication::sendEvent(target, &event);
}

inline void click(QWidget* target, QPoint at) {
  sendMouse(target, QEvent::MouseButtonPress, at);
  sendMouse(target, QEvent::MouseButtonRelease, at);
}

inline void doubleClick(QWidget* target, QPoint at) {
  click(target, at);
  sendMouse(target, QEvent::MouseButtonDblClick, at);
  sendMouse(target, QEvent::MouseButtonRelease, at);
}

}  // namespace hc::test
