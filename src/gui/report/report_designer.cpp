/*
 * Builds the template designer dialog and keeps its widgets and the TemplateDraft in step. The
 * page and band spin boxes write straight into the draft. The draft's changed signal writes the
 * values back to the boxes with their signals blocked, and rowsChanged refreshes the area choices
 * and the selection. The preview and the object table share one selected object, and both of their
 * change signals lead to selectRow, which updates both. Saving writes the draft through
 * saveTemplate. Restoring deletes the saved copy and resets the draft to the shipped template.
 */
#include "gui/report/report_designer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/report/designer_object_model.h"
#include "gui/report/designer_preview.h"
#include "gui/report/template_draft.h"
#include "gui/report/template_store.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "platform/report/report_error.h"
#include "platform/report/report_template_loader.h"

namespace hc {
namespace {

// The loader's page bounds.
constexpr double kMinPageMm = 20, kMaxPageMm = 2000;

// The order of the band spin boxes. BandHeights and the names array in buildBandBox are indexed in
// step with this array.
const DesignArea kBands[] = {DesignArea::Title, DesignArea::Header, DesignArea::Detail, DesignArea::Summary,
                             DesignArea::Footer};

QDoubleSpinBox* millimetres(QWidget* parent, const char* name, double min, double max) {
  auto* spin = named(new QDoubleSpinBox(parent), name);
  spin->setDecimals(2);
  spin->setSingleStep(0.5);
  spin->setRange(min, max);
  spin->setSuffix(QStringLiteral(" 毫米"));
  // A value counts when typed out (Enter or leaving the box), not at each key.
  spin->setKeyboardTracking(false);
  return spin;
}

}  // namespace

ReportDesigner::ReportDesigner(const QString& dataFolder, const QString& fileName, const ReportTemplate& tmpl,
                               const ReportData& sample, QWidget* parent)
    : QDialog(parent), dataFolder_(dataFolder), fileName_(fileName), draft_(new TemplateDraft(tmpl, this)) {
  setObjectName(QStringLiteral("ReportDesigner"));
  setWindowTitle(QStringLiteral("报表设计 - ") + fileName);
  model_ = new DesignerObjectModel(*draft_, this);

  Preview = named(new DesignerPreview(*draft_, sample, this), "Preview");
  ObjectTable = named(new QTableView(this), "ObjectTable");
  ObjectTable->setModel(model_);
  ObjectTable->setItemDelegate(new DesignerObjectDelegate(ObjectTable));
  ObjectTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  ObjectTable->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key starts editing, so typing into a cell replaces its value without a double-click.
  ObjectTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  ObjectTable->horizontalHeader()->setSectionResizeMode(DesignerObjectModel::Content, QHeaderView::Stretch);
  ObjectTable->verticalHeader()->setDefaultSectionSize(ObjectTable->fontMetrics().height() + 8);
  PreviewNote = named(new QLabel(this), "PreviewNote");
  PreviewNote->setWordWrap(true);
  PreviewNote->setStyleSheet(QStringLiteral("color: #a0522d"));

  NewArea = named(new QComboBox(this), "NewArea");
  NewKind = named(new QComboBox(this), "NewKind");
  NewKind->addItems(DesignerObjectModel::kindNames());
  AddButton = named(new QPushButton(QStringLiteral("添加"), this), "AddButton");
  RemoveButton = named(new QPushButton(QStringLiteral("删除"), this), "RemoveButton");
  SaveButton = named(new QPushButton(QStringLiteral("保存"), this), "SaveButton");
  RestoreButton = named(new QPushButton(QStringLiteral("恢复默认"), this), "RestoreButton");
  CancelButton = named(new QPushButton(QStringLiteral("取消"), this), "CancelButton");
  SaveButton->setDefault(true);

  auto* top = new QHBoxLayout;
  top->addWidget(buildPageBox());
  top->addWidget(buildBandBox());
  top->addStretch();
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(Preview);
  splitter->addWidget(ObjectTable);
  // The preview gets three parts of the height and the table two.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(QStringLiteral("添加到"), this));
  buttons->addWidget(NewArea);
  buttons->addWidget(NewKind);
  buttons->addWidget(AddButton);
  buttons->addWidget(RemoveButton);
  buttons->addStretch();
  for (QPushButton* b : {SaveButton, RestoreButton, CancelButton}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);
  layout->addWidget(PreviewNote);
  layout->addLayout(buttons);
  fitToScreen(this, {1180, 820});

  connect(AddButton, &QPushButton::clicked, this, &ReportDesigner::AddButtonClick);
  connect(RemoveButton, &QPushButton::clicked, this, &ReportDesigner::RemoveButtonClick);
  connect(SaveButton, &QPushButton::clicked, this, &ReportDesigner::SaveButtonClick);
  connect(RestoreButton, &QPushButton::clicked, this, &ReportDesigner::RestoreButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // A selection from either side goes through selectRow, which then sets the other side.
  connect(Preview, &DesignerPreview::selectedRowChanged, this, &ReportDesigner::selectRow);
  connect(ObjectTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { selectRow(current.isValid() ? current.row() : -1); });
  connect(Preview, &DesignerPreview::problemChanged, PreviewNote, [this](const QString& problem) {
    PreviewNote->setText(problem.isEmpty() ? QString() : QStringLiteral("预览：") + problem);
  });
  // The preview rendered in its own constructor, before this connection existed, so its first
  // problem text is copied here by hand.
  PreviewNote->setText(Preview->problem().isEmpty() ? QString() : QStringLiteral("预览：") + Preview->problem());
  connect(draft_, &TemplateDraft::changed, this, &ReportDesigner::showTemplateValues);
  connect(draft_, &TemplateDraft::rowsChanged, this, [this] {
    fillAreaChoices();
    // fillAreaChoices runs first, so selectRow can find the selected row's area in the rebuilt
    // list.
    selectRow(Preview->selectedRow());  // a reset table lost its selection
  });
  fillAreaChoices();
  showTemplateValues();
  // Starts on the first object, or on nothing when the template has no objects.
  selectRow(draft_->rowCount() > 0 ? 0 : -1);
}

QWidget* ReportDesigner::buildPageBox() {
  auto* box = named(new QGroupBox(QStringLiteral("页面"), this), "PageBox");
  PageWidth = millimetres(box, "PageWidth", kMinPageMm, kMaxPageMm);
  PageHeight = millimetres(box, "PageHeight", kMinPageMm, kMaxPageMm);
  // The margin limit here is a third of the largest page. showTemplateValues then lowers it to a
  // third of the current page.
  MarginLeft = millimetres(box, "MarginLeft", 0, kMaxPageMm / 3);
  MarginTop = millimetres(box, "MarginTop", 0, kMaxPageMm / 3);
  MarginRight = millimetres(box, "MarginRight", 0, kMaxPageMm / 3);
  MarginBottom = millimetres(box, "MarginBottom", 0, kMaxPageMm / 3);
  auto* grid = new QGridLayout(box);
  const struct {
    const char* label;
    QDoubleSpinBox* spin;
  } fields[] = {{"宽", PageWidth},       {"高", PageHeight},       {"左边距", MarginLeft},
                {"上边距", MarginTop},   {"右边距", MarginRight},  {"下边距", MarginBottom}};
  int i = 0;
  for (const auto& f : fields) {
    // Six fields go into a grid two rows high. i % 2 picks the row, and each pair of fields shares
    // a label column and a box column. So field 2 (the left margin) lands in row 0, columns 2 and
    // 3, and field 3 in row 1 of the same columns.
    grid->addWidget(new QLabel(QString::fromUtf8(f.label), box), i % 2, (i / 2) * 2);
    grid->addWidget(f.spin, i % 2, (i / 2) * 2 + 1);
    // A change in any page box rebuilds the whole page from all six boxes.
    connect(f.spin, &QDoubleSpinBox::valueChanged, this, &ReportDesigner::readPageBoxes);
    ++i;
  }
  return box;
}

QWidget* ReportDesigner::buildBandBox() {
  BandBox = named(new QGroupBox(QStringLiteral("栏高"), this), "BandBox");
  auto* grid = new QGridLayout(BandBox);
  const char* names[] = {"TitleHeight", "HeaderHeight", "DetailHeight", "SummaryHeight", "FooterHeight"};
  int i = 0;
  for (DesignArea band : kBands) {
    // Band heights may start as high as kMaxPageMm. showTemplateValues caps them at the page's
    // content height.
    QDoubleSpinBox* spin = millimetres(BandBox, names[i], 0, kMaxPageMm);
    BandHeights.append(spin);
    grid->addWidget(new QLabel(designAreaName(band), BandBox), i % 2, (i / 2) * 2);
    grid->addWidget(spin, i % 2, (i / 2) * 2 + 1);
    // Each box writes only its own band, which the lambda captures by value.
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, band](double h) { draft_->setBandHeight(band, h); });
    ++i;
  }
  // Band heights matter only for a list template, so the box is hidden for any other template.
  BandBox->setVisible(draft_->tmpl().hasList);
  return BandBox;
}

void ReportDesigner::showTemplateValues() {
  const ReportPage& p = draft_->tmpl().page;
  const struct {
    QDoubleSpinBox* spin;
    double value, max;
  } page[] = {{PageWidth, p.width, kMaxPageMm},          {PageHeight, p.height, kMaxPageMm},
              {MarginLeft, p.marginLeft, p.width / 3},   {MarginTop, p.marginTop, p.height / 3},
              {MarginRight, p.marginRight, p.width / 3}, {MarginBottom, p.marginBottom, p.height / 3}};
  for (const auto& f : page) {
    // Blocking signals keeps these writes from calling readPageBoxes, which would send the values
    // back into the draft and raise changed again.
    const QSignalBlocker quiet(f.spin);
    // The maximum is set before the value, so a value above the old maximum is not clipped. For
    // example, a 210 mm wide page allows left and right margins of up to 70 mm.
    f.spin->setMaximum(f.max);
    f.spin->setValue(f.value);
  }
  for (int i = 0; i < BandHeights.size(); ++i) {
    const QSignalBlocker quiet(BandHeights[i]);
    // No band can be taller than the space between the top and bottom margins.
    BandHeights[i]->setMaximum(p.contentHeight());
    BandHeights[i]->setValue(draft_->bandHeight(kBands[i]));
  }
  // Checked again on each change of the draft, for example after a reset.
  BandBox->setVisible(draft_->tmpl().hasList);
}

void ReportDesigner::readPageBoxes() {
  ReportPage p;
  p.width = PageWidth->value();
  p.height = PageHeight->value();
  // A smaller paper takes its margins down with it, as far as the loader allows.
  p.marginLeft = std::min(MarginLeft->value(), p.width / 3);
  // For example, lowering the height to 60 mm caps the top margin at 20 mm, even if its box still
  // shows more.
  p.marginTop = std::min(MarginTop->value(), p.height / 3);
  p.marginRight = std::min(MarginRight->value(), p.width / 3);
  p.marginBottom = std::min(MarginBottom->value(), p.height / 3);
  // A single setPage call carries all six values, so the draft gets them together.
  draft_->setPage(p);
}

void ReportDesigner::fillAreaChoices() {
  // The chosen area is remembered by its shown name, because the list is rebuilt from scratch.
  const QString previous = NewArea->currentText();
  NewArea->clear();
  // The area's enum value is stored as item data, and AddButtonClick and selectRow look areas up
  // by it.
  for (DesignArea a : draft_->areas()) NewArea->addItem(designAreaName(a), int(a));
  const int again = NewArea->findText(previous);
  // If the previous area is gone, the box stays on the first item, which became current when it
  // was added after clear.
  if (again >= 0) NewArea->setCurrentIndex(again);
}

void ReportDesigner::selectRow(int row) {
  if (row < 0 || row >= draft_->rowCount()) row = -1;
  Preview->setSelectedRow(row);
  const QModelIndex current = ObjectTable->selectionModel()->currentIndex();
  if (row < 0) {
    ObjectTable->clearSelection();
  } else if (!current.isValid() || current.row() != row) {
    ObjectTable->selectRow(row);
    ObjectTable->scrollTo(model_->index(row, 0));
  }
  // New objects go where the chosen one is.
  if (row >= 0) NewArea->setCurrentIndex(NewArea->findData(int(draft_->areaOf(row))));
  RemoveButton->setEnabled(row >= 0);
}

void ReportDesigner::AddButtonClick() {
  // The area comes from the item data set in fillAreaChoices. The kind is the combo index cast
  // straight to ReportObjectKind, which relies on kindNames being in that enum's order.
  const auto area = DesignArea(NewArea->currentData().toInt());
  // add returns the new object's row, which becomes the selection.
  selectRow(draft_->add(area, ReportObjectKind(NewKind->currentIndex())));
}

void ReportDesigner::RemoveButtonClick() {
  // The preview holds the selection that it shares with the table.
  const int row = Preview->selectedRow();
  if (row < 0) return;
  draft_->remove(row);
  // The row after the removed one takes its place. Removing the last row selects the new last row,
  // and an emptied draft gives -1.
  selectRow(std::min(row, draft_->rowCount() - 1));
}

void ReportDesigner::SaveButtonClick() {
  try {
    saveTemplate(dataFolder_, fileName_, draft_->tmpl());
  } catch (const ReportError& e) {
    // The draft stays as it is, so nothing is lost; the clerk can fix and save again.
    Prompt::current().warning(this, QStringLiteral("保存失败：") + e.message());
    return;
  }
  Prompt::current().information(this, QStringLiteral("报表模板已保存"));
}

void ReportDesigner::RestoreButtonClick() {
  if (!Prompt::current().confirm(this, QStringLiteral("确实要删除修改过的报表模板“%1”，恢复为默认模板吗？").arg(fileName_)))
    return;
  ReportTemplate shipped;
  try {
    // The shipped template is loaded before anything is deleted, so if it cannot be read, the
    // saved copy stays in place.
    shipped = loadReportTemplate(shippedTemplatePath(fileName_));
  } catch (const ReportError& e) {
    Prompt::current().warning(this, e.message());
    return;
  }
  const QString saved = savedTemplatePath(dataFolder_, fileName_);
  // A saved copy that does not exist is not an error, since there is nothing to delete.
  if (QFile::exists(saved) && !QFile::remove(saved)) {
    Prompt::current().warning(this, QStringLiteral("无法删除文件“%1”").arg(saved));
    return;
  }
  // The draft changes only after the file is gone, so a failed delete leaves the open edits as
  // they were.
  draft_->reset(shipped);
  selectRow(draft_->rowCount() > 0 ? 0 : -1);
}

void openReportDesigner(QWidget* parent, const QString& dataFolder, const QString& fileName,
                        const ReportData& sample) {
  LoadedTemplate loaded;
  try {
    loaded = loadTemplate(dataFolder, fileName);
  } catch (const ReportError& e) {
    // An error that stops loading ends here with a message, and no dialog opens.
    Prompt::current().warning(parent, e.message());
    return;
  }
  // A warning still opens the designer, on the template that was loaded.
  if (!loaded.warning.isEmpty()) Prompt::current().warning(parent, loaded.warning);
  ReportDesigner designer(dataFolder, fileName, loaded.tmpl, sample, parent);
  // The dialog is modal and lives on the stack. This call returns when it closes, and edits that
  // were not saved are dropped with it.
  designer.exec();
}

}  // namespace hc
