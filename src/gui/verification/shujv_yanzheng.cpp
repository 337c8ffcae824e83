/*
 * Builds the verification dialog: a wrapping panel of check buttons with the district, year and
 * "指定数据" inputs, above a splitter that holds two text memos and a result grid. Each click handler
 * reads its inputs, returns early with a warning when one is missing, and runs one engine query
 * through runCheck. runCheck disables every button and shows a busy note while the query runs on
 * this thread. On success the first check appends addresses to Memo1 and every other check hands
 * its ResultTable to showRows. Button4 exports whatever the grid holds at that moment.
 */
#include "gui/verification/shujv_yanzheng.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/customers/area_tree.h"
#include "engine/verification/balance_check.h"
#include "engine/verification/data_checks.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/flow_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/workbook_export.h"

namespace hc {

TFshujv_yanzheng::TFshujv_yanzheng(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFshujv_yanzheng"_qs);
  setWindowTitle(u"数据验证"_qs);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  fitToScreen(this, {1200, 720});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildButtons());
  layout->addWidget(buildResults(), 1);

  // The button pointers must already exist when this list is built, which is why buildButtons runs
  // above; one loop then connects all ten slots.
  const QList<QPair<QPushButton*, void (TFshujv_yanzheng::*)()>> handlers{
      {Button1, &TFshujv_yanzheng::Button1Click},   {Button3, &TFshujv_yanzheng::Button3Click},
      {Button7, &TFshujv_yanzheng::Button7Click},   {Button9, &TFshujv_yanzheng::Button9Click},
      {Button10, &TFshujv_yanzheng::Button10Click}, {Button14, &TFshujv_yanzheng::Button14Click},
      {Button15, &TFshujv_yanzheng::Button15Click}, {Button16, &TFshujv_yanzheng::Button16Click},
      {Button17, &TFshujv_yanzheng::Button17Click}, {Button4, &TFshujv_yanzheng::Button4Click}};
  for (const auto& [button, handler] : handlers) connect(button, &QPushButton::clicked, this, handler);

  // The year last worked on is the likeliest to check; without one, the old default.
  Edit1->setText(session().dangqian_niandu.isEmpty() ? u"2017"_qs : session().dangqian_niandu);
  // showErrors wraps the district query, so a failure is reported in the dialog and the window
  // still opens with an empty list; the choices depend on session().quanxian.
  showErrors(this, [this] { ComboBox1->addItems(districtChoices(db_, session().quanxian)); });
  // Index -1 leaves the editable combo blank, so Button14 warns until a district is picked or
  // typed.
  ComboBox1->setCurrentIndex(-1);
}

QWidget* TFshujv_yanzheng::buildButtons() {
  auto* panel = named(new QWidget(this), "Panel1");
  // Every button, including the export, goes into buttons_ so runCheck can disable all of them
  // during a check.
  const auto button = [&](const char* name, const QString& caption) {
    auto* b = named(new QPushButton(caption, panel), name);
    buttons_.append(b);
    return b;
  };
  Button1 = button("Button1", u"查找费用金额<>收费+欠费+优惠+减免的客户"_qs);
  Button3 = button("Button3", u"查找收费明细里交费+优惠>费用金额的数据"_qs);
  Button7 = button("Button7", u"查找重复的联系地址"_qs);
  Button9 = button("Button9", u"状态不是使用，却欠供暖费的用户"_qs);
  Button10 = button("Button10", u"状态是使用，却欠非供暖费的用户"_qs);
  Button14 = button("Button14", u"使用状态未欠费的客户资料和收费明细不等的记录"_qs);
  Button15 = button("Button15", u"查询客户表和收费表地址相同而小区不同的记录"_qs);
  Button16 = button("Button16", u"查找欠费表里联系地址错误的记录"_qs);
  Button17 = button("Button17", u"查找已缴费用与收费明细不符的客户"_qs);
  Button4 = button("Button4", u"导出到excel"_qs);
  ComboBox1 = named(new QComboBox(panel), "ComboBox1");
  ComboBox1->setEditable(true);
  ComboBox1->setMinimumWidth(160);
  ComboBox1->setToolTip(u"小区名称"_qs);
  Edit1 = named(new QLineEdit(panel), "Edit1");
  Edit1->setMaximumWidth(100);
  CheckBox1 = named(new QCheckBox(u"查指定数据"_qs, panel), "CheckBox1");

  // The checks wrap into as many rows as the screen needs; a district or a
  // year stays beside the check it narrows.
  const auto together = [panel](std::initializer_list<QWidget*> widgets, QWidget* stretched) {
    auto* cell = new QWidget(panel);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
      // Reparenting moves each widget into the cell so its row layout owns it; only `stretched`
      // gets factor 1, so Button14 widens while its label and combo keep their size, and nullptr
      // stretches none.
      w->setParent(cell);
      row->addWidget(w, w == stretched ? 1 : 0);
    }
    return cell;
  };
  // FlowLayout wraps the items into new rows as the panel narrows, and each `together` cell wraps
  // as one unit.
  auto* flow = new FlowLayout(panel);
  flow->addWidgets({Button1, Button3, Button7, Button9, Button10,
                    together({Button14, new QLabel(u"小区"_qs), ComboBox1}, Button14), Button15, Button16,
                    Button17, together({new QLabel(u"年度"_qs), Edit1, CheckBox1}, nullptr), Button4});
  return panel;
}

QWidget* TFshujv_yanzheng::buildResults() {
  auto* splitter = named(new QSplitter(Qt::Horizontal, this), "Splitter1");
  auto* memos = new QWidget(splitter);
  auto* memoLayout = new QVBoxLayout(memos);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  GroupBox2 = named(new QGroupBox(u"指定待查数据"_qs, memos), "GroupBox2");
  Memo2 = named(new QPlainTextEdit(GroupBox2), "Memo2");
  (new QVBoxLayout(GroupBox2))->addWidget(Memo2);
  GroupBox3 = named(new QGroupBox(u"查询结果"_qs, memos), "GroupBox3");
  Memo1 = named(new QPlainTextEdit(GroupBox3), "Memo1");
  (new QVBoxLayout(GroupBox3))->addWidget(Memo1);
  memoLayout->addWidget(GroupBox2);
  memoLayout->addWidget(GroupBox3);

  GroupBox4 = named(new QGroupBox(u"全部待查数据"_qs, splitter), "GroupBox4");
  DBGridEh1 = named(new DataGrid(GroupBox4), "DBGridEh1");
  DBGridEh1->setFooterColor(QColor(255, 255, 204));
  (new QVBoxLayout(GroupBox4))->addWidget(DBGridEh1);

  splitter->addWidget(memos);
  splitter->addWidget(GroupBox4);
  // With factors 1 and 3, the grid takes three quarters of any extra width and the memos one
  // quarter.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 3);
  return splitter;
}

// Buttons are disabled before the note appears; BusyNote then processes events with user input
// excluded. The inner block destroys the note, restoring the cursor, before the buttons come back.
// The result is showErrors' report, which the handlers use to skip showing anything when the check
// did not succeed.
bool TFshujv_yanzheng::runCheck(const std::function<void()>& check) {
  for (QPushButton* b : buttons_) b->setEnabled(false);
  bool ok = false;
  {
    BusyNote note(this, u"正在验证数据，请稍候……"_qs);
    ok = showErrors(this, check);
  }
  for (QPushButton* b : buttons_) b->setEnabled(true);
  return ok;
}

// Overrides must be in place before setData, because setData takes each column's kind from
// kindsOf, which reads them. Overrides from earlier checks stay on the grid.
void TFshujv_yanzheng::showRows(ResultTable rows) {
  for (const QString& c : rows.columns) DBGridEh1->setColumnKind(c, checkColumnKind(c));
  DBGridEh1->setData(std::move(rows));
}

// The text is only trimmed, not checked as a number; every caller returns when it comes back
// empty.
QString TFshujv_yanzheng::year() {
  const QString y = Edit1->text().trimmed();
  if (y.isEmpty()) Prompt::current().warning(this, u"请输入要验证的年度！"_qs);
  return y;
}

// With CheckBox1 ticked, only the addresses typed in Memo2, one per line, are checked; otherwise
// the archived customers of the year are checked. Results are appended, so earlier runs stay in
// Memo1.
void TFshujv_yanzheng::Button1Click() {
  const QString y = year();
  if (y.isEmpty()) return;
  QStringList found;
  const bool listed = CheckBox1->isChecked();
  // Memo2 is read before the check starts, so its text cannot change while the busy note is up.
  const QStringList asked = Memo2->toPlainText().split(u'\n');
  if (!runCheck([&] {
        found = listed ? unbalancedListedCustomers(db_, y, asked) : unbalancedArchivedCustomers(db_, y);
      }))
    return;
  for (const QString& address : found) Memo1->appendPlainText(address);
}

void TFshujv_yanzheng::Button3Click() {
  Overpayments found;
  // This check uses the session's current year, not Edit1, so it runs even with the year box
  // empty.
  if (!runCheck([&] { found = overpaidPayments(db_, session().dangqian_niandu); })) return;
  showRows(std::move(found.rows));
  // The flag raises an extra prompt beside the rows.
  if (found.heatingFee) Prompt::current().information(this, u"存在"_qs);
}

void TFshujv_yanzheng::Button7Click() {
  ResultTable rows;
  if (runCheck([&] { rows = duplicateCustomerRows(db_); })) showRows(std::move(rows));
}

void TFshujv_yanzheng::Button9Click() { showStatusCheck(StatusItemsCheck::NotInUseOwingHeatingFee); }

void TFshujv_yanzheng::Button10Click() { showStatusCheck(StatusItemsCheck::InUseOwingOtherFees); }

// Shared by Button9 and Button10: the typed year and the session's current year both go to the
// engine, with `check` choosing which status and fee mismatch is listed.
void TFshujv_yanzheng::showStatusCheck(StatusItemsCheck check) {
  const QString y = year();
  if (y.isEmpty()) return;
  ResultTable rows;
  if (runCheck([&] { rows = statusAgainstItems(db_, check, y, session().dangqian_niandu); })) showRows(std::move(rows));
}

void TFshujv_yanzheng::Button14Click() {
  // The combo is editable, so a typed district name is accepted as well as a chosen one.
  const QString district = ComboBox1->currentText().trimmed();
  if (district.isEmpty()) {
    Prompt::current().warning(this, u"请选择小区名称！"_qs);
    return;
  }
  ResultTable rows;
  if (runCheck([&] { rows = paidFlagWithoutPayments(db_, district); })) showRows(std::move(rows));
}

void TFshujv_yanzheng::Button15Click() {
  ResultTable rows;
  if (runCheck([&] { rows = districtMismatches(db_); })) showRows(std::move(rows));
}

void TFshujv_yanzheng::Button16Click() {
  const QString y = year();
  if (y.isEmpty()) return;
  ResultTable rows;
  if (runCheck([&] { rows = orphanFeeItems(db_, y); })) showRows(std::move(rows));
}

// Every year at once: the current register and each archived year.
void TFshujv_yanzheng::Button17Click() {
  ResultTable rows;
  if (runCheck([&] { rows = paidTotalMismatches(db_, session().dangqian_niandu); })) showRows(std::move(rows));
}

void TFshujv_yanzheng::Button4Click() {
  // The rows are copied so the writer exports them exactly as they stood when the button was
  // clicked.
  const ResultTable rows = DBGridEh1->table();
  exportWorkbook(this, u"数据验证.xlsx"_qs, [&rows](const QString& path) { writeCheckWorkbook(path, rows); });
}

void showDataVerification(QWidget* owner, Database& db) {
  // The dialog lives on the stack; exec blocks until it closes, and it is destroyed on return.
  TFshujv_yanzheng window(db, owner);
  window.setWindowState(Qt::WindowMaximized);
  window.exec();
}

}  // namespace hc
