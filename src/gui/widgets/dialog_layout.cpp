/*
 * Builds a small dialog's layout: a vertical box set on the dialog, holding the given fields above
 * a row of buttons pushed right by a leading stretch.
 */
#include "gui/widgets/dialog_layout.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace hc {

void layOutFormDialog(QWidget* dialog, QLayout* fields, std::initializer_list<QAbstractButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QAbstractButton* b : buttons) row->addWidget(b);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(fields);
  layout->addLayout(row);
}

}  // namespace hc
