#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QString>

namespace hc {

// Shown while a window runs long database work on its own connection (which
// must stay on this thread): a busy progress note and the wait cursor, both
// gone when the object goes.
class BusyNote {
 public:
  BusyNote(QWidget* parent, const QString& text) : progress_(text, QString(), 0, 0, parent) {
    progress_.setWindowModality(Qt::WindowModal);
    progress_.setMinimumDuration(0);
    progress_.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  ~BusyNote() { QApplication::restoreOverrideCursor(); }
  BusyNote(const BusyNote&) = delete;
  BusyNote& operator=(const BusyNote&) = delete;

 private:
  QProgressDialog progress_;
};

}  // namespace hc
