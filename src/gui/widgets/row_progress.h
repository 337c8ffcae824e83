#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QString>
#include <functional>

namespace hc {

// A progress dialog counting rows for work that runs on this thread (the
// database connection lives here): `callback()` hands the engine a function
// to report "done of total"; each report repaints the dialog. The wait cursor
// shows while the object lives.
class RowProgress {
 public:
  RowProgress(QWidget* parent, const QString& text) : text_(text), progress_(text, QString(), 0, 0, parent) {
    progress_.setObjectName(QStringLiteral("RowProgress"));
    progress_.setWindowModality(Qt::WindowModal);
    progress_.setMinimumDuration(0);
    progress_.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  ~RowProgress() { QApplication::restoreOverrideCursor(); }
  RowProgress(const RowProgress&) = delete;
  RowProgress& operator=(const RowProgress&) = delete;

  std::function<void(int, int)> callback() {
    return [this](int done, int total) {
      progress_.setMaximum(total);
      progress_.setValue(done);
      progress_.setLabelText(QStringLiteral("%1（%2/%3行）").arg(text_).arg(done).arg(total));
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
  }

 private:
  QString text_;
  QProgressDialog progress_;
};

}  // namespace hc
