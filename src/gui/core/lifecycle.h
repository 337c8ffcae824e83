#pragma once

class QWidget;

namespace hc {

class DataModule;

// The exit question of the main window: true when the operator answers OK.
bool confirmExit(QWidget* parent);

// "重连服务器": closes and opens the main connection again; says so when it worked,
// shows the connection error otherwise.
bool reconnectServer(QWidget* parent, DataModule& dm);

}  // namespace hc
