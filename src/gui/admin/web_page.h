#pragma once

#include <QString>

class QWidget;

namespace hc {

// Opens a configured web address in the system's browser. An empty address
// shows `whenEmpty`; an address that is not an http or https page shows
// "网址无效" and opens nothing. True when the page was handed to the browser.
bool openWebPage(QWidget* parent, const QString& address, const QString& whenEmpty);

}  // namespace hc
