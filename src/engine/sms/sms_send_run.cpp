#include "engine/sms/sms_send_run.h"

namespace hc {

SmsRunSummary sendDueMessagesOnce(Database&, std::chrono::milliseconds) {
  return {0, 0, u"短信发送尚未开放"_qs};
}

}  // namespace hc
