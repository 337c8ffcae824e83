#include "batch/batch_run.h"
#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/sms/sms_send_run.h"

namespace hc::batch {

// 短信发送: the queued messages that are due, once each.
CommandResult runSmsSend(BatchContext& c) {
  // What the SMS windows need, as 登陆 holds it now.
  if (auto noRight = storedRightRefusal(c.data.main(), session().yonghuming, kRightsManagementColumn,
                                        kRightsManagementPosition))
    return errorOf(kRefused, *noRight);
  c.console.note(u"正在发送短信，请稍候……"_qs);
  const SmsRunSummary r = sendDueMessagesOnce(c.data.main(), session());
  if (!r.stopped.isEmpty()) return errorOf(kRefused, u"没有发送短信："_qs + r.stopped);
  const QString line = u"短信发送完毕：成功%1条，失败%2条"_qs.arg(r.sent).arg(r.failed);
  return summaryOf(r.failed > 0 ? kRefused : kDone, line);
}

}  // namespace hc::batch
