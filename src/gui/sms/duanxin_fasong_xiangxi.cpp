/*
 * Dialog listing the SMS queue rows (number, name, text, sent flag, send time), with buttons to
 * delete one row, clear the queue and ask for the account balance. Each deletion goes through the
 * queue functions with the current session and is followed by reload(), which refills the grid
 * from queueRows. The balance request answers through a callback. checking_ and the disabled
 * button stop a second request while one is pending.
 */
#include "gui/sms/duanxin_fasong_xiangxi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_balance.h"
#include "engine/sms/sms_queue.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {

using namespace std::chrono_literals;

TFduanxin_fasong_xiangxi::TFduanxin_fasong_xiangxi(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFduanxin_fasong_xiangxi"_qs);
  setWindowTitle(u"短信平台发送详细情况"_qs);
  // Adds minimise and maximise buttons so the dialog can be restored and maximised like a window.
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  fitToScreen(this, {1000, 640});
  setWindowState(Qt::WindowMaximized);

  DBGrid1 = named(new DataGrid(this), "DBGrid1");
  // zdid stays among the columns because Button1Click reads it from the current row to name the
  // row to delete.
  DBGrid1->setVisibleColumns({u"zdid"_qs, u"shouji"_qs, u"xingming"_qs, u"neirong"_qs, u"zt"_qs, u"fssj"_qs});
  DBGrid1->setColumnTitle(u"xingming"_qs, u"接收人姓名"_qs);
  DBGrid1->setColumnTitle(u"neirong"_qs, u"发送内容"_qs);
  DBGrid1->setColumnTitle(u"zt"_qs, u"发送完毕"_qs);
  DBGrid1->setColumnTitle(u"fssj"_qs, u"发送时间"_qs);
  Button1 = named(new QPushButton(u"删除"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"全部删除"_qs, this), "Button2");
  Button3 = named(new QPushButton(u"帐户余额查询"_qs, this), "Button3");
  Label1 = named(new QLabel(this), "Label1");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label1, 1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, &TFduanxin_fasong_xiangxi::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFduanxin_fasong_xiangxi::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFduanxin_fasong_xiangxi::Button3Click);
  // The grid is filled as soon as the dialog is built.
  reload();
}

void TFduanxin_fasong_xiangxi::reload() {
  showErrors(this, [this] { DBGrid1->setData(queueRows(db_)); });
}

void TFduanxin_fasong_xiangxi::Button1Click() {
  const int row = DBGrid1->currentRow();
  if (row < 0) {
    Prompt::current().information(this, u"没有符合条件的数据，无法删除！！"_qs);
    return;
  }
  // The row's zdid tells deleteQueueRow which queue entry to remove.
  const qint64 zdid = DBGrid1->value(row, u"zdid"_qs).toLongLong();
  QString refusal;
  if (!showErrors(this, [&] { refusal = deleteQueueRow(db_, session(), zdid); })) return;
  // A refusal shows a warning and skips the reload, so the grid is left as it was.
  if (!refusal.isEmpty()) return Prompt::current().warning(this, refusal);
  reload();
  Prompt::current().information(this, u"删除完毕！！"_qs);
}

void TFduanxin_fasong_xiangxi::Button2Click() {
  // An empty grid is checked first, so clearQueue is not called when nothing is listed.
  if (DBGrid1->rowCount() == 0) {
    Prompt::current().information(this, u"没有符合条件的数据，无法删除！！"_qs);
    return;
  }
  QString refusal;
  if (!showErrors(this, [&] { refusal = clearQueue(db_, session()); })) return;
  if (!refusal.isEmpty()) return Prompt::current().warning(this, refusal);
  reload();
  Prompt::current().information(this, u"清空完毕！！"_qs);
}

void TFduanxin_fasong_xiangxi::Button3Click() {
  // Clicks are ignored while a balance request is pending.
  if (checking_) return;
  std::optional<SmsAccount> account;
  SmsGatewaySettings settings;
  if (!showErrors(this, [&] {
        account = readSmsAccount(db_);
        settings = readSmsGatewaySettings(db_);
      }))
    return;
  if (!account) {
    Prompt::current().information(this, u"请先设置短信帐户！"_qs);
    return;
  }
  // Set only after the account is found, so a missing account never leaves the button disabled.
  checking_ = true;
  Button3->setEnabled(false);
  Label1->setText(u"正在查询余额……"_qs);
  // Waits up to 20 seconds. The callback resets checking_ and the button on success and failure
  // alike, then shows either the failure or the remaining message count.
  fetchSmsBalance(settings, *account, 20s, this, [this](const BalanceReply& reply) {
    checking_ = false;
    Button3->setEnabled(true);
    if (!reply.failure.isEmpty()) {
      Label1->clear();
      Prompt::current().warning(this, u"查询余额失败："_qs + reply.failure);
      return;
    }
    Label1->setText(u"剩余条数："_qs + reply.shown + u"条"_qs);
  });
}

}  // namespace hc
