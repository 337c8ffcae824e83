#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace hc::test {

// Runs `act`, which may open a modal dialog of type W, and `script` on that
// dialog once it shows (polled, since the dialog's exec starts after `act`
// begins); a dialog the script leaves open is rejected. False when no such
// dialog showed within three seconds.
template <typename W>
bool onModal(const std::function<void()>& act, const std::function<void(W&)>& script) {
  bool ran = false;
  QTimer poll;
  poll.setInterval(10);
  int tries = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w && ++tries < 300) return;
    poll.stop();
    if (!w) return;
    ran = true;
    script(*w);
    if (w->isVisible()) w->reject();
  });
  poll.start();
  act();
  poll.stop();
  return ran;
}

}  // namespace hc::test
