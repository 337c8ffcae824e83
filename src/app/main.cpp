#include <QApplication>

#include "gui/core/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return hc::runHeatcharge(app);
}
