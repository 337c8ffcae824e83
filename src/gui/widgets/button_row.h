#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace hc {

// The buttons left to right with the free room after them; the row is the
// layout of `owner` when given, else it is handed to the caller to place.
QHBoxLayout* buttonRow(QWidget* owner, std::initializer_list<QPushButton*> buttons);

}  // namespace hc
