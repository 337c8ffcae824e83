#pragma once

#include <initializer_list>

class QAbstractButton;
class QLayout;
class QWidget;

namespace hc {

// The layout of the small dialogs: their fields on top, the buttons in a row
// at the bottom right.
void layOutFormDialog(QWidget* dialog, QLayout* fields, std::initializer_list<QAbstractButton*> buttons);

}  // namespace hc
