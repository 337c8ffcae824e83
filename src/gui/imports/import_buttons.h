#pragma once

#include <QPushButton>

namespace hc {

// Every import window has Button1 (read the workbook), Button2 (apply) and
// Button3 (clear) with the slots of the same numbers.
template <typename Window>
void connectImportButtons(Window* window) {
  QObject::connect(window->Button1, &QPushButton::clicked, window, &Window::Button1Click);
  QObject::connect(window->Button2, &QPushButton::clicked, window, &Window::Button2Click);
  QObject::connect(window->Button3, &QPushButton::clicked, window, &Window::Button3Click);
}

}  // namespace hc
