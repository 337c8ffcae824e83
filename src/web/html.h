#pragma once

#include <QString>

#include "web/web_config.h"

namespace hc::web {

// Text for HTML content or a quoted attribute: & < > " ' escaped.
QString escapeHtml(const QString& text);
// A value for a query string in a link.
QString urlValue(const QString& text);

// A whole page: head with the stylesheet, `title` as heading, `body`, and the
// firm's name, counter address and telephone at the foot.
QString htmlPage(const WebBranding& branding, const QString& title, const QString& body);

// The stylesheet at /style.css.
const QByteArray& styleSheet();

}  // namespace hc::web
