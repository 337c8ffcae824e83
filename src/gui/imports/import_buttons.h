#pragma once

#include <QGroupBox>
#include <QPushButton>

#include "gui/widgets/button_row.h"
#include "gui/widgets/named.h"

namespace hc {

// Every import window has Button1 (read the workbook), Button2 (apply) and
// Button3 (clear) with the slots of the same numbers.
template <typename Window>
void connectImportButtons(Window* window) {
  QObject::connect(window->Button1, &QPushButton::clicked, window, &Window::Button1Click);
  QObject::connect(window->Button2, &QPushButton::clicked, window, &Window::Button2Click);
  QObject::connect(window->Button3, &QPushButton::clicked, window, &Window::Button3Click);
}

// The three buttons with their usual captions on `parent` (a layout elsewhere
// may take one over), wired to the window's slots.
template <typename Window>
void addImportButtons(Window* window, QWidget* parent) {
  window->Button1 = named(new QPushButton(u"读取EXCLE文件到临时表"_qs, parent), "Button1");
  window->Button2 = named(new QPushButton(u"开始从临时表生成正式收费记录"_qs, parent), "Button2");
  window->Button3 = named(new QPushButton(u"清空临时表"_qs, parent), "Button3");
  connectImportButtons(window);
}

// The group "操作" with the three buttons in a row.
template <typename Window>
QGroupBox* addOperationsGroup(Window* window) {
  auto* group = named(new QGroupBox(u"操作"_qs, window), "GroupBox1");
  addImportButtons(window, group);
  buttonRow(group, {window->Button1, window->Button2, window->Button3});
  return group;
}

}  // namespace hc
