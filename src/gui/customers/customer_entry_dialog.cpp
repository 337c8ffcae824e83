/*
 * Builds the 客户管理 entry form and moves one CustomerRecord into and out of it. showRecord loads the
 * type and station lists, sets every field, then refills the district, building and unit lists
 * from the chosen parents. readRecord starts from the shown record, so fields with no widget
 * survive. Choosing a station, district or building refills the list below it, while type, status,
 * area and price edits recompute the fee fields. These recomputes are gated by deriveAmounts_ and,
 * for building area, by add mode. Enter moves focus along the form instead of reaching the dialog,
 * except on push buttons.
 */
#include "gui/customers/customer_entry_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/masterdata/areas.h"
#include "engine/masterdata/customer_types.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// NoInsert means typed text is never added as an item. Type, region and status boxes are made
// non-editable, so they can only show listed items.
QComboBox* comboBox(QWidget* parent, const char* name, bool editable = true) {
  auto* box = named(new QComboBox(parent), name);
  box->setEditable(editable);
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

// Replaces the items while keeping the current text, with change signals blocked during the
// rebuild. On a non-editable box setEditText has no line edit to write to, so the box ends with no
// selection. For example, an editable box showing "A栋" refilled with B and C still shows "A栋",
// with no item selected.
void setItems(QComboBox* box, const QStringList& items) {
  const QString text = box->currentText();
  box->blockSignals(true);
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(-1);
  box->setEditText(text);
  box->blockSignals(false);
}

// findText gives -1 for an unlisted text, which clears the selection. An editable box still shows
// the text; a non-editable one shows nothing.
void setText(QComboBox* box, const QString& text) {
  box->blockSignals(true);
  const int i = box->findText(text);
  box->setCurrentIndex(i);
  if (box->isEditable()) box->setEditText(text);
  box->blockSignals(false);
}

void apply(QCheckBox* box, const OptionBox& state) {
  box->setVisible(state.visible);
  box->setChecked(state.checked);
  box->setEnabled(state.enabled);
}

// Uses isHidden rather than isVisible, so a box counts as shown even while the dialog itself is
// off screen.
OptionBox read(const QCheckBox* box) { return {!box->isHidden(), box->isChecked(), box->isEnabled()}; }

}  // namespace

bool PromptDialogue::confirm(const QString& text) { return Prompt::current().confirm(parent_, text); }
void PromptDialogue::inform(const QString& text) { Prompt::current().information(parent_, text); }

// regionName becomes regionBox's object name.
CustomerEntryDialog::CustomerEntryDialog(Database& db, const char* regionName, QWidget* parent)
    : QDialog(parent), db_(db) {
  setWindowTitle(u"客户管理"_qs);
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  auto* page = named(new QWidget, "TabSheet1");
  PageControl1->addTab(page, u"基本信息"_qs);
  GroupBox1 = named(new QGroupBox(u"必填项"_qs, page), "GroupBox1");
  GroupBox2 = named(new QGroupBox(u"选填项"_qs, page), "GroupBox2");

  DBComboBox2 = comboBox(GroupBox1, "DBComboBox2", false);
  regionBox = comboBox(GroupBox1, regionName, false);
  DBComboBox3 = comboBox(GroupBox1, "DBComboBox3");
  DBComboBox4 = comboBox(GroupBox1, "DBComboBox4");
  DBComboBox5 = comboBox(GroupBox1, "DBComboBox5");
  DBEdit12 = named(new QLineEdit(GroupBox1), "DBEdit12");
  CheckBox1 = named(new QCheckBox(u"加入地址"_qs, GroupBox1), "CheckBox1");
  DBEdit13 = named(new QLineEdit(GroupBox1), "DBEdit13");
  DBEdit3 = named(new QLineEdit(GroupBox1), "DBEdit3");
  DBEdit8 = named(new QLineEdit(GroupBox1), "DBEdit8");
  DBEdit16 = named(new QLineEdit(GroupBox1), "DBEdit16");
  DBEdit7 = named(new QLineEdit(GroupBox1), "DBEdit7");
  DBEdit9 = named(new QLineEdit(GroupBox1), "DBEdit9");
  DBEdit11 = named(new QLineEdit(GroupBox1), "DBEdit11");
  DBEdit2 = named(new QLineEdit(GroupBox1), "DBEdit2");
  DBEdit6 = named(new QLineEdit(GroupBox1), "DBEdit6");
  // Filled only from the customer type in typeChosen or from the record.
  DBEdit6->setReadOnly(true);
  DBEdit10 = named(new QLineEdit(GroupBox1), "DBEdit10");
  DBComboBox1 = comboBox(GroupBox1, "DBComboBox1", false);
  cb1 = named(new QCheckBox(u"新开户"_qs, GroupBox1), "cb1");
  cb2 = named(new QCheckBox(u"开户费"_qs, GroupBox1), "cb2");
  cb3 = named(new QCheckBox(u"停供费"_qs, GroupBox1), "cb3");
  cb4 = named(new QCheckBox(u"撤网费"_qs, GroupBox1), "cb4");
  cb5 = named(new QCheckBox(u"占用费"_qs, GroupBox1), "cb5");
  DBEdit5 = named(new QLineEdit(GroupBox2), "DBEdit5");
  DBEdit14 = named(new QLineEdit(GroupBox2), "DBEdit14");
  DBEdit4 = named(new QLineEdit(GroupBox2), "DBEdit4");
  DBComboBox7 = comboBox(GroupBox2, "DBComboBox7");
  DBComboBox7->addItems({u"已审核"_qs, u"有异议"_qs});
  DBEdit1 = named(new QLineEdit(GroupBox2), "DBEdit1");
  DBEdit18 = named(new QLineEdit(GroupBox2), "DBEdit18");
  DBEdit19 = named(new QLineEdit(GroupBox2), "DBEdit19");
  Label18 = new QLabel(u"物业单价"_qs, GroupBox2);
  Label19 = new QLabel(u"物业总额"_qs, GroupBox2);

  auto* required = new QGridLayout(GroupBox1);
  const QList<std::pair<const char16_t*, QWidget*>> fields{
      {u"客户类型", DBComboBox2}, {u"供热区域", regionBox}, {u"小区名称", DBComboBox3}, {u"大楼名称", DBComboBox4},
      {u"单    元", DBComboBox5}, {u"楼    层", DBEdit12},  {u"房 间 号", DBEdit13},   {u"客户姓名", DBEdit3},
      {u"电    话", DBEdit8},     {u"手机号码", DBEdit16},  {u"地    址", DBEdit7},     {u"建筑面积", DBEdit9},
      {u"换算比例", DBEdit11},    {u"供热面积", DBEdit2},   {u"热费标准", DBEdit6},    {u"热费金额", DBEdit10},
      {u"当前状态", DBComboBox1}};
  // Two pairs per row: entry i goes to row i/2, label column (i%2)*2. For example, i=5 (楼层) lands
  // in row 2, label column 2 and field column 3. The 17 entries fill rows 0 to 8, which leaves row
  // 9 for CheckBox1 and the option boxes.
  for (int i = 0; i < fields.size(); ++i) {
    auto* label = new QLabel(QString::fromUtf16(fields[i].first), GroupBox1);
    if (fields[i].second == DBEdit7) label->setStyleSheet(u"color: red"_qs);
    required->addWidget(label, i / 2, (i % 2) * 2);
    required->addWidget(fields[i].second, i / 2, (i % 2) * 2 + 1);
  }
  required->addWidget(CheckBox1, 9, 0);
  auto* boxes = new QHBoxLayout;
  for (QCheckBox* b : {cb1, cb2, cb3, cb4, cb5}) boxes->addWidget(b);
  boxes->addStretch();
  required->addLayout(boxes, 9, 1, 1, 3);

  auto* optional = new QGridLayout(GroupBox2);
  const QList<std::pair<QWidget*, QWidget*>> optionalFields{
      {new QLabel(u"身份证号"_qs, GroupBox2), DBEdit5}, {new QLabel(u"缴费卡号"_qs, GroupBox2), DBEdit14},
      {new QLabel(u"客户单位"_qs, GroupBox2), DBEdit4}, {new QLabel(u"名称审核"_qs, GroupBox2), DBComboBox7},
      {new QLabel(u"备    注"_qs, GroupBox2), DBEdit1}, {Label18, DBEdit18},
      {Label19, DBEdit19}};
  for (int i = 0; i < optionalFields.size(); ++i) {
    optional->addWidget(optionalFields[i].first, i / 2, (i % 2) * 2);
    optional->addWidget(optionalFields[i].second, i / 2, (i % 2) * 2 + 1);
  }
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(GroupBox1);
  pageLayout->addWidget(GroupBox2);

  // activated fires only on user choice, so the setText calls in showRecord trigger none of these
  // handlers.
  connect(DBComboBox2, &QComboBox::activated, this, &CustomerEntryDialog::typeChosen);
  connect(DBComboBox1, &QComboBox::activated, this, &CustomerEntryDialog::statusChosen);
  connect(regionBox, &QComboBox::activated, this, &CustomerEntryDialog::stationChosen);
  connect(DBComboBox3, &QComboBox::activated, this, &CustomerEntryDialog::districtChosen);
  connect(DBComboBox4, &QComboBox::activated, this, &CustomerEntryDialog::buildingChosen);
  // A unit or room change only recomposes the address; there is no list below it to refill.
  connect(DBComboBox5, &QComboBox::activated, this, [this] { composeAddress(); });
  connect(DBEdit13, &QLineEdit::textEdited, this, [this] { composeAddress(); });
  // textEdited fires on typing, not on setText, so loading a record does not recompute amounts.
  connect(DBEdit2, &QLineEdit::textEdited, this, &CustomerEntryDialog::amountsEdited);
  connect(DBEdit9, &QLineEdit::textEdited, this, &CustomerEntryDialog::buildingAreaEdited);
  connect(DBEdit11, &QLineEdit::textEdited, this, &CustomerEntryDialog::buildingAreaEdited);
  connect(DBEdit18, &QLineEdit::textEdited, this, &CustomerEntryDialog::propertyPriceEdited);
  // Enter in DBEdit4 jumps to DBEdit1, and in DBEdit7 to regionBox. Enter anywhere else goes to
  // the next child.
  enterJumps_ = {{DBEdit4, DBEdit1}, {DBEdit7, regionBox}};
}

void CustomerEntryDialog::setStatuses(const QStringList& statuses) { setItems(DBComboBox1, statuses); }

// Lists are loaded before any text is set, so setText can find the record's type and station. The
// district, building and unit boxes are editable, so the texts set just above survive the refills
// that follow.
void CustomerEntryDialog::showRecord(const CustomerRecord& r) {
  // Kept so readRecord can carry over fields the form has no widget for.
  shownRecord_ = r;
  recordId_ = r.id;
  recordYear_ = r.year;
  showErrors(this, [&] {
    QStringList types;
    for (const CustomerType& t : customerTypes(db_)) types.append(t.name);
    setItems(DBComboBox2, types);
    setItems(regionBox, stationNames(db_));
  });
  setText(DBComboBox2, r.type);
  setText(regionBox, r.region);
  setText(DBComboBox3, r.district);
  setText(DBComboBox4, r.building);
  setText(DBComboBox5, r.unit);
  fillDistricts();
  fillBuildings();
  fillUnits();
  DBEdit12->setText(r.floor);
  DBEdit13->setText(r.room);
  DBEdit3->setText(r.name);
  DBEdit8->setText(r.phone);
  DBEdit16->setText(r.mobile);
  DBEdit7->setText(r.address);
  DBEdit9->setText(r.buildingArea);
  DBEdit11->setText(r.ratio);
  DBEdit2->setText(r.area);
  DBEdit6->setText(r.standard);
  DBEdit10->setText(r.heatingFee);
  setText(DBComboBox1, r.status);
  DBEdit5->setText(r.idCard);
  DBEdit14->setText(r.cardNumber);
  DBEdit4->setText(r.company);
  setText(DBComboBox7, r.review);
  DBEdit1->setText(r.remark);
  DBEdit18->setText(r.propertyPrice);
  DBEdit19->setText(r.propertyTotal);
}

CustomerRecord CustomerEntryDialog::readRecord() const {
  CustomerRecord r = shownRecord_;  // keeps what the form does not show
  // id and year come from the values stored by showRecord, not from any widget.
  r.id = recordId_;
  r.year = recordYear_;
  r.type = DBComboBox2->currentText();
  r.region = regionBox->currentText();
  r.district = DBComboBox3->currentText();
  r.building = DBComboBox4->currentText();
  r.unit = DBComboBox5->currentText();
  r.floor = DBEdit12->text();
  r.room = DBEdit13->text();
  r.name = DBEdit3->text();
  r.phone = DBEdit8->text();
  r.mobile = DBEdit16->text();
  r.address = DBEdit7->text();
  r.buildingArea = DBEdit9->text();
  r.ratio = DBEdit11->text();
  r.area = DBEdit2->text();
  r.standard = DBEdit6->text();
  r.heatingFee = DBEdit10->text();
  r.status = DBComboBox1->currentText();
  r.idCard = DBEdit5->text();
  r.cardNumber = DBEdit14->text();
  r.company = DBEdit4->text();
  r.review = DBComboBox7->currentText();
  r.remark = DBEdit1->text();
  r.propertyPrice = DBEdit18->text();
  r.propertyTotal = DBEdit19->text();
  return r;
}

void CustomerEntryDialog::showBoxes(const OptionBoxes& b) {
  apply(cb1, b.newAccount);
  apply(cb2, b.openingFee);
  apply(cb3, b.stopHeating);
  apply(cb4, b.withdrawal);
  apply(cb5, b.occupancy);
}

// The field order matches showBoxes: newAccount, openingFee, stopHeating, withdrawal, occupancy.
OptionBoxes CustomerEntryDialog::readBoxes() const { return {read(cb1), read(cb2), read(cb3), read(cb4), read(cb5)}; }

void CustomerEntryDialog::showMessages(const QStringList& messages) {
  for (const QString& m : messages) Prompt::current().information(this, m);
}

// Only Return and Enter are handled here; every other key takes the dialog's normal path.
void CustomerEntryDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QDialog::keyPressEvent(event);
  QWidget* from = focusWidget();
  // On a push button the dialog's own handling runs, so Enter acts on that button.
  if (qobject_cast<QPushButton*>(from)) return QDialog::keyPressEvent(event);
  for (const auto& [source, target] : enterJumps_) {
    // A focus widget whose parent is the source also counts as the source.
    if (from == source || (from && from->parentWidget() == source)) {
      target->setFocus();
      return;
    }
  }
  // With no jump matched, focus moves to the next widget in tab order, and Enter never reaches the
  // dialog's default handling.
  focusNextChild();
}

// An unknown type changes nothing. A known one sets the standard, and then the fee is recomputed
// from it.
void CustomerEntryDialog::typeChosen() {
  showErrors(this, [&] {
    const std::optional<CustomerType> type = findCustomerType(db_, DBComboBox2->currentText());
    if (!type) return;
    DBEdit6->setText(type->heatingStandard.toString());
    amountsEdited();
  });
}

// If heatingFeeText gives no value, DBEdit10 keeps its text. Otherwise the fee is written only
// when the status is kStatusInUse or empty; any other status writes "0".
void CustomerEntryDialog::amountsEdited() {
  if (!deriveAmounts_) return;
  const FeeSettings settings = FeeSettings::fromSession(session());
  if (const auto fee = heatingFeeText(DBEdit2->text(), DBEdit6->text(), settings))
    DBEdit10->setText(DBComboBox1->currentText() == kStatusInUse || DBComboBox1->currentText().isEmpty() ? *fee
                                                                                                        : u"0"_qs);
}

// Runs only in add mode with both flags set. It writes the heating area and then recomputes the
// fee from it.
void CustomerEntryDialog::buildingAreaEdited() {
  if (!deriveAmounts_ || !deriveBuildingArea_ || mode_ != EntryMode::Add) return;
  if (const auto area = heatingAreaText(DBEdit9->text(), DBEdit11->text(), session().huansuan_gongshi)) {
    DBEdit2->setText(*area);
    amountsEdited();
  }
}

// The property total depends on area and price, but only a price edit recomputes it; amountsEdited
// leaves DBEdit19 alone.
void CustomerEntryDialog::propertyPriceEdited() {
  if (!deriveAmounts_) return;
  if (const auto total = propertyTotalText(DBEdit2->text(), DBEdit18->text(), FeeSettings::fromSession(session())))
    DBEdit19->setText(*total);
}

// Not gated by deriveAmounts_. An empty area or type stops with a warning before any fee or box
// changes. Otherwise the fee follows the status, and the option boxes are recomputed from their
// current states.
void CustomerEntryDialog::statusChosen() {
  Prompt& prompt = Prompt::current();
  if (DBEdit2->text().trimmed().isEmpty()) return prompt.warning(this, u"供热面积不能为空"_qs);
  if (DBComboBox2->currentText().isEmpty()) return prompt.warning(this, u"客户类型不能为空"_qs);
  const QString status = DBComboBox1->currentText();
  if (status != kStatusInUse) {
    DBEdit10->setText(u"0"_qs);
  } else if (const auto fee = heatingFeeText(DBEdit2->text(), DBEdit6->text(), FeeSettings::fromSession(session()))) {
    DBEdit10->setText(*fee);
  }
  showBoxes(boxesForStatus(readBoxes(), status, session()));
}

// Each refill filters by the current texts of the parent boxes.
void CustomerEntryDialog::fillDistricts() {
  showErrors(this, [&] { setItems(DBComboBox3, districtNames(db_, regionBox->currentText())); });
}

void CustomerEntryDialog::fillBuildings() {
  showErrors(this,
             [&] { setItems(DBComboBox4, buildingNames(db_, regionBox->currentText(), DBComboBox3->currentText())); });
}

void CustomerEntryDialog::fillUnits() {
  showErrors(this, [&] {
    setItems(DBComboBox5,
             unitNames(db_, regionBox->currentText(), DBComboBox3->currentText(), DBComboBox4->currentText()));
  });
}

// Only districts are refilled. The building and unit lists keep their old items until a district
// or building is chosen.
void CustomerEntryDialog::stationChosen() { fillDistricts(); }

// Refills the buildings before recomposing the address.
void CustomerEntryDialog::districtChosen() {
  fillBuildings();
  composeAddress();
}

void CustomerEntryDialog::buildingChosen() {
  fillUnits();
  composeAddress();
}

}  // namespace hc
