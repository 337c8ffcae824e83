#include <QApplication>

#include "gui/core/program_options.h"
#include "gui/core/startup.h"

int main(int argc, char** argv) {
  // Answered before the application object: --help needs no display.
  if (const std::optional<int> answered = hc::answerInformationOptions(argc, argv)) return *answered;
  QApplication app(argc, argv);
  return hc::runHeatcharge(app);
}
