/*
 * Wraps a QTableView over a GridTableModel, with a GridFooter beneath it. A column's kind comes
 * from the grid's own overrides, then from one resolver shared by every grid. setData resets the
 * model with the table, its kinds and its shown columns, then refits the widths, sort marker and
 * footer. Header clicks sort through the model, because the view's own sorting is off. Footer sums
 * are computed from the rows held, or taken from whole-result totals when the result is paged.
 */
#include "gui/widgets/data_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

#include "engine/core/schema.h"
#include "gui/widgets/grid_cell_format.h"
#include "gui/widgets/grid_footer.h"
#include "gui/widgets/grid_table_model.h"

namespace hc {

namespace {

// The schema knows which columns hold money and dates; every grid asks it
// unless a test puts another lookup in its place.
DataGrid::KindResolver schemaKinds() {
  // Here columnKind is the schema's free function, not the member of the same name.
  return [](const QString& column) { return columnKind(column); };
}

// A function-local static, so all grids share one resolver, built on first use;
// setColumnKindResolver assigns into it.
DataGrid::KindResolver& kindResolver() {
  static DataGrid::KindResolver resolver = schemaKinds();
  return resolver;
}

// The hour-glass while a large table is loaded or re-sorted.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void DataGrid::setColumnKindResolver(KindResolver resolver) {
  kindResolver() = resolver ? std::move(resolver) : schemaKinds();
}

// footer_ is built from view_, so view_ must be initialised first; the header declares the members
// in that order.
DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent),
      view_(new QTableView(this)),
      model_(new GridTableModel(this)),
      footer_(new GridFooter(view_, this)) {
  view_->setModel(model_);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSortingEnabled(false);  // the title-click cycle sorts, not the view
  view_->setAlternatingRowColors(true);
  view_->setWordWrap(false);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height: the font's line height plus 6 pixels.
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);

  QHeaderView* header = view_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(true);
  // Section -1 shows no sort marker until a column is sorted.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  connect(header, &QHeaderView::sectionClicked, this, &DataGrid::biaoti_paixu);

  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { Q_EMIT currentRowChanged(current.row()); });
  connect(view_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { Q_EMIT rowDoubleClicked(index.row()); });
  // Renaming the grid renames its view and footer, so tests can find them by name.
  connect(this, &QObject::objectNameChanged, this, &DataGrid::nameChildren);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(footer_);
  // The footer stays hidden until refreshFooter finds a count or sum cell to show.
  footer_->hide();
}

DataGrid::~DataGrid() = default;

// The override applies to the current table at once and is read again by every later setData.
void DataGrid::setColumnKind(const QString& column, ColumnKind kind) {
  kindOverrides_.insert(column, kind);
  model_->setKinds(kindsOf(model_->table().columns));
  refreshFooter();
}

// Lookup order is per-grid override, then the shared resolver, then Text.
ColumnKind DataGrid::columnKind(const QString& column) const {
  const auto found = kindOverrides_.constFind(column);
  if (found != kindOverrides_.constEnd()) return *found;
  return kindResolver() ? kindResolver()(column) : ColumnKind::Text;
}

QList<ColumnKind> DataGrid::kindsOf(const QStringList& columns) const {
  QList<ColumnKind> kinds;
  for (const QString& column : columns) kinds << columnKind(column);
  return kinds;
}

// Stale paged totals are cleared, so the new table sums its own rows until setMoreRows supplies
// totals. setCurrentRow(0) leaves no current row when the table is empty.
void DataGrid::setData(ResultTable table) {
  WaitCursor wait;
  QList<ColumnKind> kinds = kindsOf(table.columns);
  QList<int> shown = shownColumns(table);
  footerTotals_.reset();
  model_->reset(std::move(table), std::move(kinds), std::move(shown));
  columnsChanged();
  setCurrentRow(0);
}

// Given totals replace the sums computed from rows, which would cover only the pages loaded so
// far.
void DataGrid::setMoreRows(MoreRows more, QHash<QString, Money> totals) {
  model_->setMoreRows(std::move(more));
  footerTotals_ = std::move(totals);
  refreshFooter();
}

void DataGrid::appendRows(const ResultTable& page) {
  model_->appendRows(page.rows);
  refreshFooter();
}

const ResultTable& DataGrid::table() const { return model_->table(); }

void DataGrid::setColumnTitle(const QString& column, const QString& title) {
  model_->setTitle(column, title);
}

void DataGrid::setCellBackground(std::function<QColor(int tableRow, const QString& column)> background) {
  model_->setCellBackground(std::move(background));
}

// Under an explicit order, a column shown again but missing from that order is appended at the
// end; without one it returns to its place in the table.
void DataGrid::setColumnVisible(const QString& column, bool visible) {
  if (visible) {
    hiddenColumns_.remove(column);
    if (columnOrder_ && !columnOrder_->contains(column)) columnOrder_->append(column);
  } else {
    hiddenColumns_.insert(column);
  }
  showColumns();
}

void DataGrid::setVisibleColumns(const QStringList& columns) {
  // Clearing the hidden set lets this list alone decide what is shown.
  columnOrder_ = columns;
  hiddenColumns_.clear();
  showColumns();
}

QStringList DataGrid::visibleColumns() const {
  QStringList names;
  for (int source : shownColumns(model_->table())) names << model_->table().columns.at(source);
  return names;
}

// Example: order ["b", "x", "a", "b"] over table columns [a, b] gives [1, 0]; "x" is absent (index
// -1) and the second "b" is a duplicate, so both are skipped.
QList<int> DataGrid::shownColumns(const ResultTable& table) const {
  QList<int> shown;
  for (const QString& column : columnOrder_.value_or(table.columns)) {
    const int source = table.columnIndex(column);
    if (source >= 0 && !hiddenColumns_.contains(column) && !shown.contains(source))
      shown << source;
  }
  return shown;
}

void DataGrid::showColumns() {
  // The same displayed row number is made current again after the columns change.
  const int row = currentRow();
  model_->setShownColumns(shownColumns(model_->table()));
  columnsChanged();
  setCurrentRow(row);
}

// A column change resets the view's sections: fit the widths again and put
// the sort marker and the footer under their new sections.
void DataGrid::columnsChanged() {
  view_->resizeColumnsToContents();
  showSortIndicator();
  refreshFooter();
}

void DataGrid::setFooterSumColumns(const QStringList& columns) {
  footerSumColumns_ = columns;
  refreshFooter();
}

void DataGrid::setFooterCountColumn(const QString& column, const QString& format) {
  footerCountColumn_ = column;
  footerCountFormat_ = format;
  refreshFooter();
}

// An explicit list replaces the default of every money column; refreshFooter still requires a
// Money or Integer kind.
bool DataGrid::isFooterSumColumn(const QString& column) const {
  if (footerSumColumns_) return footerSumColumns_->contains(column);
  return columnKind(column) == ColumnKind::Money;
}

// Money cells add their raw amounts and Integer cells add whole units, so integer cells 3 and 4
// give a sum of 7 units. Cells for which gridCellNumber gives nothing are skipped.
Money DataGrid::footerSum(const QString& column) const {
  if (footerTotals_) return footerTotals_->value(column);
  const ResultTable& table = model_->table();
  const int source = table.columnIndex(column);
  const ColumnKind kind = source >= 0 ? model_->kind(source) : ColumnKind::Text;
  if (kind != ColumnKind::Money && kind != ColumnKind::Integer) return Money();
  Money sum;
  for (const QVariantList& row : table.rows) {
    const std::optional<qint64> number = gridCellNumber(row.value(source), kind);
    if (number) sum += kind == ColumnKind::Money ? Money::fromRaw(*number) : Money::fromInteger(*number);
  }
  return sum;
}

void DataGrid::refreshFooter() {
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  QHash<int, GridFooter::Cell> cells;
  // Section 0 is the row-number column, so the scan starts at 1.
  for (int column = 1; column < model_->columnCount(); ++column) {
    const int source = model_->sourceColumn(column);
    const QString name = model_->table().columns.at(source);
    const ColumnKind kind = model_->kind(source);
    // The count cell wins over a sum in the same column. Every '#' in the format is replaced, so
    // "共#条记录" with 25 rows shows "共25条记录".
    if (name == footerCountColumn_)
      cells.insert(column, {QString(footerCountFormat_).replace(u'#', QString::number(rowCount())), right});
    else if (isFooterSumColumn(name) && (kind == ColumnKind::Money || kind == ColumnKind::Integer))
      cells.insert(column, {footerSum(name).toString(), right});
  }
  // Visibility is decided before "合计" is added, so a footer holding only that label stays hidden.
  footer_->setVisible(!cells.isEmpty());
  cells.insert(0, {QStringLiteral("合计"), Qt::AlignCenter});
  footer_->setCells(std::move(cells));
}

void DataGrid::setFooterColor(const QColor& color) { footer_->setBackground(color); }

void DataGrid::setColumnSortable(const QString& column, bool sortable) {
  if (sortable)
    unsortableColumns_.remove(column);
  else
    unsortableColumns_.insert(column);
}

void DataGrid::biaoti_paixu(int logicalColumn) {
  const int source = model_->sourceColumn(logicalColumn);
  // A negative source means the row-number section was clicked. Sorting is refused while pages are
  // still to come, or when the column is marked unsortable.
  if (source >= 0 && !model_->rowsLeft() && !unsortableColumns_.contains(model_->table().columns.value(source))) {
    WaitCursor wait;
    const int before = currentRow();
    if (model_->sortColumn() != source)
      model_->sortRows(source, Qt::AscendingOrder);
    else if (model_->sortOrder() == Qt::AscendingOrder)
      model_->sortRows(source, Qt::DescendingOrder);
    else
      model_->sortRows(-1, Qt::AscendingOrder);
    // When the sort moves the current row number, listeners are told of the new number here.
    if (currentRow() != before) Q_EMIT currentRowChanged(currentRow());
  }
  // Also undoes the flip the header made by itself before reporting the click.
  showSortIndicator();
}

void DataGrid::showSortIndicator() {
  const int section = model_->modelColumn(model_->sortColumn());
  QHeaderView* header = view_->horizontalHeader();
  // The marker is reset only when it differs from the model's sort.
  if (header->sortIndicatorSection() != section || header->sortIndicatorOrder() != model_->sortOrder())
    header->setSortIndicator(section, model_->sortOrder());
}

// QList::value returns an empty string for index -1, which is what an unsorted grid reports.
QString DataGrid::sortColumn() const { return model_->table().columns.value(model_->sortColumn()); }

Qt::SortOrder DataGrid::sortOrder() const { return model_->sortOrder(); }

int DataGrid::rowCount() const { return model_->rowCount(); }

int DataGrid::currentRow() const {
  const QModelIndex current = view_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row) {
  // Any out-of-range row, including -1, clears the current index instead of selecting a row.
  if (row < 0 || row >= rowCount()) {
    view_->setCurrentIndex(QModelIndex());
    return;
  }
  const QModelIndex index = model_->index(row, 0);
  view_->setCurrentIndex(index);
  view_->scrollTo(index);
}

QVariant DataGrid::value(int row, const QString& column) const {
  return model_->value(row, model_->table().columnIndex(column));
}

QString DataGrid::displayText(int row, const QString& column) const {
  if (column == GridTableModel::kRowNumberTitle)
    return row >= 0 && row < rowCount() ? QString::number(row + 1) : QString();
  const int source = model_->table().columnIndex(column);
  return source >= 0 ? model_->text(row, source) : QString();
}

QString DataGrid::footerText(const QString& column) const {
  if (column == GridTableModel::kRowNumberTitle) return footer_->text(0);
  const int section = model_->modelColumn(model_->table().columnIndex(column));
  // Only sections after the row-number column hold column footers; any other section gives empty
  // text.
  return section > 0 ? footer_->text(section) : QString();
}

void DataGrid::nameChildren() {
  view_->setObjectName(objectName() + QStringLiteral("_view"));
  footer_->setObjectName(objectName() + QStringLiteral("_footer"));
}

}  // namespace hc
