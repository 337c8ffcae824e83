/*
 * Checks a configured web address in three steps: trimmed emptiness, the validity of the URL built
 * by webPageUrl, and the hand-off to the browser. It stops at the first failing step and shows
 * that step's own message.
 */
#include "gui/admin/web_page.h"

#include <QDesktopServices>

#include "engine/admin/help_addresses.h"
#include "gui/widgets/prompt.h"

namespace hc {

bool openWebPage(QWidget* parent, const QString& address, const QString& whenEmpty) {
  if (address.trimmed().isEmpty()) {
    Prompt::current().information(parent, whenEmpty);
    return false;
  }
  const QUrl url = webPageUrl(address);
  if (!url.isValid()) {
    Prompt::current().warning(parent, u"网址无效"_qs);
    return false;
  }
  if (!QDesktopServices::openUrl(url)) {
    Prompt::current().warning(parent, u"无法打开系统的网页浏览器"_qs);
    return false;
  }
  return true;
}

}  // namespace hc
