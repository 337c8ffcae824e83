/*
 * Edits the SMS gateway account, and stores it only after the gateway has answered a balance
 * request for it. The dialog keeps one SmsGatewaySettings with an address per gateway kind. The
 * radio buttons choose which address Edit3 and Edit4 show, and what was typed for the other kind
 * is kept in settings_. Both 设置帐户 and 查询余额 go through checkAndStore, which sets checking_ and
 * disables the buttons while the request runs. Its reply callback enables them again, shows the
 * figure, and saves the settings and the account only when the reply accepts the account.
 */
#include "gui/sms/duanxin_zhanghu.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "engine/core/session.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_balance.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

using namespace std::chrono_literals;

TFduanxin_zhanghu::TFduanxin_zhanghu(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFduanxin_zhanghu"_qs);
  setWindowTitle(u"短信帐户设置"_qs);
  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit2->setEchoMode(QLineEdit::Password);
  rb1 = named(new QRadioButton(u"0739类型"_qs, this), "rb1");
  rb2 = named(new QRadioButton(u"106类型（支持回复，但要二次开发）"_qs, this), "rb2");
  rb1->setChecked(true);
  Edit3 = named(new QLineEdit(this), "Edit3");
  Edit4 = named(new QLineEdit(this), "Edit4");
  // The validator only limits typing. Empty text still reaches toInt() later, which gives 0 for
  // it.
  Edit4->setValidator(new QIntValidator(1, 65535, Edit4));
  Edit4->setMaximumWidth(80);
  Label3 = named(new QLabel(this), "Label3");
  Button1 = named(new QPushButton(u"设置帐户"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"删除帐户"_qs, this), "Button2");
  Button3 = named(new QPushButton(u"查询余额"_qs, this), "Button3");

  auto* form = new QFormLayout;
  form->addRow(u"帐户名"_qs, Edit1);
  form->addRow(u"密码"_qs, Edit2);
  form->addRow(QString(), rb1);
  form->addRow(QString(), rb2);
  auto* address = new QHBoxLayout;
  address->addWidget(Edit3, 1);
  address->addWidget(new QLabel(u"端口"_qs, this));
  address->addWidget(Edit4);
  form->addRow(u"网关地址"_qs, address);
  form->addRow(QString(), Label3);
  layOutFormDialog(this, form, {Button1, Button2, Button3});

  connect(Button1, &QPushButton::clicked, this, &TFduanxin_zhanghu::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFduanxin_zhanghu::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFduanxin_zhanghu::Button3Click);
  // The address shown is the chosen kind's; what was typed for the other stays.
  connect(rb2, &QRadioButton::toggled, this, [this](bool on) {
    // toggled fires with on=true when 106 becomes chosen, so at that moment the fields still hold
    // the 0739 address and are saved into that kind before showAddress loads the 106 one. With
    // on=false it works the other way round, so rb1 needs no handler of its own.
    GatewayAddress& left = settings_.address(on ? GatewayKind::Kind0739 : GatewayKind::Kind106);
    left = {Edit3->text().trimmed(), Edit4->text().toInt()};
    showAddress();
  });
  load();
}

void TFduanxin_zhanghu::load() {
  // showErrors runs the reads and reports a failure; showAddress below runs either way, on
  // whatever settings_ holds.
  showErrors(this, [this] {
    settings_ = readSmsGatewaySettings(db_);
    const std::optional<SmsAccount> account = readSmsAccount(db_);
    // With no stored account both fields are emptied and rb1 (0739) is chosen.
    Edit1->setText(account ? account->user : QString());
    Edit2->setText(account ? account->password : QString());
    (account && account->kind == GatewayKind::Kind106 ? rb2 : rb1)->setChecked(true);
  });
  showAddress();
}

void TFduanxin_zhanghu::showAddress() {
  // The address is chosen by the checked radio button, so the kind must already be set when this
  // runs.
  const GatewayAddress& a = settings_.address(rb2->isChecked() ? GatewayKind::Kind106 : GatewayKind::Kind0739);
  Edit3->setText(a.host);
  Edit4->setText(QString::number(a.port));
}

// Setting the account and asking the balance share one path, so a balance query whose account is
// accepted also stores that account.
void TFduanxin_zhanghu::Button1Click() { checkAndStore(); }

void TFduanxin_zhanghu::Button3Click() { checkAndStore(); }

void TFduanxin_zhanghu::checkAndStore() {
  // A click while a request is pending does nothing; the buttons are disabled then as well.
  if (checking_) return;
  // Without the SMS right nothing changes, not even settings_.
  if (!maySms(session())) {
    Prompt::current().warning(this, noSmsRightMessage());
    return;
  }
  const GatewayKind kind = rb2->isChecked() ? GatewayKind::Kind106 : GatewayKind::Kind0739;
  // The typed address goes into settings_ before the name is checked, so it stays there even when
  // the request is refused for an empty name.
  settings_.address(kind) = {Edit3->text().trimmed(), Edit4->text().toInt()};
  const SmsAccount account{Edit1->text().trimmed(), Edit2->text(), kind};
  if (account.user.isEmpty()) {
    Prompt::current().warning(this, u"请输入帐户名！"_qs);
    return;
  }
  checking_ = true;
  for (QPushButton* b : {Button1, Button2, Button3}) b->setEnabled(false);
  Label3->setText(u"正在查询余额……"_qs);
  // The callback keeps its own copy of account, but settings_ is read again when the save runs.
  fetchSmsBalance(settings_, account, 20s, this, [this, account](const BalanceReply& reply) {
    checking_ = false;
    for (QPushButton* b : {Button1, Button2, Button3}) b->setEnabled(true);
    // A failed request clears the figure and stores nothing.
    if (!reply.failure.isEmpty()) {
      Label3->clear();
      Prompt::current().warning(this, u"查询余额失败："_qs + reply.failure);
      return;
    }
    // The figure is shown before the acceptance test, so a refused account still shows what the
    // gateway returned.
    Label3->setText(u"剩余条数："_qs + reply.shown + u"条"_qs);
    if (!reply.accountAccepted()) {
      Prompt::current().warning(this, u"短信帐户和密码错误！！"_qs);
      return;
    }
    QString refusal;
    // The settings are saved first, and the account only if that gave no refusal. An error
    // reported by showErrors ends here; a refusal text is shown as a warning.
    if (!showErrors(this, [&] {
          refusal = saveSmsGatewaySettings(db_, settings_);
          if (refusal.isEmpty()) refusal = saveSmsAccount(db_, session(), account);
        }))
      return;
    if (!refusal.isEmpty()) {
      Prompt::current().warning(this, refusal);
      return;
    }
    Prompt::current().information(this, u"短信帐户设置完毕！！"_qs);
    // accountSet is emitted only after both saves have gone through.
    Q_EMIT accountSet();
  });
}

void TFduanxin_zhanghu::Button2Click() {
  QString refusal;
  // deleteSmsAccount answers with a refusal text, empty on success. Only then are the fields
  // cleared and accountDeleted emitted; the gateway address fields and settings_ keep their
  // values.
  if (!showErrors(this, [&] { refusal = deleteSmsAccount(db_, session()); })) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  Edit1->clear();
  Edit2->clear();
  Label3->clear();
  Q_EMIT accountDeleted();
}

}  // namespace hc
