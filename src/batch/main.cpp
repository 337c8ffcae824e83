#include <QCoreApplication>

#include "batch/batch_run.h"

// Hands the program's arguments to runBatch and returns its exit code as the process status.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("heatcharge-batch"));
  return hc::batch::runBatch(app.arguments());
}
