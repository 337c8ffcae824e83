/*
 * A dialog that gives a district a new name, a new heating station, or both. startChange loads the
 * station list and puts the district and its station into the read-only fields and into the
 * starting new values. The change button passes the old station and district, the new station and
 * the new name to changeDistrict. An empty returned string means success: the read-only fields
 * move to the new values, districtChanged is emitted and the dialog stays open. A non-empty string
 * is shown as a refusal.
 */
#include "gui/masterdata/xiugai_xiaoqv.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/masterdata/area_renames.h"
#include "engine/masterdata/areas.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

TFxiugai_xiaoqv::TFxiugai_xiaoqv(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFxiugai_xiaoqv"_qs);
  setWindowTitle(u"修改小区信息"_qs);

  Label1 = named(new QLabel(u"小区名称"_qs, this), "Label1");
  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit1->setReadOnly(true);
  Label2 = named(new QLabel(u"所属换热站"_qs, this), "Label2");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit2->setReadOnly(true);
  Label3 = named(new QLabel(u"新小区名称"_qs, this), "Label3");
  Edit3 = named(new QLineEdit(this), "Edit3");
  Label4 = named(new QLabel(u"新所属换热站"_qs, this), "Label4");
  ComboBox1 = named(new QComboBox(this), "ComboBox1");
  Button1 = named(new QPushButton(u"修改"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"关闭"_qs, this), "Button2");

  auto* form = new QFormLayout;
  form->addRow(Label1, Edit1);
  form->addRow(Label2, Edit2);
  form->addRow(Label3, Edit3);
  form->addRow(Label4, ComboBox1);
  layOutFormDialog(this, form, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &TFxiugai_xiaoqv::Button1Click);
  // Closing accepts rather than rejects, because any change is already written by then and has
  // been signalled through districtChanged.
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
}

void TFxiugai_xiaoqv::startChange(const QString& station, const QString& district) {
  QStringList stations;
  // If loading the names fails, the error is shown and the list is filled from an empty
  // QStringList.
  showErrors(this, [&] { stations = stationNames(db_); });
  ComboBox1->clear();
  ComboBox1->addItems(stations);
  // If the current station is not in the list, findText gives -1 and the combo box shows no
  // selection.
  ComboBox1->setCurrentIndex(ComboBox1->findText(station));
  Edit1->setText(district);
  Edit2->setText(station);
  Edit3->setText(district);
}

void TFxiugai_xiaoqv::Button1Click() {
  const QString station = ComboBox1->currentText();
  const QString district = Edit3->text();
  QString refusal;
  const bool ran = showErrors(this, [&] {
    // The old values come from the read-only fields, not from startChange's arguments, so after a
    // change they hold the district's current place.
    refusal = changeDistrict(db_, Edit2->text(), Edit1->text(), station, district, session());
  }, u"修改失败\n"_qs);
  if (!ran) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  // A second change starts from where the district is now.
  Edit1->setText(district);
  Edit2->setText(station);
  Q_EMIT districtChanged();
  Prompt::current().information(this, u"修改成功"_qs);
}

}  // namespace hc
