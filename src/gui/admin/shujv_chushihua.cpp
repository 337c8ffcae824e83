/*
 * Empties chosen groups of data once the maintenance password has been checked. The constructor
 * builds one tab page with the password field, the default-password notice and three ticked group
 * boxes, and hands the notice to offerMaintenancePasswordChange. Button1Click checks the password
 * through passwordAccepted, builds an InitialisationChoice from the boxes, asks for confirmation
 * and calls initialiseData under a busy note. Only a run with no error and no refusal clears the
 * password and emits initialised.
 */
#include "gui/admin/shujv_chushihua.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/admin/maintenance_password.h"
#include "engine/core/session.h"
#include "gui/admin/weihu_mima.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

Tfshujv_chushihua::Tfshujv_chushihua(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"Tfshujv_chushihua"_qs);
  setWindowTitle(u"数据初始化"_qs);

  PageControl1 = named(new QTabWidget(this), "PageControl1");
  TabSheet1 = named(new QWidget(PageControl1), "TabSheet1");
  Label1 = named(new QLabel(u"数据初始化密码"_qs, TabSheet1), "Label1");
  Edit1 = named(new QLineEdit(TabSheet1), "Edit1");
  Edit1->setEchoMode(QLineEdit::Password);
  CheckBox1 = named(new QCheckBox(u"客户数据"_qs, TabSheet1), "CheckBox1");
  CheckBox2 = named(new QCheckBox(u"区域数据"_qs, TabSheet1), "CheckBox2");
  CheckBox3 = named(new QCheckBox(u"业务数据"_qs, TabSheet1), "CheckBox3");
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) box->setChecked(true);
  Button1 = named(new QPushButton(u"清除数据"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"退出"_qs, this), "Button2");

  // These are created without text: offerMaintenancePasswordChange sets their texts and shows them
  // only while the password is still the default.
  Label2 = named(new QLabel(TabSheet1), "Label2");
  Button3 = named(new QPushButton(TabSheet1), "Button3");

  auto* page = new QFormLayout(TabSheet1);
  page->addRow(Label1, Edit1);
  page->addRow(Label2);
  page->addRow(Button3);
  auto* groups = new QVBoxLayout;
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) groups->addWidget(box);
  page->addRow(groups);
  PageControl1->addTab(TabSheet1, u"一、删除数据"_qs);
  auto* fields = new QVBoxLayout;
  fields->addWidget(PageControl1);
  layOutFormDialog(this, fields, {Button1, Button2});

  offerMaintenancePasswordChange(this, db_, Label2, Button3);
  connect(PageControl1, &QTabWidget::currentChanged, this, &Tfshujv_chushihua::PageControl1Changing);
  connect(Button1, &QPushButton::clicked, this, &Tfshujv_chushihua::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tfshujv_chushihua::Button2Click);
}

bool Tfshujv_chushihua::passwordAccepted() {
  bool accepted = false;
  // If the check raises an error, accepted stays false, so a failed check is treated like a wrong
  // password.
  showErrors(this, [&] { accepted = verifyMaintenancePassword(db_, Edit1->text()); });
  return accepted;
}

void Tfshujv_chushihua::PageControl1Changing(int index) {
  // Page 0 needs no check. Any other page is kept only after the password is accepted; otherwise
  // the user is told and sent back to page 0.
  if (index == 0 || passwordAccepted()) return;
  Prompt::current().information(this, u"请先正确填写初始化密码！！"_qs);
  PageControl1->setCurrentIndex(0);
}

void Tfshujv_chushihua::Button1Click() {
  if (!passwordAccepted()) {
    Prompt::current().information(this, u"初始化密码错误！！"_qs);
    Edit1->selectAll();
    Edit1->setFocus();
    return;
  }
  InitialisationChoice choice;
  choice.customers = CheckBox1->isChecked();
  choice.areas = CheckBox2->isChecked();
  choice.business = CheckBox3->isChecked();
  if (!choice.any()) {
    Prompt::current().information(this, u"请选择要清除的数据！！"_qs);
    return;
  }
  if (!Prompt::current().confirm(this, u"确实要进行数据初始化吗？如果进行的话，所有数据将恢复到原始状态"_qs)) return;
  bool done = false;
  QString refusal;
  {
    // The braces end the busy note's scope before any message below is shown.
    BusyNote busy(this, u"正在清除数据，请稍候……"_qs);
    done = showErrors(this, [&] { refusal = initialiseData(db_, choice, session()); }, u"数据初始化失败，数据没有改变："_qs);
  }
  // When done is false, showErrors has already reported the failure. A non-empty refusal means
  // initialiseData declined and is shown as a warning. In both cases the password stays in Edit1.
  if (!done) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  // Clearing the password means a second run needs it typed again. The signal goes out before the
  // closing message.
  Edit1->clear();
  Q_EMIT initialised(choice);
  Prompt::current().information(this, u"数据初始化完毕,请关闭程序再打开程序！！"_qs);
}

void Tfshujv_chushihua::Button2Click() { reject(); }

}  // namespace hc
