/*
 * Builds the 优惠编辑 dialog: a customer type chosen from the database's types, a ratio typed as text
 * next to a red hint, and an end date that opens on today. The type list is refilled on every
 * show. 确定 hands the three values to addDiscountSetting and closes with Accepted only when no
 * error is raised and no refusal text comes back. The caller reloads its grid only on Accepted.
 */
#include "gui/discounts/youhui_add.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/core/session.h"
#include "engine/discounts/discount_settings.h"
#include "engine/masterdata/customer_types.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

TFyouhui_add::TFyouhui_add(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFyouhui_add"_qs);
  setWindowTitle(u"优惠编辑"_qs);

  ComboBox1 = named(new QComboBox(this), "ComboBox1");
  Edit1 = named(new QLineEdit(this), "Edit1");
  // The hint reads the ratio as a fraction: 0.03 means 3%.
  Label4 = named(new QLabel(u"例如输入0.03就是优惠3%"_qs, this), "Label4");
  Label4->setStyleSheet(u"color: red"_qs);
  dp1 = named(new QDateEdit(QDate::currentDate(), this), "dp1");
  dp1->setCalendarPopup(true);
  dp1->setDisplayFormat(u"yyyy-MM-dd"_qs);
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");

  auto* ratio = new QHBoxLayout;
  ratio->addWidget(Edit1);
  ratio->addWidget(Label4);
  auto* form = new QFormLayout;
  form->addRow(u"客户类型"_qs, ComboBox1);
  form->addRow(u"优惠比率"_qs, ratio);
  form->addRow(u"截止日期"_qs, dp1);
  layOutFormDialog(this, form, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &TFyouhui_add::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFyouhui_add::showEvent(QShowEvent* event) {
  // The types may have changed since the last opening.
  ComboBox1->clear();
  // Because the list was cleared first, a failure to read the types is shown and leaves the list
  // empty.
  showErrors(this, [&] {
    for (const CustomerType& t : customerTypes(db_)) ComboBox1->addItem(t.name);
  });
  QDialog::showEvent(event);
}

void TFyouhui_add::Button1Click() {
  QString refusal;
  if (!showErrors(this, [&] {
        // The ratio is sent as raw text, so addDiscountSetting does its checking. A non-empty
        // return is a refusal, shown as a warning, and the dialog stays open.
        refusal = addDiscountSetting(db_, {ComboBox1->currentText(), Edit1->text(), dp1->date()}, session());
      }))
    return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  accept();
}

}  // namespace hc
