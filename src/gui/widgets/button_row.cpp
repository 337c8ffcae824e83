/*
 * Lays the buttons in a horizontal row with a trailing stretch, installed on `owner` or returned
 * unparented.
 */
#include "gui/widgets/button_row.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace hc {

QHBoxLayout* buttonRow(QWidget* owner, std::initializer_list<QPushButton*> buttons) {
  auto* row = owner ? new QHBoxLayout(owner) : new QHBoxLayout;
  for (QPushButton* button : buttons) row->addWidget(button);
  row->addStretch();
  return row;
}

}  // namespace hc
