#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

class QWidget;

namespace hc {

// Runs long work that touches no widget (a server backup) on a worker thread
// while a progress dialog keeps the window painted; returns the work's result.
template <typename Work>
auto runWithProgress(QWidget* parent, const QString& text, Work&& work) {
  QProgressDialog progress(text, QString(), 0, 0, parent);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  QFutureWatcher<decltype(work())> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(QtConcurrent::run(std::forward<Work>(work)));
  if (!watcher.isFinished()) loop.exec();
  return watcher.result();
}

}  // namespace hc
