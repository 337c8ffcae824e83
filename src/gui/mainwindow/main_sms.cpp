// The SMS dispatch of the main window and the entries of the SMS windows.
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_connection.h"
#include "gui/mainwindow/main.h"
#include "gui/sms/duanxin_fasong.h"
#include "gui/sms/duanxin_zhanghu.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

#include <QLabel>
#include <QStatusBar>

namespace hc {

using namespace std::chrono_literals;

// Nothing starts on a remote workstation. Otherwise the dispatch is switched on only when a stored
// account is found, and a failed read is reported and ends the call.
void TFmain::startSmsDispatch(bool remoteWorkstation) {
  if (remoteWorkstation) return;
  bool hasAccount = false;
  if (!showErrors(this, [&] { hasAccount = readSmsAccount(dm_.main()).has_value(); })) return;
  if (hasAccount) switchSmsDispatchOn();
}

// The connection and the dispatcher are made once and kept; later calls, such as after a new
// account is set, only start the existing dispatcher again. smsDb_ is opened first because the
// dispatcher is given a reference to it.
void TFmain::switchSmsDispatchOn() {
  if (!smsDispatcher_) {
    if (!showErrors(this, [&] { smsDb_ = openSmsConnection(dm_.main().settings()); })) return;
    smsDispatcher_ = std::make_unique<SmsDispatcher>(*smsDb_, session(), 1s, 20s);
    // The status panel is found by its object name; problems are shown there and cleared when a
    // message finishes.
    auto* panel = findChild<QLabel*>(u"sb1Panel2"_qs);
    connect(smsDispatcher_.get(), &SmsDispatcher::problem, this,
            [panel](const QString& message) { panel->setText(u"短信发送："_qs + message); });
    connect(smsDispatcher_.get(), &SmsDispatcher::messageFinished, this, [panel] { panel->clear(); });
  }
  smsDispatcher_->start();
}

TFduanxin_fasong* TFmain::smsComposing() const { return smsComposing_; }

void TFmain::openSmsComposing() {
  if (!maySms(session())) return Prompt::current().warning(this, noSmsRightMessage());
  // smsComposing_ is a QPointer, so once WA_DeleteOnClose has deleted a closed window it reads
  // null and the next open makes a new one.
  if (!smsComposing_) {
    // Its own top-level window, not owned by this one.
    smsComposing_ = new TFduanxin_fasong(dm_.main());
    smsComposing_->setAttribute(Qt::WA_DeleteOnClose);
  }
  smsComposing_->show();
  smsComposing_->raise();
  smsComposing_->activateWindow();
}

void TFmain::openSmsAccount() {
  if (!maySms(session())) return Prompt::current().warning(this, noSmsRightMessage());
  TFduanxin_zhanghu window(dm_.main(), this);
  connect(&window, &TFduanxin_zhanghu::accountSet, this, &TFmain::switchSmsDispatchOn);
  connect(&window, &TFduanxin_zhanghu::accountDeleted, this, [this] {
    // Deleting the account only stops the dispatcher; the object and its connection are kept for a
    // later start.
    if (smsDispatcher_) smsDispatcher_->stop();
  });
  window.exec();
}

}  // namespace hc
