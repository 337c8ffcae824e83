/*
 * Builds the SMS sending window: a customer search grid on the left, two arrow buttons in the
 * middle, and the number list and message text on the right. A search fills the grid through
 * smsCustomers. The arrows copy numbers from the grid into the list one at a time, or all at once
 * through mobilesForAll. Send passes the list, the text and an optional planned time to
 * queueMessages. The first show lists customers once, and the number list can be exported to a
 * workbook.
 */
#include "gui/sms/duanxin_fasong.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/sms/sms_customers.h"
#include "engine/sms/sms_numbers.h"
#include "engine/sms/sms_queue.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/workbook_export.h"
#include "platform/workbook/workbook_writer.h"

namespace hc {

// Qt::Window makes it a separate top-level window even though it has a parent.
TFduanxin_fasong::TFduanxin_fasong(Database& db, QWidget* parent) : QWidget(parent, Qt::Window), db_(db) {
  setObjectName(u"TFduanxin_fasong"_qs);
  setWindowTitle(u"短信发送"_qs);
  fitToScreen(this, {1100, 680});
  auto* layout = new QHBoxLayout(this);
  // The customer side takes 3 parts and the message side 2 parts of the spare width.
  layout->addWidget(buildCustomers(), 3);

  auto* moves = new QVBoxLayout;
  Button2 = named(new QPushButton(u">"_qs, this), "Button2");
  Button6 = named(new QPushButton(u">>"_qs, this), "Button6");
  Button2->setToolTip(u"加入当前客户的手机号码"_qs);
  Button6->setToolTip(u"加入列表中全部客户的手机号码"_qs);
  moves->addStretch();
  moves->addWidget(Button2);
  moves->addWidget(Button6);
  moves->addStretch();
  layout->addLayout(moves);
  layout->addWidget(buildMessage(), 2);

  // These connections use widgets created in buildCustomers and buildMessage, so they must come
  // after both calls.
  connect(Button1, &QPushButton::clicked, this, &TFduanxin_fasong::Button1Click);
  // Enter in the search box runs the same search as the button.
  connect(Edit1, &QLineEdit::returnPressed, this, &TFduanxin_fasong::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFduanxin_fasong::Button2Click);
  // Double-clicking a row adds that customer's number, the same as the > button.
  connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &TFduanxin_fasong::Button2Click);
  connect(Button6, &QPushButton::clicked, this, &TFduanxin_fasong::Button6Click);
  connect(Button3, &QPushButton::clicked, this, &TFduanxin_fasong::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TFduanxin_fasong::Button4Click);
  connect(Button7, &QPushButton::clicked, this, &TFduanxin_fasong::Button7Click);
  connect(Button5, &QPushButton::clicked, this, &QWidget::close);
  // The time box is visible only while 定时发送 is checked; buildMessage starts it hidden.
  connect(RadioButton2, &QRadioButton::toggled, Edit2, &QWidget::setVisible);
}

QWidget* TFduanxin_fasong::buildCustomers() {
  GroupBox1 = named(new QGroupBox(u"客户选择"_qs, this), "GroupBox1");
  auto* layout = new QVBoxLayout(GroupBox1);
  auto* search = new QHBoxLayout;
  ComboBox1 = named(new QComboBox(GroupBox1), "ComboBox1");
  ComboBox1->addItems({u"手工编号"_qs, u"客户姓名"_qs, u"联系地址"_qs, u"区域"_qs});
  // No search kind is chosen at first, so currentText() is empty until the user picks one.
  ComboBox1->setCurrentIndex(-1);
  Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
  Button1 = named(new QPushButton(u"查询"_qs, GroupBox1), "Button1");
  search->addWidget(ComboBox1);
  search->addWidget(Edit1, 1);
  search->addWidget(Button1);
  layout->addLayout(search);
  DBGrid1 = named(new DataGrid(GroupBox1), "DBGrid1");
  // Button2Click and Button6Click read 手机号码 by that column name.
  DBGrid1->setVisibleColumns({u"客户类型"_qs, u"客户地区"_qs, u"客户姓名"_qs, u"手机号码"_qs, u"联系电话"_qs,
                              u"联系地址"_qs, u"供热面积"_qs, u"供热标准"_qs, u"热费金额"_qs, u"客户单位"_qs});
  layout->addWidget(DBGrid1, 1);
  return GroupBox1;
}

QWidget* TFduanxin_fasong::buildMessage() {
  auto* side = new QWidget(this);
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);

  GroupBox3 = named(new QGroupBox(u"手机号"_qs, side), "GroupBox3");
  auto* numbers = new QVBoxLayout(GroupBox3);
  numbers->addWidget(new QLabel(u"每行一个手机号"_qs, GroupBox3));
  Memo1 = named(new QPlainTextEdit(GroupBox3), "Memo1");
  numbers->addWidget(Memo1, 1);
  Button7 = named(new QPushButton(u"导出到EXCEL"_qs, GroupBox3), "Button7");
  numbers->addWidget(Button7, 0, Qt::AlignRight);
  layout->addWidget(GroupBox3, 3);

  GroupBox4 = named(new QGroupBox(u"短信内容"_qs, side), "GroupBox4");
  auto* message = new QVBoxLayout(GroupBox4);
  message->addWidget(new QLabel(u"汉字不允许超过55个，英文不允许超过110个"_qs, GroupBox4));
  Memo2 = named(new QPlainTextEdit(GroupBox4), "Memo2");
  message->addWidget(Memo2, 1);
  auto* when = new QHBoxLayout;
  RadioButton1 = named(new QRadioButton(u"立即发送"_qs, GroupBox4), "RadioButton1");
  RadioButton2 = named(new QRadioButton(u"定时发送"_qs, GroupBox4), "RadioButton2");
  Edit2 = named(new QLineEdit(GroupBox4), "Edit2");
  // The placeholder shows the time format the user is expected to type.
  Edit2->setPlaceholderText(u"yyyy-mm-dd hh:mm:ss"_qs);
  RadioButton1->setChecked(true);
  Edit2->setVisible(false);
  when->addWidget(RadioButton1);
  when->addWidget(RadioButton2);
  when->addWidget(Edit2, 1);
  message->addLayout(when);
  layout->addWidget(GroupBox4, 2);

  auto* buttons = new QHBoxLayout;
  Button3 = named(new QPushButton(u"发送"_qs, side), "Button3");
  Button4 = named(new QPushButton(u"清空"_qs, side), "Button4");
  Button5 = named(new QPushButton(u"关闭"_qs, side), "Button5");
  buttons->addStretch();
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);
  buttons->addWidget(Button5);
  layout->addLayout(buttons);
  return side;
}

void TFduanxin_fasong::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Listing waits for the first show so that building the window runs no query. listed_ keeps
  // later shows from reloading the grid and discarding a search.
  if (listed_) return;
  listed_ = true;
  // Passes an empty kind and empty text, the same as a search made with nothing chosen.
  showErrors(this, [this] { DBGrid1->setData(smsCustomers(db_, QString(), QString())); });
}

void TFduanxin_fasong::Button1Click() {
  // If the query throws, showErrors reports it and setData is skipped, so the grid keeps its old
  // rows.
  showErrors(this, [this] { DBGrid1->setData(smsCustomers(db_, ComboBox1->currentText(), Edit1->text())); });
}

void TFduanxin_fasong::Button2Click() {
  const int row = DBGrid1->currentRow();
  // With no current row, nothing is added.
  if (row < 0) return;
  // Appends one line per click, even when the number is already in the list.
  Memo1->appendPlainText(DBGrid1->value(row, u"手机号码"_qs).toString());
}

void TFduanxin_fasong::Button6Click() {
  QStringList phones;
  // Every grid row is passed, blank numbers included. Unlike >, the result replaces the list
  // instead of appending to it.
  for (int row = 0; row < DBGrid1->rowCount(); ++row) phones.append(DBGrid1->value(row, u"手机号码"_qs).toString());
  Memo1->setPlainText(mobilesForAll(phones).join(u'\n'));
}

void TFduanxin_fasong::Button3Click() {
  QueueResult result;
  // showErrors returns false when the lambda threw; the message has already been shown, so the
  // method just returns.
  if (!showErrors(this, [&] {
        result = queueMessages(db_, session(), Memo1->toPlainText(), Memo2->toPlainText(),
                               RadioButton2->isChecked() ? Edit2->text().trimmed() : QString());
      }))
    return;
  // A non-empty refusal is shown as a warning, and the list and text are kept so the user can
  // correct them.
  if (!result.refusal.isEmpty()) {
    Prompt::current().warning(this, result.refusal);
    return;
  }
  Prompt::current().information(this, u"录入完毕！！"_qs);
  // Clearing after success means a second click does not queue the same messages again.
  Button4Click();
}

void TFduanxin_fasong::Button4Click() {
  Memo1->clear();
  Memo2->clear();
}

void TFduanxin_fasong::Button7Click() {
  // Each line of the list becomes one workbook row, blank lines included, in a single column with
  // no heading row.
  const QStringList lines = Memo1->toPlainText().split(u'\n');
  exportWorkbook(this, u"客户资料.xlsx"_qs, [&lines](const QString& path) {
    WorkbookWriter writer(path, {WorkbookColumn{}}, u"客户资料"_qs, WorkbookWriter::Headings::None);
    for (const QString& line : lines) writer.addRow({line});
    writer.save();
  });
}

}  // namespace hc
