/*
 * Builds the 面积变更 dialog: a form with the customer's name, address, current area and either the
 * new area or the difference, beside a grid of the customer's recorded area changes. setCustomer
 * fills the form and loads the grid by address. Typing the new area or the difference recomputes
 * the other field while the other field's signals are blocked, so the two edits do not call each
 * other back. 确定 passes the form to changeArea, and 删除 passes the current row's 编号 to
 * deleteAreaChange. On success each reloads the grid, shows the area the outcome returns and emits
 * customerRowChanged with the year of the row it touched.
 */
#include "gui/customers/mianji_biangeng.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/customers/area_change.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Column captions and pixel widths, in grid order. showRecords looks each caption up among the
// visible columns, so a caption missing from that list is skipped instead of sized.
const QList<std::pair<QString, int>> kColumns{
    {u"姓名"_qs, 80},     {u"联系地址"_qs, 80}, {u"变更前面积"_qs, 65}, {u"变更后面积"_qs, 65},
    {u"变更面积"_qs, 65}, {u"变更年度"_qs, 80}, {u"变更日期"_qs, 130},  {u"备注"_qs, 120},  // wide enough for the time
};

// Read-only fields hold data the dialog fills in itself, which the operator cannot type over.
QLineEdit* field(QWidget* parent, const char* name, bool readOnly) {
  auto* edit = named(new QLineEdit(parent), name);
  edit->setReadOnly(readOnly);
  return edit;
}

}  // namespace

TFmianji_biangeng::TFmianji_biangeng(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFmianji_biangeng"_qs);
  setWindowTitle(u"面积变更"_qs);

  GroupBox1 = named(new QGroupBox(u"用户基本信息"_qs, this), "GroupBox1");
  Edit1 = field(GroupBox1, "Edit1", true);
  Edit2 = field(GroupBox1, "Edit2", true);
  Edit3 = field(GroupBox1, "Edit3", true);
  Edit4 = field(GroupBox1, "Edit4", false);
  Edit5 = field(GroupBox1, "Edit5", false);
  Edit6 = field(GroupBox1, "Edit6", true);
  dp1 = named(new QDateTimeEdit(GroupBox1), "dp1");
  dp1->setDisplayFormat(u"yyyy-MM-dd HH:mm:ss"_qs);
  dp1->setCalendarPopup(true);
  Edit7 = field(GroupBox1, "Edit7", true);
  Button1 = named(new QPushButton(u"确定"_qs, GroupBox1), "Button1");
  Button2 = named(new QPushButton(u"关闭"_qs, GroupBox1), "Button2");
  auto* fields = new QGridLayout(GroupBox1);
  // Label and field pairs in form order. The loop puts each label in column 0 and its field in
  // column 1 of row `at`, so `at` ends at 8 and the buttons span both columns of row 8.
  const std::pair<const char16_t*, QWidget*> rows[] = {
      {u"姓名：", Edit1},       {u"地址：", Edit2},     {u"原供热面积：", Edit3}, {u"变更后面积：", Edit4},
      {u"面积变更：", Edit5},   {u"变更年度：", Edit6}, {u"变更日期：", dp1},     {u"备注：", Edit7},
  };
  int at = 0;
  for (const auto& [label, widget] : rows) {
    fields->addWidget(new QLabel(QString::fromUtf16(label), GroupBox1), at, 0);
    fields->addWidget(widget, at++, 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  fields->addLayout(buttons, at, 0, 1, 2);

  GroupBox2 = named(new QGroupBox(u"历史变更信息"_qs, this), "GroupBox2");
  Button3 = named(new QPushButton(u"删除"_qs, GroupBox2), "Button3");
  DBGridEh1 = named(new DataGrid(GroupBox2), "DBGridEh1");
  QStringList shown;
  for (const auto& c : kColumns) shown.append(c.first);
  DBGridEh1->setVisibleColumns(shown);
  DBGridEh1->setFooterSumColumns({u"变更面积"_qs});  // sums of the areas themselves mean nothing
  auto* history = new QVBoxLayout(GroupBox2);
  auto* top = new QHBoxLayout;
  top->addWidget(Button3);
  top->addStretch();
  history->addLayout(top);
  history->addWidget(DBGridEh1, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2, 1);
  fitToScreen(this, {980, 420});

  // Edit4 listens to textChanged, which setText also raises, so Edit5Change blocks Edit4 while it
  // writes. Edit5 listens only to textEdited, which Qt raises for typing and not for setText.
  connect(Edit4, &QLineEdit::textChanged, this, &TFmianji_biangeng::Edit4Change);
  connect(Edit5, &QLineEdit::textEdited, this, &TFmianji_biangeng::Edit5Change);
  connect(Button1, &QPushButton::clicked, this, &TFmianji_biangeng::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TFmianji_biangeng::Button3Click);
}

// The source and year are kept for Button1Click and for the year comparison in Button3Click.
// Clearing Edit4 runs Edit4Change, which returns at once on the empty text. The change date is set
// to now.
void TFmianji_biangeng::setCustomer(const QString& name, const QString& address, Money area,
                                    const QString& source, const QString& year) {
  source_ = source;
  year_ = year;
  Edit1->setText(name);
  Edit2->setText(address);
  Edit3->setText(area.toString());
  Edit4->clear();
  Edit5->clear();
  Edit6->setText(year);
  dp1->setDateTime(QDateTime::currentDateTime());
  showRecords();
}

void TFmianji_biangeng::showRecords() {
  ResultTable rows;
  // If the query throws, showErrors shows the error and returns false, and the grid keeps its
  // earlier rows.
  if (!showErrors(this, [&] { rows = areaChangeRecords(db_, Edit2->text()); })) return;
  DBGridEh1->setData(std::move(rows));
  const QStringList shown = DBGridEh1->visibleColumns();
  // View columns sit one to the right of the visible list, so caption index 2 (变更前面积) sizes view
  // column 3.
  for (const auto& [column, width] : kColumns)
    if (const int i = int(shown.indexOf(column)); i >= 0) DBGridEh1->view()->setColumnWidth(i + 1, width);
  // The latest record, the one that can be deleted, is the last row.
  if (DBGridEh1->rowCount() > 0) DBGridEh1->setCurrentRow(DBGridEh1->rowCount() - 1);
}

// Writes the difference computed from the original and new area into Edit5. With either text empty
// it leaves Edit5 alone, so clearing Edit4 does not clear the difference.
void TFmianji_biangeng::Edit4Change() {
  if (Edit3->text().isEmpty() || Edit4->text().isEmpty()) return;
  const QSignalBlocker quiet(Edit5);
  Edit5->setText(areaDifferenceText(Edit3->text(), Edit4->text()));
}

// Runs on each keystroke and rewrites Edit4 even when Edit5 is empty. The blocker stops
// Edit4Change from writing back over the difference being typed.
void TFmianji_biangeng::Edit5Change() {
  const QSignalBlocker quiet(Edit4);
  Edit4->setText(areaAfterChangeText(Edit3->text(), Edit5->text()));
}

// The new area goes to changeArea as raw text to be checked there. The shown area is parsed as
// Money, and it is 0 when Edit3 does not parse. The year is year_ from setCustomer, not Edit6's
// text.
void TFmianji_biangeng::Button1Click() {
  AreaChangeRequest request;
  request.address = Edit2->text();
  request.year = year_;
  request.shownArea = Money::parse(Edit3->text()).value_or(Money());
  request.newArea = Edit4->text();
  request.changedAt = dp1->dateTime();
  request.remark = Edit7->text();
  const AreaChangeOutcome out = changeArea(db_, request, session());
  // Failed is shown as an error. Any other outcome that is not done is shown as a warning, and the
  // typed values stay in place for correction.
  if (out.kind == AreaChangeOutcome::Kind::Failed) {
    Prompt::current().error(this, out.message);
    return;
  }
  if (!out.done()) {
    Prompt::current().warning(this, out.message);
    return;
  }
  Prompt::current().information(this, u"面积变更成功"_qs);
  // After a commit Edit3 takes the area the outcome reports, so a further change starts from it.
  showRecords();
  Edit3->setText(out.area.toString());
  Edit4->clear();
  Edit5->clear();
  Q_EMIT customerRowChanged(year_);
}

void TFmianji_biangeng::Button3Click() {
  const int row = DBGridEh1->currentRow();
  if (row < 0) {
    Prompt::current().warning(this, u"没有可以删除的面积变更记录"_qs);
    return;
  }
  if (!Prompt::current().confirm(this, u"确定要删除这条面积变更记录吗？删除后面积和供暖年费将恢复到变更前"_qs)) return;
  // The year is read before the delete because showRecords rebuilds the grid afterwards.
  const QString year = DBGridEh1->value(row, u"变更年度"_qs).toString();
  const AreaChangeOutcome out = deleteAreaChange(db_, DBGridEh1->value(row, u"编号"_qs).toLongLong(), session());
  if (out.kind == AreaChangeOutcome::Kind::Failed) {
    Prompt::current().error(this, out.message);
    return;
  }
  if (!out.done()) {
    Prompt::current().warning(this, out.message);
    return;
  }
  showRecords();
  // Edit3 takes the restored area only when the deleted record belongs to the year shown. The
  // signal still names the record's own year.
  if (year == year_) {
    Edit3->setText(out.area.toString());
    Edit4->clear();
    Edit5->clear();
  }
  Q_EMIT customerRowChanged(year);
}

}  // namespace hc
