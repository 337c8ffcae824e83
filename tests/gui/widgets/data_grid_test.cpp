/*
 * Tests DataGrid, the table widget behind the windows' result grids, and its cell formatter
 * gridCellText. The fixture loads five households whose amounts, names and dates include
 * duplicates and NULLs, with a kind set per column. Sorting is driven by emitting the header's
 * sectionClicked, or by real mouse clicks where the header's own behaviour matters. Model column 0
 * is the row-number column 序号, so each data column sits one to the right of its place in
 * visibleColumns(). Other tests cover footers, visible columns and titles, the current row, double
 * clicks and the shared column-kind resolver.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include "gui/widgets/data_grid.h"
#include "gui/widgets/grid_cell_format.h"
#include "support/mouse_events.h"

namespace hc {
namespace {

const QString kNumber = QStringLiteral("序号");
const QString kId = QStringLiteral("编号");
const QString kName = QStringLiteral("户主");
const QString kAmount = QStringLiteral("金额");
const QString kDate = QStringLiteral("交费日期");

using test::click;
using test::doubleClick;

// Gives Money's raw integer for a decimal amount; one raw unit is 0.0001, as the formatting cases
// show.
qint64 raw(const char* amount) { return Money::fromText(QString::fromLatin1(amount)).raw(); }

// Five households; the amounts and names are out of order and each has a NULL.
ResultTable households() {
  ResultTable table;
  table.columns = {kId, kName, kAmount, kDate};
  table.rows = {
      {1, QStringLiteral("张三"), raw("120"), QStringLiteral("2023-11-15")},
      {2, QStringLiteral("李四"), QVariant(), QStringLiteral("2023-10-01")},
      {3, QVariant(), raw("37.5"), QVariant()},
      {4, QStringLiteral("王五"), raw("-0.25"), QStringLiteral("2023-12-31")},
      {5, QStringLiteral("赵六"), raw("120"), QStringLiteral("2023-11-16")},
  };
  return table;
}

class DataGridTest : public ::testing::Test {
 protected:
  // Kinds are set before the data. The object name also names the view (DBGridEh1_view) and the
  // footer (DBGridEh1_footer).
  void SetUp() override {
    grid.setObjectName(QStringLiteral("DBGridEh1"));
    grid.setColumnKind(kId, ColumnKind::Integer);
    grid.setColumnKind(kAmount, ColumnKind::Money);
    grid.setColumnKind(kDate, ColumnKind::Date);
    grid.setData(households());
  }

  // Sized and shown so that geometry exists for mouse clicks and visual rects.
  void showGrid() {
    grid.resize(600, 300);
    grid.show();
    QApplication::processEvents();
  }

  QHeaderView* header() const { return grid.view()->horizontalHeader(); }
  // Adds 1 to skip the 序号 column; a column that is not visible gives -1 + 1 = 0, the 序号 section.
  int section(const QString& column) const { return int(grid.visibleColumns().indexOf(column)) + 1; }
  // Emitting the signal skips QHeaderView's own mouse handling, so only the grid's response to a
  // title click is tested.
  void clickTitle(const QString& column) { Q_EMIT header()->sectionClicked(section(column)); }

  // Returns the 编号 of each row in display order, which shows the current sort.
  QList<int> ids() const {
    QList<int> result;
    for (int row = 0; row < grid.rowCount(); ++row) result << grid.value(row, kId).toInt();
    return result;
  }

  DataGrid grid;
};

TEST(GridCellTextTest, FormatsByKind) {
  struct Case {
    QVariant value;
    ColumnKind kind;
    QString expected;
  };
  // Money drops trailing zeros, so raw 1 prints as 0.0001. NULL and typed null variants print
  // empty. Flags map 1 and 0 to 是 and 否 and keep text as it is.
  const QList<Case> cases{
      {raw("120"), ColumnKind::Money, QStringLiteral("120")},
      {raw("37.5"), ColumnKind::Money, QStringLiteral("37.5")},
      {qint64(0), ColumnKind::Money, QStringLiteral("0")},
      {qint64(1), ColumnKind::Money, QStringLiteral("0.0001")},
      {raw("-1234567.891"), ColumnKind::Money, QStringLiteral("-1234567.891")},
      {QStringLiteral("2023-11-15"), ColumnKind::Date, QStringLiteral("2023-11-15")},
      {QDate(2023, 1, 5), ColumnKind::Date, QStringLiteral("2023-01-05")},
      {QDateTime(QDate(2023, 1, 5), QTime(8, 3, 9)), ColumnKind::DateTime,
       QStringLiteral("2023-01-05 08:03:09")},
      {1, ColumnKind::Flag, QStringLiteral("是")},
      {0, ColumnKind::Flag, QStringLiteral("否")},
      {QStringLiteral("是"), ColumnKind::Flag, QStringLiteral("是")},
      {qint64(42), ColumnKind::Integer, QStringLiteral("42")},
      {QVariant(), ColumnKind::Money, QString()},
      {QVariant(QMetaType::fromType<qint64>()), ColumnKind::Money, QString()},
      {QVariant(QMetaType::fromType<QString>()), ColumnKind::Text, QString()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gridCellText(c.value, c.kind), c.expected) << c.value.toString().toStdString();
}

TEST_F(DataGridTest, ShowsRowNumberFirstAndFormattedValues) {
  EXPECT_EQ(grid.view()->model()->headerData(0, Qt::Horizontal).toString(), kNumber);
  EXPECT_EQ(grid.visibleColumns(), (QStringList{kId, kName, kAmount, kDate}));
  EXPECT_EQ(grid.displayText(3, kAmount), QStringLiteral("-0.25"));
  EXPECT_EQ(grid.displayText(1, kAmount), QString());
  EXPECT_EQ(grid.displayText(2, kName), QString());
  EXPECT_EQ(grid.value(3, kAmount).toLongLong(), raw("-0.25"));
  const QModelIndex amount = grid.view()->model()->index(0, section(kAmount));
  EXPECT_TRUE(amount.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  EXPECT_EQ(grid.view()->objectName(), QStringLiteral("DBGridEh1_view"));
  EXPECT_EQ(grid.currentRow(), 0);
}

TEST_F(DataGridTest, MoneyTitleCyclesAscendingDescendingOriginalWithNullFirst) {
  struct Step {
    QList<int> ids;
    int indicator;
    Qt::SortOrder order;
  };
  // Ascending puts the NULL (id 2) first and -0.25 (id 4) next. Descending reverses the values but
  // keeps 1 before 5 and puts the NULL last. The third click restores the load order and clears
  // the indicator (-1), and a fourth starts over.
  const int amount = section(kAmount);
  // Equal amounts (ids 1 and 5) keep their original order both ways.
  const QList<Step> steps{{{2, 4, 3, 1, 5}, amount, Qt::AscendingOrder},
                          {{1, 5, 3, 4, 2}, amount, Qt::DescendingOrder},
                          {{1, 2, 3, 4, 5}, -1, Qt::AscendingOrder},
                          {{2, 4, 3, 1, 5}, amount, Qt::AscendingOrder}};
  for (const Step& step : steps) {
    clickTitle(kAmount);
    EXPECT_EQ(ids(), step.ids);
    EXPECT_EQ(header()->sortIndicatorSection(), step.indicator);
    if (step.indicator >= 0) {
      EXPECT_EQ(header()->sortIndicatorOrder(), step.order);
    }
  }
}

TEST_F(DataGridTest, TextTitleSortsByPinyinThroughMouseClicks) {
  showGrid();
  // Clicks five pixels into the title's section through the header's viewport, the path a user's
  // click takes.
  const auto clickTitleAt = [&](int logical) {
    click(header()->viewport(), QPoint(header()->sectionViewportPosition(logical) + 5, 5));
  };
  const auto clickName = [&] { clickTitleAt(section(kName)); };
  clickName();
  // NULL, 李 (li), 王 (wang), 张 (zhang), 赵 (zhao): not code-point order.
  EXPECT_EQ(ids(), (QList<int>{3, 2, 4, 1, 5}));
  EXPECT_EQ(grid.sortColumn(), kName);
  EXPECT_EQ(header()->sortIndicatorOrder(), Qt::AscendingOrder);
  clickTitleAt(0);  // 序号: the header's own indicator flip must not stick
  EXPECT_EQ(header()->sortIndicatorSection(), section(kName));
  EXPECT_EQ(header()->sortIndicatorOrder(), Qt::AscendingOrder);
  clickName();
  EXPECT_EQ(ids(), (QList<int>{5, 1, 4, 2, 3}));
  EXPECT_EQ(header()->sortIndicatorOrder(), Qt::DescendingOrder);
  // A third click drops the sort: load order returns, sortColumn is empty and the indicator is
  // gone.
  clickName();
  EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(grid.sortColumn(), QString());
  EXPECT_EQ(header()->sortIndicatorSection(), -1);
}

TEST_F(DataGridTest, RowNumbersStayOneToNAfterSorting) {
  // Two clicks give descending dates: 12-31 (id 4), 11-16 (id 5), 11-15 (id 1), 10-01 (id 2), then
  // the NULL date (id 3).
  clickTitle(kDate);
  clickTitle(kDate);
  EXPECT_EQ(ids(), (QList<int>{4, 5, 1, 2, 3}));
  // The 序号 column numbers positions, not records, so it reads 1 to 5 whatever the order.
  for (int row = 0; row < grid.rowCount(); ++row) {
    EXPECT_EQ(grid.view()->model()->index(row, 0).data().toString(), QString::number(row + 1));
    EXPECT_EQ(grid.displayText(row, kNumber), QString::number(row + 1));
  }
}

TEST_F(DataGridTest, AnotherTitleStartsAscendingAndRowNumberTitleIsIgnored) {
  clickTitle(kAmount);
  clickTitle(kAmount);  // descending on 金额
  // Switching titles starts ascending even though the previous column was descending.
  clickTitle(kId);
  EXPECT_EQ(grid.sortColumn(), kId);
  EXPECT_EQ(grid.sortOrder(), Qt::AscendingOrder);

  clickTitle(kId);
  // A 序号 click neither resorts nor moves the indicator.
  Q_EMIT header()->sectionClicked(0);  // 序号
  EXPECT_EQ(ids(), (QList<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(header()->sortIndicatorSection(), section(kId));
  EXPECT_EQ(header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(DataGridTest, AnUnsortableTitleKeepsTheOrderAndTheIndicator) {
  clickTitle(kId);
  clickTitle(kId);  // descending on the key
  // An unsortable title is ignored: the order, sort column and indicator stay on 编号 descending.
  grid.setColumnSortable(kName, false);
  clickTitle(kName);
  EXPECT_EQ(ids(), (QList<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(grid.sortColumn(), kId);
  EXPECT_EQ(header()->sortIndicatorSection(), section(kId));
  grid.setColumnSortable(kName, true);
  clickTitle(kName);
  EXPECT_EQ(grid.sortColumn(), kName);
}

TEST_F(DataGridTest, CurrentRecordFollowsTheSort) {
  // Row 3 holds id 4 (-0.25). Sorted ascending, it moves to row 1 behind the NULL, and
  // currentRowChanged fires once with the new row.
  grid.setCurrentRow(3);  // id 4, the smallest amount
  QList<int> changed;
  QObject::connect(&grid, &DataGrid::currentRowChanged, [&](int row) { changed << row; });
  clickTitle(kAmount);
  EXPECT_EQ(grid.value(grid.currentRow(), kId).toInt(), 4);
  EXPECT_EQ(grid.currentRow(), 1);
  EXPECT_EQ(changed, QList<int>{1});
}

TEST_F(DataGridTest, ReloadKeepsTheSortWhileItsColumnIsThere) {
  clickTitle(kAmount);
  // Reloading with the same columns reapplies the ascending 金额 sort and puts the current row back
  // at 0.
  grid.setData(households());
  EXPECT_EQ(ids(), (QList<int>{2, 4, 3, 1, 5}));
  EXPECT_EQ(header()->sortIndicatorSection(), section(kAmount));
  EXPECT_EQ(grid.currentRow(), 0);

  ResultTable withoutAmount = households();
  withoutAmount.columns[2] = QStringLiteral("其他");
  // Without a 金额 column the sort is dropped, giving load order and no indicator.
  grid.setData(withoutAmount);
  EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(header()->sortIndicatorSection(), -1);
}

TEST_F(DataGridTest, FooterSumsMoneyExactly) {
  EXPECT_EQ(grid.footerText(kNumber), QStringLiteral("合计"));
  // NULL amounts are skipped: 120 + 37.5 + (-0.25) + 120 = 277.25.
  EXPECT_EQ(grid.footerSum(kAmount), Money::fromText(u"277.25"));
  EXPECT_EQ(grid.footerText(kAmount), QStringLiteral("277.25"));
  EXPECT_EQ(grid.footerText(kId), QString());  // integers only on request

  ResultTable tenths;
  tenths.columns = {kAmount};
  tenths.rows = {{raw("0.1")}, {raw("0.2")}};
  grid.setData(tenths);
  // Raw integers make this exact: 1000 + 2000 = 3000, which is 0.3 with no floating-point
  // remainder.
  EXPECT_EQ(grid.footerSum(kAmount), Money::fromText(u"0.3"));
  EXPECT_EQ(grid.footerText(kAmount), QStringLiteral("0.3"));

  ResultTable tenThousandths;
  tenThousandths.columns = {kAmount};
  for (int i = 0; i < 100000; ++i) tenThousandths.rows.append(QVariantList{qint64(1)});
  grid.setData(tenThousandths);
  // 100000 units of 0.0001 sum to raw 100000, shown as 10.
  EXPECT_EQ(grid.footerSum(kAmount).raw(), 100000);
  EXPECT_EQ(grid.footerText(kAmount), QStringLiteral("10"));
}

TEST_F(DataGridTest, FooterColumnsCanBeChosenAndCounted) {
  grid.setFooterSumColumns({kId});
  grid.setFooterCountColumn(kName);
  // Chosen sum columns replace the default: 编号 sums 1+2+3+4+5 = 15, and 金额 is no longer summed.
  // The count column counts rows, giving 5 even though one name is NULL.
  EXPECT_EQ(grid.footerText(kId), QStringLiteral("15"));
  EXPECT_EQ(grid.footerText(kAmount), QString());
  EXPECT_EQ(grid.footerText(kName), QStringLiteral("5"));
  EXPECT_EQ(grid.findChild<QWidget*>(QStringLiteral("DBGridEh1_footer"))->isHidden(), false);
}

TEST_F(DataGridTest, VisibleColumnsTitlesAndValuesOfHiddenColumns) {
  // Unknown names are dropped and the given order is kept, so the model has 序号 plus the two
  // columns.
  grid.setVisibleColumns({kAmount, kName, QStringLiteral("不存在")});
  grid.setColumnTitle(kAmount, QStringLiteral("应交金额"));
  EXPECT_EQ(grid.visibleColumns(), (QStringList{kAmount, kName}));
  QAbstractItemModel* model = grid.view()->model();
  EXPECT_EQ(model->columnCount(), 3);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("应交金额"));
  EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("张三"));
  EXPECT_EQ(grid.value(0, kId).toInt(), 1);  // hidden, still readable

  // Showing a column again appends it after the visible ones.
  grid.setColumnVisible(kName, false);
  grid.setColumnVisible(kId, true);
  EXPECT_EQ(grid.visibleColumns(), (QStringList{kAmount, kId}));
}

TEST_F(DataGridTest, DoubleClickReportsTheRow) {
  showGrid();
  QList<int> doubleClicked;
  QObject::connect(&grid, &DataGrid::rowDoubleClicked, [&](int row) { doubleClicked << row; });
  // Double-clicks the centre of model row 2, column 1 (编号); the signal reports that row.
  const QRect cell = grid.view()->visualRect(grid.view()->model()->index(2, 1));
  doubleClick(grid.view()->viewport(), cell.center());
  EXPECT_EQ(doubleClicked, QList<int>{2});
}

TEST(DataGridResolverTest, SharedResolverGivesKindsAndOverridesWin) {
  // The resolver is static and shared by every grid. The grid keeps the kinds it got from it after
  // it is cleared, and it is cleared straight away so that later grids are unaffected.
  DataGrid::setColumnKindResolver([](const QString& column) {
    return column == kAmount ? ColumnKind::Money : ColumnKind::Text;
  });
  DataGrid grid;
  // The explicit kind beats the resolver, so 编号 formats as money (1.5).
  grid.setColumnKind(kId, ColumnKind::Money);
  ResultTable table;
  table.columns = {kId, kAmount, kName};
  table.rows = {{raw("1.5"), raw("2.5"), QStringLiteral("x")}};
  grid.setData(table);
  DataGrid::setColumnKindResolver(nullptr);
  EXPECT_EQ(grid.displayText(0, kAmount), QStringLiteral("2.5"));
  EXPECT_EQ(grid.displayText(0, kId), QStringLiteral("1.5"));
  EXPECT_EQ(grid.columnKind(kName), ColumnKind::Text);
}

}  // namespace
}  // namespace hc
